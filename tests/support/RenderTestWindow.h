#pragma once
// A bare SDL window with an OpenGL ES 3.0 context, for renderer tests, benchmarks and picture
// checks that should not depend on the game's Window (no interface, no input).
#include <memory>
#include <string>

namespace eng {

class RenderTestWindow {
 public:
  // Null with a message when there is no display or no ES 3 context.
  static std::unique_ptr<RenderTestWindow> Create(int width, int height, std::string* error);
  ~RenderTestWindow();
  RenderTestWindow(const RenderTestWindow&) = delete;
  RenderTestWindow& operator=(const RenderTestWindow&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  void SetSwapInterval(int interval);
  void Swap();

 private:
  RenderTestWindow() = default;
  void* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace eng
