#pragma once
// Draws a World with OpenGL ES 3.0 from its main camera. Needs a current GL ES 3 context (the
// Window's); nothing here includes GL headers, so the application can hold one without them.
#include <memory>
#include <string>

namespace eng {

class World;
struct Picture;

struct RenderSettings {
  // Samples per pixel of the drawn frame, cut to what the context offers (GL_MAX_SAMPLES);
  // 0 or 1: none. Software rasterizers too, though there it is dear: llvmpipe shades every
  // sample, about three times the frame time (docs/PERFORMANCE.md).
  int msaaSamples = 4;
  int shadowMapSize = 1024;     // texels per side of the sun's shadow map
  float shadowDistance = 15.f;  // shadows are drawn up to this far from the camera
  float exposure = 1.f;
  float renderScale =
      1.f;  // below 1: fewer pixels drawn and stretched over the frame (slow devices)
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

struct RenderStats {
  int drawCalls = 0;
  int objectsDrawn = 0;   // mesh renderers drawn in the main view
  int objectsCulled = 0;  // left out by the view frustum
  int objectsHidden = 0;  // in the frustum but outside the building, seen through no opening
  int shadowCasters = 0;
  int triangles = 0;  // in the main view
  int pointLights = 0;
  int texts = 0, sprites = 0, outlines = 0;
  bool shadows = false;          // shadows were drawn
  bool shadowMapReused = false;  // nothing that casts had moved: last frame's map was kept
};

class Renderer {
 public:
  // Compiles the shaders and makes the shared buffers; null with a message on failure.
  static std::unique_ptr<Renderer> Create(std::string* error, const RenderSettings& settings = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // One frame into the framebuffer bound now, `width` x `height` pixels: the sky, lit meshes,
  // sun shadows, transparent meshes, sprites, world texts and outlines, from Camera::main(&world).
  // Without a main camera the frame is only cleared.
  void Render(World& world, int width, int height);

  RenderSettings& settings();  // changes apply from the next frame
  const RenderStats& stats() const;
  // A picture was changed in place: upload it again when next used.
  void InvalidateTexture(const Picture* picture);

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
