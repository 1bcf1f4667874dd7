/*
 * Opens an SDL window with a GL ES 3.0 context, trying up to two context back ends, and owns both
 * until destruction. Create leaves the new context current on the calling thread, which
 * SetSwapInterval and Swap rely on.
 */
#include "support/RenderTestWindow.h"

#include <SDL.h>

#include <cstdlib>

namespace eng {

std::unique_ptr<RenderTestWindow> RenderTestWindow::Create(int width, int height,
                                                           std::string* error) {
  std::unique_ptr<RenderTestWindow> w(new RenderTestWindow());
  // EGL gives an ES context on X11 and Wayland alike; GLX is the fallback.
  for (int attempt = 0; attempt < 2 && !w->context_; ++attempt) {
    // Without ST_GLX, attempt 0 sets "1" (EGL) and attempt 1 "0"; with it set, the order is
    // reversed.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL,
                (attempt == 0) == (std::getenv("ST_GLX") == nullptr) ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = std::string("SDL video: ") + SDL_GetError();
      return nullptr;
    }
    // Initialising video resets the GL attributes, so each attempt sets them again, before its
    // window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    w->window_ = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (w->window_) w->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(w->window_));
    if (!w->context_) {
      // The message stays even if the second attempt succeeds; only the returned pointer tells
      // success.
      if (error) *error = std::string("GL ES 3 context: ") + SDL_GetError();
      if (w->window_) SDL_DestroyWindow(static_cast<SDL_Window*>(w->window_));
      w->window_ = nullptr;
      // Video is shut down fully so that the next attempt starts afresh with the other hint.
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  if (!w->context_) return nullptr;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(w->window_), &w->width_, &w->height_);
  return w;
}

RenderTestWindow::~RenderTestWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  // After a failed Create both are null, so the subsystem isn't quit twice.
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderTestWindow::SetSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

void RenderTestWindow::Swap() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
  // Keep the window responsive to the window system.
  SDL_Event e;
  // Events are drained and discarded.
  while (SDL_PollEvent(&e)) {
  }
}

}  // namespace eng
