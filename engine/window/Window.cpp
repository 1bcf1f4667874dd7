/*
 * Opens an OpenGL ES 3 window through SDL, translates its events into InputEvents measured in
 * drawable pixels, and frames each picture with ImGui on top. Create builds everything or returns
 * null. Drawing then belongs between BeginFrame and EndFrame, which renders the interface, serves
 * queued screenshots and swaps the buffers. Reading pixels also finishes the interface for that
 * frame, so interface drawing has to come before it.
 */
#include "engine/window/Window.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>

namespace eng {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Text is drawn from the nearest of these sizes, so that it is rarely scaled far.
constexpr float kFontSizes[] = {18.f, 26.f, 38.f, 56.f};
// Latin-1 and the punctuation, currency and symbols a shop's texts use.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2013, 0x2014, 0x2018, 0x201E, 0x2022,
                                    0x2022, 0x2026, 0x2026, 0x20AC, 0x20AC, 0x2190, 0x2193,
                                    0x2605, 0x2606, 0x2713, 0x2714, 0};

bool FileReadable(const char* path) {
  if (FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

// Named "st-regular NN" / "st-bold NN": the painter finds them by these names.
void LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  // Both faces are required: if either is unreadable, the built-in font serves for all text.
  if (!FileReadable(kRegularFont) || !FileReadable(kBoldFont)) {
    std::fprintf(stderr, "warning: %s not found; the interface uses ImGui's built-in font\n",
                 FileReadable(kRegularFont) ? kBoldFont : kRegularFont);
    io.Fonts->AddFontDefault();
    return;
  }
  for (int bold = 0; bold < 2; ++bold) {
    for (float size : kFontSizes) {
      ImFontConfig cfg;
      // The 18 and 26 sizes are rasterised at double horizontal resolution for smoother small
      // glyphs; 38 and 56 are not, which keeps the atlas smaller.
      cfg.OversampleH = size < 30.f ? 2 : 1;
      cfg.OversampleV = 1;
      cfg.PixelSnapH = false;
      // Gives names such as "st-regular 18" and "st-bold 56"; a change to this format must be
      // matched where fonts are looked up.
      std::snprintf(cfg.Name, sizeof cfg.Name, "%s %.0f", bold ? "st-bold" : "st-regular", size);
      if (!io.Fonts->AddFontFromFileTTF(bold ? kBoldFont : kRegularFont, size, &cfg,
                                        kGlyphRanges)) {
        std::fprintf(stderr, "warning: cannot load %s; the interface uses ImGui's built-in font\n",
                     bold ? kBoldFont : kRegularFont);
        // Faces added so far are dropped as well, so a failure halfway never leaves a partial set
        // of named fonts.
        io.Fonts->Clear();
        io.Fonts->AddFontDefault();
        return;
      }
    }
  }
}

// Position is tried first, then the layout's symbol. On an AZERTY keyboard the key marked Z has
// the W scancode and returns Key::W. Keys found in neither switch return Unknown, which PollEvents
// drops.
Key MapKey(const SDL_Keysym& ks) {
  // Letters by position, so that movement keys sit in the same place on every layout.
  switch (ks.scancode) {
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_Q:
      return Key::Q;
    case SDL_SCANCODE_E:
      return Key::E;
    case SDL_SCANCODE_R:
      return Key::R;
    case SDL_SCANCODE_F:
      return Key::F;
    default:
      break;
  }
  switch (ks.sym) {
    case SDLK_ESCAPE:
    // The back button of an Android device acts as Escape.
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_F11:
      return Key::F11;
    case SDLK_F12:
      return Key::F12;
    default:
      return Key::Unknown;
  }
}

}  // namespace

