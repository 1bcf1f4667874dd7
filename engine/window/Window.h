#pragma once
// The desktop/phone window: an SDL2 window with an OpenGL ES 3.0 context and the Dear ImGui
// context the interface painter draws into. One window at a time. No SDL, GL or ImGui header
// is needed to use it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/ui/Widgets.h"

namespace eng {

struct WindowOptions {
  int width = 1280, height = 720;
  std::string title = "Sole Trader";
  bool resizable = true;
};

class Window {
 public:
  // nullptr with a message when no window or no OpenGL ES 3 context can be had.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Appends what happened since the last call. Positions are drawable pixels; fingers are
  // pointers 1 and up (SDL's finger id + 1), the mouse is pointer 0 with fromMouse.
  void PollEvents(std::vector<InputEvent>& out);

  int width() const;  // drawable pixels
  int height() const;

  // Starts a frame: viewport, clear of colour and depth, a new interface frame.
  void BeginFrame(ui::Color clear);
  // Draws the interface, takes requested screenshots, shows the frame.
  void EndFrame();

  // Inside a frame, after everything else was drawn: draws the interface now and reads the
  // finished picture (EndFrame then only shows it). Rows top to bottom, RGBA, opaque.
  bool ReadFramePixels(std::vector<std::uint8_t>& rgba, int& w, int& h, std::string* error);
  bool SaveScreenshot(const std::string& pngPath, std::string* error);
  // Takes a screenshot at the end of the next frame drawn; `done` hears how it went.
  void RequestScreenshot(std::string pngPath,
                         std::function<void(bool ok, const std::string& error)> done = {});

  void SetSwapInterval(int interval);
  void ToggleFullscreen();
  bool fullscreen() const;
  // Shows or hides the on-screen keyboard on phones (text events arrive either way on desktop).
  void SetTextInputActive(bool on);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
