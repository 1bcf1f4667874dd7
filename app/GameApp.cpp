/*
 * Builds the world and its services, then drives them one frame at a time until something sets
 * quit_. Init has to succeed before one of the Run loops is entered. The loops, Step and
 * RequestScreenshot all advance the game through Frame, which also times the work and picks up a
 * stop signal. Whether presenter_ exists decides between drawing in a window and running headless.
 * Fingers are routed separately, to the interface or to the world's input.
 */
#include "app/GameApp.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

#include "app/Automation.h"
#include "app/Presenter.h"
#include "content/Scenes.h"
#include "content/scenes/BenchShop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "game/data/SaveSystem.h"

namespace app {

namespace {
// A signal handler may do little more than set a flag of this type. The main thread copies it into
// quit_ at a point where stopping is harmless to the frame.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

GameApp::GameApp() = default;

GameApp::~GameApp() {
  // The scene goes first, while the services its objects use still exist.
  if (world_) world_->UnloadScene();
  // The services were created from the world, so they go before it. The world holds a plain
  // pointer to prefs_, so prefs_ goes last.
  presenter_.reset();
  audio_.reset();
  nav_.reset();
  physics_.reset();
  ui_.reset();
  keyboard_.reset();
  input_.reset();
  world_.reset();
  prefs_.reset();
}

// On failure the reason is written through error, which must not be null, and whatever was already
// built is left for the destructor.
bool GameApp::Init(const Options& options, std::string* error) {
  options_ = options;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  const std::string folder = options.dataDir.empty() ? eng::DefaultDataFolder() : options.dataDir;
  std::string why;
  if (!eng::files::CreateDirectories(folder, &why)) {
    *error = "cannot use the data folder: " + why;
    return false;
  }
  // Two copies on one folder would overwrite each other's saves. The kernel drops the lock when
  // the process ends, however it ends, so a killed game never leaves the folder locked.
  folderLock_ = std::make_unique<eng::files::FileLock>();
  // The lock is taken before the preferences are opened, so a second copy is turned away before it
  // touches them. It sits in a member so that it outlasts Init.
  switch (folderLock_->Acquire(folder + "/" + kLockFileName, &why)) {
    case eng::files::FileLock::Result::held:
      // Only now can no other copy be writing: what a killed write left behind can go.
      game::SaveSystem::RemoveLeftoverTemporaries(folder + "/Resources/Saves/");
      break;
    case eng::files::FileLock::Result::taken:
      *error = "the data folder '" + folder +
               "' is in use by another copy of the game; close it first, or choose another "
               "folder with --data-dir";
      return false;
    case eng::files::FileLock::Result::unavailable:
      // A folder that cannot hold a lock file (read-only) cannot take saves either.
      std::fprintf(stderr, "sole-trader: %s; going on without a lock on the folder\n", why.c_str());
      break;
  }
  std::string notice;
  // A notice and a missing store are handled separately, so a message is printed even when the
  // store did open.
  prefs_ = eng::PrefStore::Open(folder + "/prefs.db", &notice);
  if (!notice.empty()) std::fprintf(stderr, "sole-trader: %s\n", notice.c_str());
  if (!prefs_) {
    // Still playable; nothing will outlive this run, and the player was told why.
    prefs_ = eng::PrefStore::OpenInMemory();
  }

  const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
  // The world comes first because each service below is constructed from it.
  world_ = std::make_unique<eng::World>(seed);
  world_->prefs = prefs_.get();
  world_->dataFolder = folder;
  world_->screenWidth = options.width;
  world_->screenHeight = options.height;
  input_ = std::make_unique<eng::Input>(*world_);
  keyboard_ = std::make_unique<eng::Keyboard>(*world_);
  ui_ = std::make_unique<eng::ui::UiSystem>(*world_);
  ui_->SetScreenSize(options.width, options.height);
  physics_ = eng::PhysicsWorld::Create(*world_);
  nav_ = eng::NavSurface::Create(*world_);
  // Headless runs are silent; a window plays through the sound card when there is one.
  audio_ = eng::AudioSystem::Create(*world_, options.windowed() ? eng::AudioSystem::Backend::Sdl
                                                                : eng::AudioSystem::Backend::Null);

  if (options.windowed()) {
    presenter_ = Presenter::Create(*this, error);
    if (!presenter_) return false;
  }

  // This asks which backend was obtained, not which was requested: a window on a machine without a
  // sound card counts as not heard.
  const bool heard = audio_->backend() == eng::AudioSystem::Backend::Sdl;
  if (!content::RegisterScenes(*world_, error, heard)) return false;
  if (options.benchRacks > 0 && !content::WriteBenchShop(*world_, options.benchRacks, error))
    return false;
  // The presenter is told only once the scenes are registered and any bench shop is written, and
  // before the first scene loads.
  if (presenter_) presenter_->OnContentReady();
  world_->LoadScene(0);
  return true;
}

// The recorded time covers events, game work, drawing and presenting, but not the sleep in the run
// loops. It is measured by the clock and is independent of dt.
void GameApp::Frame(float dt) {
  const auto start = std::chrono::steady_clock::now();
  if (presenter_) {
    presenter_->PollEvents();
    // Events are polled first so that this frame already sees them. Drawing is handed in as a
    // callback because it belongs inside the world's frame, while presenting follows it.
    world_->Frame(dt, [this] { presenter_->Draw(); });
    presenter_->Present();
  } else {
    world_->Frame(dt);
  }
  frameTimes_.Add(
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  if (g_stop) quit_ = true;
}

void GameApp::Step(double seconds) {
  // Rounds to the nearest whole frame: 2.6 frames' worth of seconds runs 3, and less than half a
  // frame runs none. A quit cuts the rest short.
  const long frames = std::lround(seconds / kFixedFrame);
  for (long i = 0; i < frames && !quit_; ++i) Frame(kFixedFrame);
}

bool GameApp::RequestScreenshot(const std::string& path, std::string* error) {
  if (!presenter_) {
    *error = "screenshots need a window (start without --headless, with --window)";
    return false;
  }
  // The request only takes effect when a frame is drawn, so one is run here before the result is
  // collected. The game therefore moves on by one fixed frame.
  presenter_->RequestScreenshot(path);
  Frame(kFixedFrame);
  return presenter_->TakeScreenshotResult(error);
}

// The interface must have been given the press before this is called, since PointerOnUi is asked
// about it. The answer at the press holds until the lift: a finger that lands on a button and
// slides off it never reaches the world's input.
void GameApp::RouteFinger(eng::InputEventType type, int pointerId, eng::Vec2 px) {
  auto onUi = std::find(uiFingers_.begin(), uiFingers_.end(), pointerId);
  switch (type) {
    case eng::InputEventType::PointerDown:
      if (ui_->PointerOnUi(pointerId)) {
        // Listed once even if the press is repeated, because the lift removes a single entry.
        if (onUi == uiFingers_.end()) uiFingers_.push_back(pointerId);
      } else {
        input_->FingerDown(pointerId, px);
      }
      break;
    case eng::InputEventType::PointerMove:
      if (onUi == uiFingers_.end()) input_->FingerMove(pointerId, px);
      break;
    case eng::InputEventType::PointerUp:
      if (onUi != uiFingers_.end())
        uiFingers_.erase(onUi);
      else
        input_->FingerUp(pointerId, px);
      break;
    default:
      break;
  }
}

int GameApp::RunHeadless() {
  // A negative length means run until quit. The 1e-9 absorbs rounding in the summed time: with an
  // end of 1, a clock at 0.9999999999 counts as there and no extra frame runs.
  const double end = options_.seconds;
  while (!quit_ && (end < 0 || world_->time.unscaledTime + 1e-9 < end)) Frame(kFixedFrame);
  return 0;
}

int GameApp::RunWindowed() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!quit_) {
    // Read anew on each pass, so a changed target takes effect at once; zero or less falls back to
    // 60.
    const int fps = world_->time.targetFrameRate > 0 ? world_->time.targetFrameRate : 60;
    const auto budget = std::chrono::duration<double>(1.0 / fps);
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    Frame(dt);
    // Tested after the frame, so a length of 0 still shows one frame.
    if (options_.seconds >= 0 && world_->time.unscaledTime >= options_.seconds) break;
    // Only the rest of the budget is slept: at 60 fps a 5 ms frame sleeps about 11.7 ms. A late
    // frame sleeps not at all, and the next dt is longer instead.
    const auto spent = Clock::now() - now;
    if (spent < budget) std::this_thread::sleep_for(budget - spent);
  }
  // Also reached after a quit: RequestScreenshot calls Frame directly, which does not look at
  // quit_ first.
  if (!options_.screenshot.empty()) {
    std::string error;
    if (!RequestScreenshot(options_.screenshot, &error)) {
      std::fprintf(stderr, "sole-trader: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

int GameApp::RunAutomation() {
  Automation driver(*this);
  std::string line;
  if (!presenter_) {
    // Without a window this blocks between commands, so game time moves only when a command
    // advances it. Each answer is flushed at once for a caller waiting on a pipe.
    while (!quit_ && std::getline(std::cin, line)) {
      std::cout << driver.Handle(line) << '\n' << std::flush;
      // A command need not run a frame, so the signal is checked here as well.
      if (g_stop) quit_ = true;
    }
    return 0;
  }
  // With a window the game keeps running between commands; standard input is read when ready.
  std::string pending;
  bool eof = false;
  while (!quit_) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // The zero timeout keeps the window from waiting on input. A closed pipe may report only
    // POLLHUP; the read then returns 0 and sets eof.
    while (!eof && poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP))) {
      char buf[4096];
      const ssize_t n = read(STDIN_FILENO, buf, sizeof(buf));
      if (n <= 0) {
        eof = true;
        break;
      }
      pending.append(buf, static_cast<std::size_t>(n));
    }
    // A read can end in the middle of a command: after "ab\ncd", "ab" is handled and "cd" stays in
    // pending until its newline arrives.
    for (auto nl = pending.find('\n'); nl != std::string::npos && !quit_; nl = pending.find('\n')) {
      std::cout << driver.Handle(pending.substr(0, nl)) << '\n' << std::flush;
      pending.erase(0, nl + 1);
    }
    if (eof && pending.empty()) break;
    Frame(kFixedFrame);
    // The whole-number division gives 16 ms, slept on top of the frame's own work.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000 / 60));
  }
  return 0;
}

}  // namespace app