// Owns the SDL and ImGui state. The flags and pointers record how far Create got, so destroying a
// half-built Impl undoes just the steps that succeeded.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  bool videoInit = false, imguiContext = false, imguiSdl = false, imguiGl = false;
  bool inFrame = false, uiRendered = false, isFullscreen = false;
  struct Shot {
    std::string path;
    std::function<void(bool, const std::string&)> done;
  };
  std::vector<Shot> shots;

  // Runs in reverse order of creation. The ImGui backends need their ImGui context, and the OpenGL
  // one also deletes GL objects, so both must go before the contexts do.
  ~Impl() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imguiContext) ImGui::DestroyContext();
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // SDL reports the mouse in window points, while the rest works in drawable pixels. A window 1280
  // points wide with 2560 pixels gives 2, so x 100 becomes 200. A zero window size gives 1 instead
  // of a division by zero.
  Vec2 PointsToPixels() const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {ww > 0 ? static_cast<float>(dw) / ww : 1.f, wh > 0 ? static_cast<float>(dh) / wh : 1.f};
  }

  void RenderUi() {
    // Both ReadFramePixels and EndFrame come here. Without this check a frame that was read would
    // have its interface blended a second time.
    if (uiRendered) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    uiRendered = true;
    // The atlas's pixels are in the texture now; the CPU copy (megabytes) is not needed again.
    if (ImFontAtlas* fonts = ImGui::GetIO().Fonts; fonts->TexPixelsAlpha8 || fonts->TexPixelsRGBA32)
      fonts->ClearTexData();
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  // The message is built while `impl` is still alive, so the teardown that follows cannot replace
  // SDL's error text first.
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // EGL gives an ES context on X11 and Wayland alike; GLX is the fallback.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Set before the video subsystem starts. A failed first attempt destroys `impl`, which shuts
    // video down, so the second starts afresh with the other setting.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, attempt == 0 ? "1" : "0");
    // Stops SDL from also reporting mouse clicks as touches, which would deliver one press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A phone turns the game to landscape, either way up; desktop windows keep their shape.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    impl->videoInit = true;
    // These attributes must precede SDL_CreateWindow, because the window's pixel format is chosen
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (impl->window) impl->gl = SDL_GL_CreateContext(impl->window);
    if (!impl->window || !impl->gl) {
      if (attempt == 1) return fail("cannot open a window with OpenGL ES 3");
      continue;  // `impl` closes what was opened
    }
    SDL_GL_MakeCurrent(impl->window, impl->gl);
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    impl->imguiContext = true;
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Leaves the mouse cursor to the game; the SDL backend would otherwise set it every frame.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (!ImGui_ImplSDL2_InitForOpenGL(impl->window, impl->gl))
      return fail("cannot start ImGui for SDL");
    impl->imguiSdl = true;
    if (!ImGui_ImplOpenGL3_Init("#version 300 es"))
      return fail("cannot start ImGui for OpenGL ES 3");
    impl->imguiGl = true;
    LoadFonts();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
  }
  return nullptr;
}

// Empties SDL's queue and appends to `out` without clearing it, so the caller decides when old
// events go.
void Window::PollEvents(std::vector<InputEvent>& out) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    InputEvent e;
    // Quit is only the starting value: the quit and close cases push it as it is, and the others
    // set their own type before pushing.
    e.type = InputEventType::Quit;
    switch (ev.type) {
      case SDL_QUIT:
        out.push_back(e);
        break;
      case SDL_WINDOWEVENT:
        // SDL follows the closing of its last window with SDL_QUIT, so one click on the close
        // button can yield two Quit events.
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
          out.push_back(e);
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // The size is asked for again because the event carries window points, not drawable
          // pixels.
          e.type = InputEventType::Resize;
          e.width = width();
          e.height = height();
          out.push_back(e);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events; their mouse echo is dropped.
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) break;
        const Vec2 k = impl_->PointsToPixels();
        const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        if (ev.button.button == SDL_BUTTON_RIGHT)
          e.type = down ? InputEventType::SecondaryDown : InputEventType::SecondaryUp;
        else
          e.type = down ? InputEventType::PointerDown : InputEventType::PointerUp;
        e.pos = {static_cast<float>(ev.button.x) * k.x, static_cast<float>(ev.button.y) * k.y};
        e.fromMouse = true;
        out.push_back(e);
        break;
      }
      case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        const Vec2 k = impl_->PointsToPixels();
        e.type = InputEventType::PointerMove;
        e.pos = {static_cast<float>(ev.motion.x) * k.x, static_cast<float>(ev.motion.y) * k.y};
        e.fromMouse = true;
        out.push_back(e);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        // The counterpart of the mouse filter: touches that SDL makes out of mouse input are
        // dropped.
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        e.type = ev.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                 : ev.type == SDL_FINGERUP ? InputEventType::PointerUp
                                           : InputEventType::PointerMove;
        // Finger 0 becomes pointer 1. Mouse events leave pointerId at its default.
        e.pointerId = static_cast<int>(ev.tfinger.fingerId) + 1;
        // Finger coordinates are fractions of the window, so they scale by the drawable size
        // directly: 0.5 across 1920 pixels is 960. PointsToPixels would be wrong here.
        e.pos = {ev.tfinger.x * static_cast<float>(width()),
                 ev.tfinger.y * static_cast<float>(height())};
        out.push_back(e);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        e.key = MapKey(ev.key.keysym);
        if (e.key == Key::Unknown) break;
        e.type = ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.repeat = ev.key.repeat != 0;
        out.push_back(e);
        break;
      // Typed characters come as UTF-8 apart from the key events, and only while text input is
      // active (see SetTextInputActive).
      case SDL_TEXTINPUT:
        e.type = InputEventType::Text;
        e.text = ev.text.text;
        out.push_back(e);
        break;
      default:
        break;
    }
  }
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

