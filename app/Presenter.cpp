/*
 * Connects the game to a window: events go in, frames come out. Create makes the window, painter
 * and renderer and copies the window's size to the world and the interface; OnContentReady then
 * lets the painter find pictures in the registry. PollEvents passes each event to Handle, which
 * shares it between the keyboard state, the interface and the touch screen. Draw fills a frame and
 * Present ends it, so they are called in that order.
 */
#include "app/Presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameApp.h"
#include "engine/core/Picture.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"
#include "game/data/Data.h"

namespace app {

Presenter::Presenter(GameApp& app) : app_(app) {}
Presenter::~Presenter() {
  // Their textures and buffers belong to the window's context.
  renderer_.reset();
  painter_.reset();
  window_.reset();
}

std::unique_ptr<Presenter> Presenter::Create(GameApp& app, std::string* error) {
  std::unique_ptr<Presenter> p(new Presenter(app));
  eng::WindowOptions wo;
  wo.width = app.options().width;
  wo.height = app.options().height;
  std::string why;
  // The window comes first, since the painter and renderer keep textures and buffers in its
  // context. On a failure p destroys what was already made.
  p->window_ = eng::Window::Create(wo, &why);
  if (!p->window_) {
    *error = "cannot open a window: " + why + " (use --headless to play without one)";
    return nullptr;
  }
  p->painter_ = std::make_unique<eng::UiPainter>();
  eng::RenderSettings rs;
  if (app.options().msaa) rs.msaaSamples = *app.options().msaa;
  p->renderer_ = eng::Renderer::Create(&why, rs);
  if (!p->renderer_) {
    *error = "cannot draw the 3D view: " + why;
    return nullptr;
  }
  eng::World& w = app.world();
  w.screenWidth = p->window_->width();
  w.screenHeight = p->window_->height();
  app.ui().SetScreenSize(w.screenWidth, w.screenHeight);
  return p;
}

void Presenter::OnContentReady() {
  // Pictures are drawn and uploaded when something first shows them. Product pictures keep
  // their full path (the product records name them so); the interface's own go by their name
  // under "Sprites/".
  painter_->SetSpriteSource([this](const std::string& name) -> const eng::Picture* {
    const eng::Registry& reg = app_.world().registry;
    // A starts-with test: "Icons/x" is looked up unchanged, while "coin" becomes "Sprites/coin".
    if (name.rfind("Icons/", 0) == 0) return reg.Asset<eng::Picture>(name);
    return reg.Asset<eng::Picture>("Sprites/" + name);
  });
}

void Presenter::PollEvents() {
  events_.clear();
  window_->PollEvents(events_);
  for (const auto& e : events_) Handle(e);
}

void Presenter::Handle(const eng::InputEvent& e) {
  switch (e.type) {
    case eng::InputEventType::PointerMove:
      // Pointer moves can come from fingers too; only the mouse may change the stored mouse
      // position.
      if (e.fromMouse) app_.keyboard().mouse = e.pos;
      break;
    case eng::InputEventType::SecondaryDown:
      app_.keyboard().mouse = e.pos;
      app_.keyboard().secondaryHeld = true;
      break;
    case eng::InputEventType::SecondaryUp:
      app_.keyboard().secondaryHeld = false;
      break;
    case eng::InputEventType::Resize:
      app_.world().screenWidth = e.width;
      app_.world().screenHeight = e.height;
      break;
    case eng::InputEventType::Quit:
      app_.RequestQuit();
      break;
    default:
      break;
  }
  // The interface goes first: RouteFinger must know whether it claimed the finger, and taken
  // decides below whether the game sees a key press.
  const bool taken = app_.ui().HandleEvent(e);
  app_.RouteFinger(e.type, e.pointerId, e.pos);
  // A release is passed on even if the interface took it; otherwise a key pressed before that
  // would stay held.
  if (e.type == eng::InputEventType::KeyUp) app_.keyboard().Set(e.key, false);
  if (e.type == eng::InputEventType::KeyDown && !taken) {
    app_.keyboard().Set(e.key, true);
    // A held key repeats KeyDown; stopping here makes F11 and Escape act once per press.
    if (e.repeat) return;
    if (e.key == eng::Key::F11) window_->ToggleFullscreen();
    // Esc works the pause button, or the resume button when the game is paused.
    if (e.key == eng::Key::Escape && !app_.ui().Click("ResumeButton", nullptr))
      app_.ui().Click("PauseButton", nullptr);
  }
}

void Presenter::Draw() {
  window_->BeginFrame(eng::ui::Color::Hex(0x1F2D3D));
  renderer_->Render(app_.world(), window_->width(), window_->height());
  painter_->Draw(app_.world(), app_.ui());
  if (ShowsFrameTime()) {
    DrawFrameTime();
  } else {
    // An empty readout makes the next showing refresh at once instead of waiting half a second.
    readout_.clear();
  }
}

bool Presenter::ShowsFrameTime() const {
  static const std::string key = game::ToString(game::DataNames::showFps);
  return app_.options().showFps || app_.prefs().GetInt(key) == 1;
}

void Presenter::DrawFrameTime() {
  using Clock = std::chrono::steady_clock;
  const auto now = Clock::now();
  const double since = std::chrono::duration<double>(now - readoutSince_).count();
  ++readoutFrames_;
  if (readout_.empty() || since >= 0.5) {
    // The median of the last half second's frames; the rate is how many were shown.
    const FrameTimes::Summary s = app_.frameTimes().Last(static_cast<std::size_t>(readoutFrames_));
    char line[64];
    // With an empty readout, the time since the last refresh says nothing about the frame rate, so
    // the first line has milliseconds only. Later, 30 frames in 0.5 s give 30 / 0.5 = 60 fps.
    if (readout_.empty())
      std::snprintf(line, sizeof(line), "%.1f ms", s.median);
    else
      std::snprintf(line, sizeof(line), "%.1f ms  %.0f fps", s.median, readoutFrames_ / since);
    readout_ = line;
    readoutSince_ = now;
    readoutFrames_ = 0;
  }
  // Text size follows the shorter window side: 720 gives 17.28, rounded to 17, while 240 gives 6,
  // raised to 14.
  const float px = std::clamp(
      std::round(0.024f * static_cast<float>(std::min(window_->width(), window_->height()))), 14.f,
      28.f);
  painter_->DrawCornerNote(readout_, px, app_.ui());
}

void Presenter::Present() {
  // Phones show their keyboard only while a text field is being edited.
  window_->SetTextInputActive(app_.ui().wantsTextInput());
  window_->EndFrame();
}

void Presenter::RequestScreenshot(const std::string& path) {
  screenshotPending_ = true;
  screenshotOk_ = false;
  // Stands until the window calls back, so a frame that never came reads as a failure with a
  // reason.
  screenshotError_ = "the frame was not drawn";
  window_->RequestScreenshot(path, [this](bool ok, const std::string& error) {
    screenshotPending_ = false;
    screenshotOk_ = ok;
    screenshotError_ = error;
  });
}

bool Presenter::TakeScreenshotResult(std::string* error) {
  // error may be null, and is left alone on success.
  if (!screenshotOk_ && error) *error = screenshotError_;
  return screenshotOk_;
}

}  // namespace app
