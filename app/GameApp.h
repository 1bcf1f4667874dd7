#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/FrameTimes.h"
#include "app/Options.h"
#include "engine/input/InputEvent.h"

namespace eng {
class World;
class PrefStore;
class Input;
class Keyboard;
class PhysicsWorld;
class NavSurface;
class AudioSystem;
namespace ui {
class UiSystem;
}
namespace files {
class FileLock;
}
}  // namespace eng

namespace app {

class Presenter;

// The running game: stored values, the world with its scenes and engine services, and, when
// windowed, the window that shows it.
class GameApp {
 public:
  GameApp();
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Opens the data folder and the stored values, builds the scenes and loads the first one.
  // False with a message when the game cannot start (a bad config file, an unusable folder, a
  // folder another copy of the game is using).
  bool Init(const Options& options, std::string* error);

  // One frame of `dt` seconds; drawn when there is a window.
  void Frame(float dt);
  // Plays `seconds` in fixed 1/60 s frames.
  void Step(double seconds);

  // The loops; each returns the process exit code.
  int RunHeadless();
  int RunWindowed();
  int RunAutomation();

  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }
  bool RequestScreenshot(const std::string& path, std::string* error);
  // Gives a finger to the touch screen the game reads, unless it began on the interface (a
  // stick, a button): those belong to the interface alone. Call after the interface saw it.
  void RouteFinger(eng::InputEventType type, int pointerId, eng::Vec2 px);

  eng::World& world() { return *world_; }
  eng::ui::UiSystem& ui() { return *ui_; }
  eng::Input& input() { return *input_; }
  eng::Keyboard& keyboard() { return *keyboard_; }
  eng::PrefStore& prefs() { return *prefs_; }
  const Options& options() const { return options_; }
  // What the last frames took: headless the world's frame, windowed the whole frame with its
  // drawing (but not the wait that keeps the frame rate).
  const FrameTimes& frameTimes() const { return frameTimes_; }
  bool hasWindow() const { return presenter_ != nullptr; }

  static constexpr float kFixedFrame = 1.f / 60.f;
  // In the data folder, held while the game runs.
  static constexpr const char* kLockFileName = "sole-trader.lock";

 private:
  Options options_;
  // Held for the whole run, and released last: one copy of the game per data folder.
  std::unique_ptr<eng::files::FileLock> folderLock_;
  std::unique_ptr<eng::PrefStore> prefs_;
  std::unique_ptr<eng::World> world_;
  std::unique_ptr<eng::Input> input_;
  std::unique_ptr<eng::Keyboard> keyboard_;
  std::unique_ptr<eng::ui::UiSystem> ui_;
  std::unique_ptr<eng::PhysicsWorld> physics_;
  std::unique_ptr<eng::NavSurface> nav_;
  std::unique_ptr<eng::AudioSystem> audio_;
  std::unique_ptr<Presenter> presenter_;
  bool quit_ = false;
  std::vector<int> uiFingers_;
  FrameTimes frameTimes_;
};

}  // namespace app
