#pragma once
// Draws the interface model with Dear ImGui's draw lists (no ImGui windows or widgets).
// Needs the Window's ImGui context and fonts; lives shorter than the Window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class World;
struct Picture;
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
  // Uploaded already (a sprite the source would give is not, until it is first drawn).
  bool HasSprite(const std::string& name) const;
  // Asked for the picture of a sprite name nothing registered, when an image first shows it;
  // what it gives is uploaded and kept. Null: there is none (asked again next time).
  using SpriteSource = std::function<const Picture*(const std::string& name)>;
  void SetSpriteSource(SpriteSource source);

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
