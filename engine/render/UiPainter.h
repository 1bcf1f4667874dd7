#pragma once
// Draws the interface model with Dear ImGui's draw lists (no ImGui windows or widgets).
// Needs the Window's ImGui context and fonts; lives shorter than the Window.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class World;
namespace ui {
class UiSystem;
}

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();  // frees the sprite textures
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // A picture that Image::sprite names: RGBA8, rows top to bottom. Replaces one of that name.
  bool RegisterSprite(const std::string& name, const std::uint8_t* rgbaPixels, int w, int h,
                      std::string* error = nullptr);
  bool HasSprite(const std::string& name) const;

  // Draws every active canvas of the world, lowest sortOrder first, into the current frame
  // (between Window::BeginFrame and EndFrame), laid out for the UiSystem's screen size.
  void Draw(const World& world, const ui::UiSystem& ui);
  // One short line, `px` pixels high, on a dark plate in the bottom-left corner over everything
  // drawn before it (the frame-time readout). Kept low enough to pass under the on-screen sticks.
  void DrawCornerNote(const std::string& text, float px, const ui::UiSystem& ui);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