void Window::BeginFrame(ui::Color clear) {
  // A frame left open is completed and shown first, since ImGui expects each NewFrame to be closed
  // before the next.
  if (impl_->inFrame) EndFrame();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width(), height());
  // glClear obeys the write masks and the scissor box, so settings left over from earlier drawing
  // would leave parts of the old picture standing.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The interface lays out in drawable pixels, so its draw lists use pixels too.
  ImGuiIO& io = ImGui::GetIO();
  // Must stand between the SDL backend's NewFrame, which writes the size in points, and
  // ImGui::NewFrame, which reads it. The scale of 1 keeps the pixels from being multiplied again.
  io.DisplaySize = {static_cast<float>(width()), static_cast<float>(height())};
  io.DisplayFramebufferScale = {1.f, 1.f};
  ImGui::NewFrame();
  impl_->inFrame = true;
  impl_->uiRendered = false;
}

void Window::EndFrame() {
  if (!impl_->inFrame) return;
  impl_->RenderUi();
  // The queue is taken out before the loop, so a `done` callback may request another screenshot:
  // it joins the emptied list and waits for the next frame.
  auto shots = std::move(impl_->shots);
  impl_->shots.clear();
  for (auto& s : shots) {
    std::string err;
    // Taken before the swap, after which the back buffer's contents are undefined. inFrame is
    // still true here, as ReadFramePixels demands.
    const bool ok = SaveScreenshot(s.path, &err);
    if (s.done)
      s.done(ok, err);
    else if (!ok)
      std::fprintf(stderr, "screenshot: %s\n", err.c_str());
  }
  SDL_GL_SwapWindow(impl_->window);
  impl_->inFrame = false;
}

bool Window::ReadFramePixels(std::vector<std::uint8_t>& rgba, int& w, int& h, std::string* error) {
  if (!impl_->inFrame) {
    if (error) *error = "the frame can only be read between BeginFrame and EndFrame";
    return false;
  }
  // Draws the interface now if that has not happened yet, so it appears in the pixels.
  impl_->RenderUi();
  w = width();
  h = height();
  if (w <= 0 || h <= 0) {
    if (error) *error = "the window has no drawable area";
    return false;
  }
  const auto row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(h));
  // Clears errors left by earlier GL calls; otherwise the check after glReadPixels would blame the
  // read for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Rows are packed without padding to match `row`. With an alignment of 8, a width of 3 would
  // take 16 bytes per row instead of 12 and overrun `raw`.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "glReadPixels failed (GL error " + std::to_string(e) + ")";
    return false;
  }
  // GL's rows run bottom to top.
  rgba.resize(raw.size());
  // With h = 3, output row 0 comes from raw row 2 and output row 2 from raw row 0.
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * row,
                raw.data() + static_cast<std::size_t>(h - 1 - y) * row, row);
  // Blending can leave any alpha in the framebuffer, which would show as holes in a saved PNG, so
  // every fourth byte is made opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// Works only inside a frame, as ReadFramePixels does, and passes on its error text.
// RequestScreenshot can be called at other times.
bool Window::SaveScreenshot(const std::string& pngPath, std::string* error) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadFramePixels(rgba, w, h, error)) return false;
  if (!stbi_write_png(pngPath.c_str(), w, h, 4, rgba.data(), w * 4)) {
    if (error) *error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

void Window::RequestScreenshot(std::string pngPath,
                               std::function<void(bool ok, const std::string& error)> done) {
  // Requests accumulate and are served in order by the next EndFrame that closes an open frame.
  impl_->shots.push_back({std::move(pngPath), std::move(done)});
}

void Window::SetSwapInterval(int interval) {
  // Adaptive vsync is not everywhere; plain vsync is the fallback.
  if (SDL_GL_SetSwapInterval(interval) != 0 && interval < 0) SDL_GL_SetSwapInterval(1);
}

void Window::ToggleFullscreen() {
  const bool on = !impl_->isFullscreen;
  // The flag changes only when SDL succeeds, so a refused switch leaves fullscreen() truthful and
  // the next toggle tries the same direction again. Desktop fullscreen keeps the display's
  // resolution.
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    impl_->isFullscreen = on;
}

bool Window::fullscreen() const { return impl_->isFullscreen; }

void Window::SetTextInputActive(bool on) {
  // Does nothing when the state already matches, so it can be called every frame without
  // restarting text input.
  if (on == (SDL_IsTextInputActive() == SDL_TRUE)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace eng
