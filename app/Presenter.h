#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace eng {
class Window;
class UiPainter;
class Renderer;
}  // namespace eng

namespace app {

class GameApp;

// Everything that puts the game on a screen: the window, its input, the 3D view and the
// interface on top.
class Presenter {
 public:
  static std::unique_ptr<Presenter> Create(GameApp& app, std::string* error);
  ~Presenter();

  // Uploads what the content made (sprites) once the scenes are registered; product icons
  // follow when first shown.
  void OnContentReady();
  void PollEvents();
  void Draw();
  void Present();
  void RequestScreenshot(const std::string& path);
  // After the frame that took it: false with the reason when it failed.
  bool TakeScreenshotResult(std::string* error);

 private:
  explicit Presenter(GameApp& app);
  void Handle(const eng::InputEvent& e);
  bool ShowsFrameTime() const;
  void DrawFrameTime();

  GameApp& app_;
  std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::UiPainter> painter_;
  std::unique_ptr<eng::Renderer> renderer_;
  std::vector<eng::InputEvent> events_;
  bool screenshotPending_ = false;
  bool screenshotOk_ = false;
  std::string screenshotError_;
  // The readout changes twice a second, so that it can be read.
  std::string readout_;
  std::chrono::steady_clock::time_point readoutSince_{};
  int readoutFrames_ = 0;
};

}  // namespace app
