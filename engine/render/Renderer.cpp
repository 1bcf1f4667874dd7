/*
 * Draws a world into whichever framebuffer the caller has bound. Each frame picks a draw target,
 * derives the view, gathers mesh renderers into items, sorts lists of indices over them and groups
 * these into instanced batches. The shadow, opaque and transparent passes read their instances
 * from one shared buffer and the rest of the frame's state from Impl, so PrepareView has to run
 * before DrawScene. The picture is then resolved or stretched into the caller's framebuffer, and
 * plain GL state is left behind. Programs, targets and the shadow map persist between frames, so
 * the GL context must be current for set-up, drawing and destruction alike.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "engine/core/World.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Light.h"
#include "engine/scene/SkySettings.h"

namespace eng {

namespace {

// Doubles as the age limit for cached texts in SweepCaches.
constexpr std::uint64_t kSweepEvery = 240;      // frames between cache clean-ups
// Checked only at a sweep, so an unused texture can outlive this by up to kSweepEvery frames.
constexpr std::uint64_t kTextureMaxAge = 1800;  // frames a texture may stay unused
// The largest 64-bit value, an age no frame count reaches, so age alone does not evict a mesh.
constexpr std::uint64_t kMeshMaxAge = ~0ull;    // meshes stay while their owner lives
// Compared with the half diagonal of the world box: half sizes 4, 0.1, 4 give about 5.66 and count
// as large, while 1, 1, 1 give 1.73 and do not.
constexpr float kLargeRadius = 3.f;             // world units: a floor, a wall
constexpr float kCoarseMaxRadius = 0.6f;        // products, tickets: drawn coarser far away
// With kCoarseCell this allows level 1 up to about 41.7 pixels per world unit (0.5 / 0.012) and
// level 2 up to about 16.7 (0.5 / 0.03).
constexpr float kCoarseMaxPixels = 0.5f;        // a cell of the coarse copy on the screen, at most

// The shaders work in gamma 2 (a square instead of the sRGB curve); colours given to them match.
Vec3 Linear(const Vec3& srgb) { return srgb * srgb; }

// Copies glm's column-major floats as they lie, which relies on Mat4 being four tightly packed
// float columns.
void StoreMat4(float* dst, const Mat4& m) { std::memcpy(dst, &m[0][0], 16 * sizeof(float)); }

// The box around a transformed box, from its centre and half sizes (cheaper than 8 corners).
void WorldBox(const Bounds& b, const Mat4& m, Vec3& center, Vec3& extents) {
  const Vec3 c = b.center(), e = b.size() * 0.5f;
  // The centre is a point (w = 1), so the translation applies to it; the half sizes below are
  // lengths and use only the 3x3 part.
  center = Vec3(m * Vec4(c, 1.f));
  const glm::mat3 a(m);
  // Each world axis adds up what the three turned half edges contribute to it. Half sizes 1, 1, 1
  // turned 45 degrees about y give 0.707 + 0.707 = 1.414 along x and z, so the result encloses the
  // turned box but can be larger than it.
  extents = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
}

}  // namespace

// ---- Frustum ----------------------------------------------------------------------------

Frustum Frustum::FromMatrix(const Mat4& m) {
  Frustum f;
  // glm indexes the column first, so running through m[0] to m[3] with a fixed second index
  // collects one row.
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is inside the clip volume when -w <= x <= w, and likewise for y and z. Adding a row to
  // the w row, or subtracting it, turns each of these six conditions into a plane whose positive
  // side is the inside: left, right, bottom, top, near, far.
  f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // Divides the fourth component too, so plane tests give distances in world units.
  // IntersectsSphere depends on this when it compares them with a radius.
  for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
  return f;
}

// Takes the centre and half sizes that WorldBox produces. The test is conservative: a box outside
// near a corner, yet not wholly behind any one plane, is kept, which costs a needless draw but
// loses nothing visible.
bool Frustum::Intersects(const Vec3& c, const Vec3& e) const {
  for (const Vec4& p : planes) {
    const Vec3 n(p);
    // The last term is how far the box reaches towards the inside of the plane. For a normal of
    // (0.6, 0.8, 0) and half sizes 1, 1, 1 it is 1.4, so the box is dropped once its centre lies
    // more than 1.4 behind the plane.
    if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.f) return false;
  }
  return true;
}

// A sphere that just touches a plane from outside still counts as intersecting.
bool Frustum::IntersectsSphere(const Vec3& c, float r) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

// ---- Set-up -----------------------------------------------------------------------------

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Deletes the GL objects that Impl holds as bare names. The mesh and texture caches go afterwards,
// when impl_ itself is destroyed, so the context has to stay current beyond this body.
Renderer::~Renderer() {
  Impl& s = *impl_;
  glDeleteBuffers(1, &s.instanceVbo);
  glDeleteBuffers(1, &s.quadVbo);
  glDeleteVertexArrays(1, &s.quadVao);
  glDeleteVertexArrays(1, &s.emptyVao);
  GLuint skyVaos[2] = {s.skyVao, s.sunVao};
  glDeleteVertexArrays(2, skyVaos);
  GLuint skyBufs[3] = {s.skyVbo, s.skyIbo, s.sunVbo};
  glDeleteBuffers(3, skyBufs);
  s.FreeTarget(s.msaaTarget);
  s.FreeTarget(s.smallTarget);
  // The shadow map is made only once shadows are first drawn, so it may not exist.
  if (s.shadowFbo) glDeleteFramebuffers(1, &s.shadowFbo);
  if (s.shadowTex) glDeleteTextures(1, &s.shadowTex);
  if (s.fontTex) glDeleteTextures(1, &s.fontTex);
}

// Returns null when there is no suitable context or set-up fails; `error` may be null if the
// caller does not want the reason.
std::unique_ptr<Renderer> Renderer::Create(std::string* error, const RenderSettings& settings) {
  // glGetString returns null when no context is current, hence the check before the text is
  // searched.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version || !std::strstr(version, "OpenGL ES 3")) {
    if (error)
      *error =
          std::string("an OpenGL ES 3 context is needed, found: ") + (version ? version : "none");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->settings = settings;
  if (!impl->Init(error)) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// A live reference: changes count from the next Render. The renderer writes to it as well, setting
// msaaSamples to 0 when multisampling turns out not to work.
RenderSettings& Renderer::settings() { return impl_->settings; }
// Numbers of the latest frame; Render resets them at its start.
const RenderStats& Renderer::stats() const { return impl_->stats; }
void Renderer::InvalidateTexture(const Picture* p) { impl_->textures.Invalidate(p); }
void Renderer::Render(World& world, int width, int height) { impl_->Render(world, width, height); }

// Builds the lit program for one combination of texture, shadow mode and point light step on first
// use and keeps it. Shadow mode is 0 for none, 2 for soft and 1 for the rest, as chosen in
// DrawBatches. `tried` makes a failure final, so a variant that does not build is reported once
// rather than compiled again each frame, and callers must expect null.
Renderer::Impl::LitVariant* Renderer::Impl::Lit(bool textured, int shadowMode, int step,
                                                std::string* error) {
  LitVariant& v = litVariants[textured ? 1 : 0][shadowMode][step];
  if (v.tried) return v.program ? &v : nullptr;
  v.tried = true;
  // GLSL ES wants the #version line before anything else, so it opens this text and the shader
  // source is appended after the defines.
  char defines[128];
  std::snprintf(
      defines, sizeof defines,
      "#version 300 es\n#define TEXTURED %d\n#define POINT_LIGHTS %d\n#define SHADOW_MODE %d\n",
      textured ? 1 : 0, shaders::kPointLightSteps[step], shadowMode);
  const std::string vs = std::string(defines) + shaders::kLitVs,
                    fs = std::string(defines) + shaders::kLitFs;
  auto p = std::make_unique<gl::Program>();
  std::string err;
  if (!p->Build("lit", vs.c_str(), fs.c_str(), &err)) {
    std::fprintf(stderr, "renderer: %s\n", err.c_str());
    if (error) *error = err;
    return nullptr;
  }
  const GLuint l = p->id();
  // A uniform the compiler dropped from a variant gets location -1, which the glUniform calls
  // silently ignore. SetLitUniforms can therefore set the same list for each variant.
  auto u = [&](const char* n) { return glGetUniformLocation(l, n); };
  v.viewProj = u("uViewProj");
  v.shadowMatrix = u("uShadowMatrix");
  v.texST = u("uTexST");
  v.normalOffset = u("uShadowNormalOffset");
  v.tex = u("uTex");
  v.shadowMap = u("uShadowMap");
  v.shadowTexel = u("uShadowTexel");
  v.shadowStrength = u("uShadowStrength");
  v.sunDir = u("uSunDir");
  v.sunColor = u("uSunColor");
  v.ambSky = u("uAmbSky");
  v.ambEquator = u("uAmbEquator");
  v.ambGround = u("uAmbGround");
  v.pointPos = u("uPointPos");
  v.pointColor = u("uPointColor");
  // Set last: a non-null program is what marks the variant as usable.
  v.program = std::move(p);
  return &v;
}

// Builds the programs and buffers that do not depend on the frame size. Of the lit variants only
// the two without shadows, at the first point light step, are built here; Lit makes the others
// when a frame first needs them.
bool Renderer::Impl::Init(std::string* error) {
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = rendererName ? rendererName : "";
  // Recognised by parts of the driver's name; a name not listed here counts as hardware.
  softwareGl =
      name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
      name.find("SwiftShader") != std::string::npos || name.find("swrast") != std::string::npos;
  textures.trilinear = !softwareGl;
  // The chain stops at the first failure, so `error` describes that one.
  if (!Lit(false, 0, 0, error) || !Lit(true, 0, 0, error) ||
      !depth.Build("depth", shaders::kDepthVs, shaders::kDepthFs, error) ||
      !sky.Build("sky", shaders::kSkyVs, shaders::kSkyFs, error) ||
      !outline.Build("outline", shaders::kOutlineVs, shaders::kOutlineFs, error) ||
      !quad.Build("quad", shaders::kQuadVs, shaders::kQuadFs, error))
    return false;
  uDepth = {depth.Uniform("uViewProj")};
  uSky = {sky.Uniform("uViewProj"), sky.Uniform("uTop"),      sky.Uniform("uHorizon"),
          sky.Uniform("uGround"),   sky.Uniform("uSunColor"), sky.Uniform("uToSun"),
          sky.Uniform("uSunCos"),   sky.Uniform("uSun")};
  uOutline = {outline.Uniform("uModel"),    outline.Uniform("uNormalMat"),
              outline.Uniform("uViewProj"), outline.Uniform("uViewport"),
              outline.Uniform("uWidth"),    outline.Uniform("uColor")};
  uQuad = {quad.Uniform("uViewProj"), quad.Uniform("uTex"), quad.Uniform("uDistanceField")};

  glGenBuffers(1, &instanceVbo);
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &quadVao);
  glGenBuffers(1, &quadVbo);
  // The vertex array remembers the buffer bound at each glVertexAttribPointer call, so quadVbo
  // must be bound before the pointers are set. After that its contents can be replaced without
  // repeating this.
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, pos)));
  // Location 1 is skipped, as QuadVertex supplies only position (0), texture coordinates (2) and
  // colour (3) here.
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);
  // The upper limit for settings.msaaSamples in ChooseTargets.
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  MakeSkyDome();
  // Only the presence of the variable counts, not its value; it makes DebugCheck report errors
  // stage by stage.
  debugGl = std::getenv("ST_GL_DEBUG") != nullptr;
  // Setting this variable turns off the coarse copies in MakeItem, so full meshes are drawn at any
  // distance.
  lodDrawn = std::getenv("ST_RENDER_FULL") == nullptr;
  // A value of 60 prints the statistics every 60 frames. Text that does not start with a number
  // parses as 0, which Render takes as off.
  if (const char* every = std::getenv("ST_RENDER_STATS"))
    statsEvery = std::strtoull(every, nullptr, 10);
  textures.white();
  return gl::CheckError("renderer set-up", error);
}

// Makes a unit sphere of 33 x 33 = 1089 directions with 32 * 32 * 2 = 2048 triangles, and the
// square for the sun. The vertex count has to stay within the 16-bit indices if the segment
// numbers are raised.
void Renderer::Impl::MakeSkyDome() {
  // Directions on a low sphere; the sky's colours are worked out per vertex.
  constexpr int kSeg = 32, kRings = 32;
  std::vector<float> dirs;
  std::vector<std::uint16_t> idx;
  for (int r = 0; r <= kRings; ++r) {
    // The elevation runs from straight down (r = 0) through the horizon (r = 16) to straight up (r
    // = 32).
    const float a = -1.5707963f + 3.1415926f * static_cast<float>(r) / kRings;
    for (int k = 0; k <= kSeg; ++k) {
      // The last column (k = kSeg) repeats the place of the first, so the index loop can use a + 1
      // without wrapping around.
      const float t = 6.2831853f * static_cast<float>(k) / kSeg;
      dirs.insert(dirs.end(), {std::cos(a) * std::cos(t), std::sin(a), std::cos(a) * std::sin(t)});
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int k = 0; k < kSeg; ++k) {
      // `a` is a corner of the cell and `b` the one above it in the next ring. For r = 1, k = 2
      // they are 35 and 68, giving the triangles 35, 68, 36 and 36, 68, 69. The casts are needed
      // because the sums are ints and braces refuse to narrow them.
      const auto a = static_cast<std::uint16_t>(r * (kSeg + 1) + k),
                 b = static_cast<std::uint16_t>(a + kSeg + 1);
      idx.insert(idx.end(),
                 {a, b, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1), b,
                  static_cast<std::uint16_t>(b + 1)});
    }
  skyIndexCount = static_cast<GLsizei>(idx.size());
  glGenVertexArrays(1, &skyVao);
  glBindVertexArray(skyVao);
  glGenBuffers(1, &skyVbo);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(float)), dirs.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glGenBuffers(1, &skyIbo);
  // The element buffer binding belongs to the vertex array, so this has to happen while skyVao is
  // bound; DrawSky then binds only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(),
               GL_STATIC_DRAW);
  // The corners go round the square in the order that the triangle fan in DrawSky expects.
  const float corners[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  glGenVertexArrays(1, &sunVao);
  glBindVertexArray(sunVao);
  glGenBuffers(1, &sunVbo);
  glBindBuffer(GL_ARRAY_BUFFER, sunVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
  glBindVertexArray(0);
}

// Also works on an empty or half-built target, since GL ignores the name 0 when deleting
// renderbuffers. The reset makes the next EnsureTarget build anew.
void Renderer::Impl::FreeTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  GLuint rbs[2] = {t.color, t.depth};
  glDeleteRenderbuffers(2, rbs);
  t = Target{};
}

// Cheap to call each frame: a target that matches in size, samples, format and depth is kept,
// anything else is rebuilt from nothing. The framebuffer binding changes only when it builds, so
// callers must bind what they need afterwards. On failure it returns false and leaves `t` empty.
bool Renderer::Impl::EnsureTarget(Target& t, int w, int h, int samples, GLenum format, bool depth) {
  if (t.fbo && t.w == w && t.h == h && t.samples == samples && t.format == format &&
      (t.depth != 0) == depth)
    return true;
  FreeTarget(t);
  glGenFramebuffers(1, &t.fbo);
  glGenRenderbuffers(1, &t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  // With 0 samples this makes ordinary single-sampled storage, which is how smallTarget is made.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  if (depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Depth needs the same sample count as colour, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
  }
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) {
    FreeTarget(t);
    return false;
  }
  t.w = w;
  t.h = h;
  t.samples = samples;
  t.format = format;
  return true;
}

GLenum Renderer::Impl::CallerFormat(GLint callerFbo) {
  // A resolving blit needs the same colour format on both sides; take the caller's.
  GLint alphaBits = 8, redBits = 8;
  // The queries below read the bound framebuffer, and this one stays bound on return.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callerFbo));
  // The window's own framebuffer (0) names its colour buffer GL_BACK; framebuffer objects use
  // attachment points.
  const GLenum attachment = callerFbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                        GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                        GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &redBits);
  // Fewer than 8 red bits are taken as RGB565, otherwise alpha decides: 8 red and 0 alpha bits
  // give RGB8. If a query fails, the starting values of 8 remain and lead to RGBA8.
  return redBits < 8 ? GL_RGB565 : alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
}

bool Renderer::Impl::EnsureShadowMap(int size) {
  // Nothing is bound on this path, while building leaves shadowFbo bound; ShadowPass binds it
  // itself before drawing.
  if (shadowTex && shadowSize == size) return true;
  if (!shadowTex) {
    glGenTextures(1, &shadowTex);
    glGenFramebuffers(1, &shadowFbo);
  }
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler returns whether the given depth is at most the stored one
  // instead of the depth itself, and the linear filter set above can blend the results of
  // neighbouring texels into softer edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has only a depth attachment, so there is no colour to write or read.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // ShadowPass puts the size into its key, so fresh storage after a size change is not taken for a
  // map already drawn.
  shadowSize = size;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// A picture given directly wins over the path, and no path means the white texel. An unknown path
// also ends up white, because Get is then passed null; DrawBatches draws such things with the
// untextured variant.
GLuint Renderer::Impl::TextureOf(World& world, const std::string& path,
                                 const std::shared_ptr<const Picture>& p) {
  if (p) return textures.Get(p.get(), frame);
  if (path.empty()) return textures.white();
  const Picture* pic = world.registry.Asset<Picture>(path);
  // Each missing path is reported once; the search through the list happens only when the lookup
  // has failed.
  if (!pic &&
      std::find(missingTextures.begin(), missingTextures.end(), path) == missingTextures.end()) {
    std::fprintf(stderr, "renderer: no picture \"%s\" in the registry\n", path.c_str());
    missingTextures.push_back(path);
  }
  return textures.Get(pic, frame);
}

GLuint Renderer::Impl::TextureOf(World& world, const Material& m) {
  return TextureOf(world, m.texture, m.picture);
}

// ---- The frame --------------------------------------------------------------------------

void Renderer::Impl::DebugCheck(const char* where) {
  // Asking GL for errors can make the driver wait for its queue, so this stays off unless
  // ST_GL_DEBUG is set.
  if (!debugGl) return;
  std::string error;
  if (!gl::CheckError(where, &error)) std::fprintf(stderr, "renderer: %s\n", error.c_str());
}

void Renderer::Impl::Render(World& world, int width, int height) {
  // A zero height would also divide by zero in the aspect ratio. Such a call does not count as a
  // frame and leaves the previous statistics standing.
  if (width <= 0 || height <= 0) return;
  ++frame;
  stats = RenderStats{};
  // Read before anything else binds a framebuffer, since the finished picture has to go back to
  // this one.
  GLint callerFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &callerFbo);

  Camera* cam = Camera::main(&world);
  // Looked up once for the whole frame; null when the world has no sky settings, which the sky and
  // lighting code allows for.
  skyNow = SkySettings::Of(world);
  // Chosen before the view is prepared, because aspect ratio and coarse copies depend on the size
  // really drawn, which may differ from the caller's.
  const FrameTargets t = ChooseTargets(width, height, callerFbo);
  if (cam) PrepareView(world, *cam, t.w, t.h);
  const bool drawSky = cam && cam->clear == CameraClear::Sky && skyNow;
  // Comes after PrepareView, whose shadow pass binds another framebuffer and viewport. Without a
  // camera the frame is still cleared, to opaque black.
  ClearTarget(t, cam, drawSky);
  if (cam) DrawScene(world, drawSky, t.w, t.h);
  ResolveInto(t, callerFbo, width, height);
  RestorePlainState(callerFbo, width, height);
  DebugCheck("resolve");
  if (statsEvery > 0 && frame % statsEvery == 0) PrintStats();
  // Last in the frame, since items and batches hold bare pointers to cached meshes until the draws
  // are issued.
  if (frame % kSweepEvery == 0) SweepCaches();
}

// Picks where the scene is drawn: the multisampled target, else the smaller one, else straight
// into the caller's framebuffer. A scale of 0.75 on 1920 x 1080 gives 1440 x 810.
Renderer::Impl::FrameTargets Renderer::Impl::ChooseTargets(int width, int height, GLint callerFbo) {
  const float scale = std::clamp(settings.renderScale, 0.1f, 1.f);
  // The minimum of 1 keeps a tiny frame from vanishing: a width of 3 at scale 0.1 would round to
  // 0.
  const int iw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int ih = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  // Compares the rounded sizes, so a scale that changes nothing, such as 0.99 on 10 pixels, needs
  // no extra target.
  const bool scaled = iw != width || ih != height;
  // Requests of 0 and 1 both mean no multisampling; larger ones are capped by what the driver
  // allows.
  const int samples =
      std::min(settings.msaaSamples > 1 ? settings.msaaSamples : 0, static_cast<int>(maxSamples));
  // The caller's framebuffer is queried only when a target of our own may be needed.
  const GLenum format = samples > 1 || scaled ? CallerFormat(callerFbo) : 0;
  const bool msaa = samples > 1 && EnsureTarget(msaaTarget, iw, ih, samples, format, true);
  if (samples > 1 && !msaa) {
    std::fprintf(stderr, "renderer: no multisampled target; drawing without anti-aliasing\n");
    // Written into the settings so that the failed attempt and its message are not repeated each
    // frame.
    settings.msaaSamples = 0;
  }
  if (!msaa) FreeTarget(msaaTarget);
  // The smaller picture is stretched over the frame; with multisampling it is resolved into it
  // first.
  const bool small = scaled && EnsureTarget(smallTarget, iw, ih, 0, format, !msaa);
  if (!small) FreeTarget(smallTarget);
  FrameTargets t;
  t.msaa = msaa;
  t.small = small;
  t.w = small || msaa ? iw : width;
  t.h = small || msaa ? ih : height;
  // With both targets in use the scene goes into the multisampled one, and the small one only
  // receives the resolve, which is why it is made without depth then.
  t.drawFbo = msaa ? msaaTarget.fbo : small ? smallTarget.fbo : static_cast<GLuint>(callerFbo);
  return t;
}

// `width` and `height` are those of the draw target. The order is fixed: culling needs the
// matrices and the rooms, the choice of casters needs the light frustum from SetupSun, and
// ShadowPass needs the instances that Collect has uploaded.
void Renderer::Impl::PrepareView(World& world, const Camera& cam, int width, int height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  view = cam.viewMatrix();
  proj = cam.projectionMatrix(aspect);
  viewProj = proj * view;
  const GameObject* cg = cam.gameObject();
  camPos = cg->position();
  camForward = cg->forward();
  camRight = cg->right();
  camUp = cg->up();
  frustum = Frustum::FromMatrix(viewProj);
  // Pixels covered by one world unit at distance 1. A vertical view of 60 degrees has proj[1][1]
  // of about 1.732, so 1080 rows give about 935; MakeItem divides this by the distance.
  pixelsPerUnit = std::abs(proj[1][1]) * 0.5f * static_cast<float>(height);
  rooms.Prepare(world, camPos, viewProj);
  cullMask = cam.effectiveCullingMask();
  SetupSun(world, cam);
  Collect(world);
  DebugCheck("collect");
  // May turn shadowsOn off if the map cannot be made; DrawBatches then picks the variant without
  // shadows.
  if (shadowsOn) ShadowPass();
  DebugCheck("shadows");
}

void Renderer::Impl::ClearTarget(const FrameTargets& t, const Camera* cam, bool drawSky) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.drawFbo);
  glViewport(0, 0, t.w, t.h);
  // glClear obeys the scissor rectangle and the write masks, so whatever the caller left there
  // must be undone first or parts of the target would keep old contents.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  Vec4 clear = cam ? cam->clearColor : Vec4(0.f, 0.f, 0.f, 1.f);
  if (drawSky) clear = Vec4(skyNow->sky.horizon, 1.f);
  // Alpha is fixed at 1, whatever the camera's colour holds.
  glClearColor(clear.r, clear.g, clear.b, 1.f);
  glClearDepthf(1.f);
  glClearStencil(0);
  // The sky covers every pixel nothing else does, so the colour needs no clear then.
  glClear((drawSky ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  DebugCheck("clear");
}

// The order carries the picture: opaque things fill the depth buffer, the sky takes the pixels
// left over, and transparent things then blend over both.
void Renderer::Impl::DrawScene(World& world, bool drawSky, int width, int height) {
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal rather than less, because the sky lies at the far plane, the same depth the
  // buffer was cleared to.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  DrawBatches(opaqueBatches, false);
  DebugCheck("opaque");
  if (drawSky) DrawSky();
  DebugCheck("sky");
  DrawBatches(transparentBatches, true);
  DrawTextsAndSprites(world);
  DebugCheck("texts and sprites");
  DrawOutlines(world, width, height);
  DebugCheck("outlines");
}

// Works in up to two steps: samples are resolved at equal size, then the small picture is
// stretched to the frame. Does nothing when the scene was drawn straight into the caller's
// framebuffer.
void Renderer::Impl::ResolveInto(const FrameTargets& t, GLint callerFbo, int width, int height) {
  if (t.msaa) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaTarget.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                      t.small ? smallTarget.fbo : static_cast<GLuint>(callerFbo));
    // GL ES 3 resolves only between equal rectangles of the same format, so the stretching cannot
    // be done here.
    glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, t.w, t.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Only the first resolve is checked, as asking for errors each frame is costly. A failure
    // turns multisampling off from the next frame on.
    if (!resolveChecked) {
      resolveChecked = true;
      std::string error;
      if (!gl::CheckError("resolve", &error)) {
        std::fprintf(stderr, "renderer: cannot resolve multisampling (%s); drawing without it\n",
                     error.c_str());
        settings.msaaSamples = 0;
      }
    }
    // The multisampled depth and stencil are not needed after the resolve.
    const GLenum discard[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    // The blit left the draw binding on its destination, and the call below acts on the draw
    // framebuffer, so the multisampled one is bound again. Dropping these contents saves
    // tile-based GPUs from writing them to memory.
    glBindFramebuffer(GL_FRAMEBUFFER, msaaTarget.fbo);
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, discard);
  }
  if (t.small) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, smallTarget.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(callerFbo));
    // Linear filtering smooths the stretch, for example from 1440 x 810 to 1920 x 1080.
    glBlitFramebuffer(0, 0, t.w, t.h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
}

// Leaves plain state for whoever draws next (the interface).
void Renderer::Impl::RestorePlainState(GLint callerFbo, int width, int height) {
  // Only the framebuffer binding is the caller's own from before; the rest is set to fixed values,
  // not to what the caller had.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callerFbo));
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::PrintStats() const {
  // The cast is needed since %llu expects unsigned long long, which std::uint64_t is not on every
  // platform.
  std::fprintf(stderr,
               "renderer: frame %llu: %d drawn, %d culled, %d hidden by walls, %d casters, %d "
               "draw calls, %d triangles, %zu meshes, %zu textures, %zu texts\n",
               static_cast<unsigned long long>(frame), stats.objectsDrawn, stats.objectsCulled,
               stats.objectsHidden, stats.shadowCasters, stats.drawCalls, stats.triangles,
               meshes.size(), textures.size(), textCache.size());
}

void Renderer::Impl::SweepCaches() {
  meshes.Sweep(frame, kMeshMaxAge);
  textures.Sweep(frame, kTextureMaxAge);
  // Texts go when their owner has expired or after more than kSweepEvery frames without use. erase
  // returns the next entry, so the loop header does not advance.
  for (auto it = textCache.begin(); it != textCache.end();)
    it = (it->second.life.expired() || frame - it->second.lastUsed > kSweepEvery)
             ? textCache.erase(it)
             : std::next(it);
}

void Renderer::Impl::SetupSun(World& world, const Camera& cam) {
  // The sun named by the sky settings comes first; failing that, the first enabled directional
  // light of this world serves.
  const SkySettings* skySet = SkySettings::Of(world);
  sun = skySet ? skySet->sunLight() : nullptr;
  if (!sun)
    for (const Light* l : Light::Enabled())
      if (l->type == LightType::Directional && l->gameObject()->world() == &world) {
        sun = l;
        break;
      }
  // A map size or shadow distance of 0 in the settings switches shadows off. When this is true,
  // `sun` is not null, which DrawBatches relies on.
  shadowsOn = sun && sun->shadows != LightShadows::None && sun->intensity > 0.f &&
              settings.shadowMapSize > 0 && settings.shadowDistance > 0.f;
  if (!shadowsOn) {
    // While shadows are off the map is not kept up to date, so it must be redrawn when they
    // return.
    shadowMapValid = false;
    return;
  }
  // A sphere around the camera: turning the view leaves the map as it is (so an unchanged
  // scene can keep it), and for a wide view it is smaller than a sphere around the frustum.
  const float r = std::min(settings.shadowDistance, cam.farClip);
  // The map covers a square of side 2r around the camera, whichever way the camera looks.
  const Vec3 center = camPos;
  const Vec3 dir = glm::normalize(sun->direction());
  // lookAt needs an up vector that is not parallel to the direction; light falling straight down
  // would break it with the usual one.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : kUp;
  const float back = r + 30.f;  // casters behind the sphere (tall shelves, walls) still count
  // Looks from the world's origin, so the matrix only turns and the texel grid stays fixed to the
  // world. The camera's position enters through the bounds of the projection below.
  Mat4 lightView = glm::lookAt(Vec3(0.f), dir, up);
  // Snap the centre to whole texels so shadows do not crawl while the camera moves.
  const float texel = 2.f * r / static_cast<float>(settings.shadowMapSize);
  Vec3 lc = Vec3(lightView * Vec4(center, 1.f));
  // With r = 40 and 2048 texels, a texel is about 0.039 units, and lc.x = 1 becomes 25 texels or
  // about 0.977. lc.z is not snapped, as it shifts only the depth range; a change in it still
  // alters the matrix and so redraws the map.
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  // The view looks along negative z, so distances are negated: the near plane lies `back` units
  // from the centre towards the light and the far plane r units beyond it.
  const Mat4 lightProj =
      glm::ortho(lc.x - r, lc.x + r, lc.y - r, lc.y + r, -lc.z - back, -lc.z + r);
  lightViewProj = lightProj * lightView;
  // Maps clip coordinates from -1..1 to the 0..1 of texture coordinates and depth: -1 becomes 0, 0
  // becomes 0.5, 1 stays 1.
  const Mat4 bias = glm::translate(Mat4(1.f), Vec3(0.5f)) * glm::scale(Mat4(1.f), Vec3(0.5f));
  shadowMatrix = bias * lightViewProj;
  // Used in CollectMeshes to choose casters, including those outside the camera's view.
  lightFrustum = Frustum::FromMatrix(lightViewProj);
  // One and a half texels in world units, so the offset follows the resolution: about 0.059 for a
  // texel of 0.039.
  shadowNormalOffset = texel * 1.5f;
}

// The steps depend on each other. Batches merge only neighbours, so the lists must be sorted
// first, and uploading rewrites the batches to point at instances, so it must follow the batching.
void Renderer::Impl::Collect(World& world) {
  CollectMeshes(world);
  SortLists();
  MakeAllBatches();
  UploadInstances();
  CollectPointLights(world);
}

// Makes one item for each thing that is in view or casts a shadow. The three lists hold indices
// rather than pointers, because `items` may move while it grows; one item can be in a view list
// and in `casters` at once.
void Renderer::Impl::CollectMeshes(World& world) {
  items.clear();
  opaque.clear();
  transparent.clear();
  casters.clear();
  for (MeshRenderer* r : MeshRenderer::Enabled()) {
    if (!r->visible || !r->mesh || r->mesh->indices.empty()) continue;
    GameObject* g = r->gameObject();
    if (g->world() != &world) continue;
    // Checked before the shift, which is undefined outside 0..31.
    if (g->layer() < 0 || g->layer() > 31 || !((cullMask >> g->layer()) & 1u)) continue;
    const Mat4 m = g->localToWorld();
    Vec3 c, e;
    WorldBox(r->mesh->bounds, m, c, e);
    const bool transparentMat = r->material.transparent;
    bool inView = frustum.Intersects(c, e);
    if (!inView) {
      // Counts what the camera does not see, even if it goes on to cast a shadow.
      ++stats.objectsCulled;
    } else if (rooms.active() && rooms.Hidden(c, e)) {
      inView = false;
      ++stats.objectsHidden;
    }
    // What walls hide from the camera may still cast a shadow the camera sees.
    const bool caster =
        shadowsOn && r->castShadows && !transparentMat && lightFrustum.Intersects(c, e);
    if (!inView && !caster) continue;

    const auto idx = static_cast<std::uint32_t>(items.size());
    items.push_back(MakeItem(world, *r, m, c, e));
    if (inView) {
      (transparentMat ? transparent : opaque).push_back(idx);
      ++stats.objectsDrawn;
      // Uses the mesh chosen by MakeItem, so a coarse copy counts with its smaller number.
      // Triangles drawn into the shadow map are not included.
      stats.triangles += items.back().mesh->indexCount / 3;
    }
    if (caster) casters.push_back(idx);
  }
}

Renderer::Impl::Item Renderer::Impl::MakeItem(World& world, const MeshRenderer& r, const Mat4& m,
                                              const Vec3& center, const Vec3& extents) {
  const Material& mat = r.material;
  Item it{};
  it.mesh = meshes.Get(r.mesh, frame);
  it.tex = TextureOf(world, mat);
  it.texST = Vec4(mat.textureScale, mat.textureOffset);
  it.doubleSided = mat.doubleSided;
  // Distance along the view direction, not to the camera's position; negative for casters behind
  // the camera.
  it.depth = glm::dot(center - camPos, camForward);
  const float radius = glm::length(extents);
  it.large = radius > kLargeRadius;
  // Small things far away are drawn from a coarser copy whose corners move less than a pixel.
  if (radius < kCoarseMaxRadius && lodDrawn) {
    // By distance rather than depth, so that turning the view keeps the choice (and the shadow
    // map); at the corners of a wide view a thing lies this much nearer in depth than away.
    constexpr float kCornerDepth = 0.65f;
    // A low estimate of the depth of the nearest part. With radius 0.2 at distance 40 it is 26 -
    // 0.2 = 25.8; at 935 pixels per unit that leaves about 36 pixels per world unit. A cell of
    // 0.012 then covers 0.43 pixels and passes, one of 0.03 covers 1.09 and does not, so level 1
    // is drawn.
    const float near = glm::length(center - camPos) * kCornerDepth - radius;
    // Close up the estimate can be zero or negative; the floor makes the pixel count huge instead,
    // which keeps the full mesh.
    const float pixels = pixelsPerUnit / std::max(near, 1e-3f);
    int level = 0;
    while (level < GpuMesh::kCoarseLevels &&
           MeshCache::kCoarseCell[static_cast<std::size_t>(level)] * pixels <= kCoarseMaxPixels)
      ++level;
    if (level > 0) it.mesh = meshes.Coarse(*it.mesh, level);
  }
  StoreMat4(it.inst.model, m);
  const Vec3 base = Linear(Vec3(mat.baseColor));
  const Vec3 em = Linear(mat.emission);
  // Opaque materials get alpha 1 whatever their base colour says.
  const float a = mat.transparent ? mat.baseColor.a : 1.f;
  // The two flags add up in one float: an unlit thing that also receives no shadows gets 3.
  const float flags = (mat.unlit ? 1.f : 0.f) + (r.receiveShadows ? 0.f : 2.f);
  const float col[4] = {base.r, base.g, base.b, a}, emi[4] = {em.r, em.g, em.b, flags};
  std::memcpy(it.inst.color, col, sizeof col);
  std::memcpy(it.inst.emission, emi, sizeof emi);
  return it;
}

// Compares just what needs a state change between draws. Matrix, colour, emission and flags travel
// with each instance, so they may differ within a batch.
bool Renderer::Impl::SameBatch(const Item& x, const Item& y) {
  return x.mesh == y.mesh && x.tex == y.tex && x.doubleSided == y.doubleSided && x.texST == y.texST;
}

void Renderer::Impl::SortLists() {
  // Opaque items by mesh and material state, so that equal ones lie side by side.
  std::sort(opaque.begin(), opaque.end(), [&](std::uint32_t a, std::uint32_t b) {
    // The keys are the fields that SameBatch compares, so the two must be changed together;
    // otherwise equal items would be scattered and drawn in more calls.
    const Item &x = items[a], &y = items[b];
    if (x.mesh->id != y.mesh->id) return x.mesh->id < y.mesh->id;
    if (x.tex != y.tex) return x.tex < y.tex;
    if (x.doubleSided != y.doubleSided) return y.doubleSided;
    return std::tie(x.texST.x, x.texST.y, x.texST.z, x.texST.w) <
           std::tie(y.texST.x, y.texST.y, y.texST.z, y.texST.w);
  });
  std::sort(transparent.begin(), transparent.end(), [&](std::uint32_t a, std::uint32_t b) {
    // Blending depends on this order, which is why MakeAllBatches does not merge this list.
    return items[a].depth > items[b].depth;  // far to near
  });
  std::sort(casters.begin(), casters.end(), [&](std::uint32_t a, std::uint32_t b) {
    // Only the mesh matters here, since the depth pass uses no texture or other material state.
    return items[a].mesh->id < items[b].mesh->id;
  });
  stats.shadowCasters = static_cast<int>(casters.size());
}

// Turns each run of matching neighbours in `order` into one batch, holding a sample item, the
// start and length of the run and its smallest depth. Meshes A, A, B, A give runs of 2, 1 and 1
// when merging, and four single batches otherwise. `depthOnly` compares the mesh alone.
void Renderer::Impl::MakeBatches(const std::vector<std::uint32_t>& order, std::vector<Batch>& out,
                                 bool merge, bool depthOnly) {
  out.clear();
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i + 1;
    float nearest = items[order[i]].depth;
    if (merge)
      while (j < order.size() && (depthOnly ? items[order[j]].mesh == items[order[i]].mesh
                                            : SameBatch(items[order[i]], items[order[j]]))) {
        nearest = std::min(nearest, items[order[j]].depth);
        ++j;
      }
    out.push_back(
        {order[i], static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j - i), nearest});
    i = j;
  }
}

// Sorting the opaque batches after they are made is allowed because each carries its own start and
// count into the list.
void Renderer::Impl::MakeAllBatches() {
  // Batches of equal mesh and material state; opaque ones near to far, so that the depth test
  // spares the shading of what is hidden behind them.
  MakeBatches(opaque, opaqueBatches, true, false);
  // Floors and walls hide little and are hidden much, so they come after everything else.
  std::sort(opaqueBatches.begin(), opaqueBatches.end(), [&](const Batch& a, const Batch& b) {
    // Whether a batch is large is judged by its first item, though scaled instances of one mesh
    // may differ.
    const bool la = items[a.item].large, lb = items[b.item].large;
    // When just one of them is large, the other comes first.
    return la != lb ? lb : a.depth < b.depth;
  });
  MakeBatches(transparent, transparentBatches, false, false);
  MakeBatches(casters, casterBatches, true, true);
}

// Copies the instances in drawing order and changes each `first` from a place in `order` to a
// place in `instances`. It must therefore run only once per set of batches. If the opaque list
// gave 5 instances, the first transparent batch starts at 5.
void Renderer::Impl::EmitInstances(const std::vector<std::uint32_t>& order,
                                   std::vector<Batch>& batches) {
  for (Batch& b : batches) {
    const auto start = static_cast<std::uint32_t>(instances.size());
    for (std::uint32_t k = 0; k < b.count; ++k) instances.push_back(items[order[b.first + k]].inst);
    b.first = start;
  }
}

void Renderer::Impl::UploadInstances() {
  // One upload for every pass of the frame; batches point at their instances.
  instances.clear();
  EmitInstances(opaque, opaqueBatches);
  EmitInstances(transparent, transparentBatches);
  EmitInstances(casters, casterBatches);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // Grows with half as much to spare, so a slowly growing scene does not resize each frame: 100
  // instances make room for 256, 400 for 600. It does not shrink again.
  if (instances.size() > instanceCapacity)
    instanceCapacity = std::max<std::size_t>(instances.size() * 3 / 2, 256);
  // Orphaning lets the driver hand over fresh storage while last frame's draws finish.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(InstanceData)),
               nullptr, GL_STREAM_DRAW);
  if (!instances.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                    instances.data());
}

// The nearest point lights that can reach the view.
void Renderer::Impl::CollectPointLights(World& world) {
  // Emptied each frame also because DrawBatches pads the first two lists with fillers.
  pointPos.clear();
  pointColor.clear();
  pointCandidates.clear();
  for (const Light* l : Light::Enabled()) {
    if (l->type != LightType::Point || l->intensity <= 0.f || l->range <= 0.f) continue;
    const GameObject* g = l->gameObject();
    if (g->world() != &world) continue;
    const Vec3 p = g->position();
    if (!frustum.IntersectsSphere(p, l->range)) continue;
    // The squared distance orders the lights just as well and spares the square root.
    pointCandidates.push_back({glm::dot(p - camPos, p - camPos), l});
  }
  const std::size_t n = std::min<std::size_t>(pointCandidates.size(), shaders::kMaxPointLights);
  // Puts only the n nearest in order at the front, which is cheaper than sorting them all.
  std::partial_sort(
      pointCandidates.begin(), pointCandidates.begin() + static_cast<std::ptrdiff_t>(n),
      pointCandidates.end(),
      [](const PointCandidate& a, const PointCandidate& b) { return a.dist2 < b.dist2; });
  for (std::size_t i = 0; i < n; ++i) {
    const Light* l = pointCandidates[i].light;
    // The fourth component is one over the squared range: a range of 4 gives 0.0625.
    pointPos.push_back(Vec4(l->gameObject()->position(), 1.f / (l->range * l->range)));
    pointColor.push_back(Linear(l->color) * (l->intensity * settings.exposure));
  }
  stats.pointLights = static_cast<int>(n);
}

// Draws the casters as the sun sees them, or keeps the map when nothing it depends on has changed.
// It reads `instances` through the batches, so Collect must have finished.
void Renderer::Impl::ShadowPass() {
  if (!EnsureShadowMap(settings.shadowMapSize)) {
    shadowsOn = false;
    return;
  }
  stats.shadows = true;
  // The same light and the same casters where they were: last frame's map still holds.
  casterKey.clear();
  // The key is the light's matrix, the map size, and for each batch the mesh id followed by 16
  // matrix floats per instance. Anything new that affects the depth picture must be added here, or
  // the old map would be kept.
  casterKey.insert(casterKey.end(), &lightViewProj[0][0], &lightViewProj[0][0] + 16);
  casterKey.push_back(static_cast<float>(shadowSize));
  for (const Batch& b : casterBatches) {
    casterKey.push_back(static_cast<float>(items[b.item].mesh->id));
    for (std::uint32_t k = 0; k < b.count; ++k)
      casterKey.insert(casterKey.end(), instances[b.first + k].model,
                       instances[b.first + k].model + 16);
  }
  if (shadowMapValid && casterKey == lastCasterKey) {
    stats.shadowMapReused = true;
    return;
  }
  // Swapping hands the old key's memory to casterKey for the next frame.
  lastCasterKey.swap(casterKey);
  shadowMapValid = true;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  // Depth writing must be on before the clear, as glClear obeys the mask.
  glDepthMask(GL_TRUE);
  glClearDepthf(1.f);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // thin, open pieces (planes, leaves of a sign) cast too
  // Pushes the stored depths slightly away from the light, so that lit surfaces do not shadow
  // themselves through rounding.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  depth.Use();
  glUniformMatrix4fv(uDepth.viewProj, 1, GL_FALSE, &lightViewProj[0][0]);
  for (const Batch& b : casterBatches) {
    const GpuMesh* m = items[b.item].mesh;
    glBindVertexArray(m->vao);
    // Attribute pointers are stored in the bound vertex array, so this follows the bind. It is
    // repeated per batch because GL ES 3.0 draws have no parameter for a first instance.
    BindInstanceAttributes(instanceVbo, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, m->indexType, nullptr,
                            static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
  }
  // Left on, it would shift the depths of the passes that follow.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Uniform values belong to a program, so DrawBatches calls this once for each variant it uses.
// `slots` is the variant's number of lights, and the point light lists must hold at least that
// many.
void Renderer::Impl::SetLitUniforms(LitVariant& v, int slots) {
  v.program->Use();
  glUniformMatrix4fv(v.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniformMatrix4fv(v.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
  glUniform1f(v.normalOffset, shadowNormalOffset);
  // Texture unit 0 is for the material and 1 for the shadow map, matching the binds in
  // DrawBatches.
  glUniform1i(v.tex, 0);
  glUniform1i(v.shadowMap, 1);
  const float texel = shadowSize > 0 ? 1.f / static_cast<float>(shadowSize) : 0.f;
  glUniform2f(v.shadowTexel, texel, texel);
  glUniform1f(v.shadowStrength, sun ? std::clamp(sun->shadowStrength, 0.f, 1.f) : 0.f);
  const float k = settings.exposure;
  // The light's direction points away from it and the shader is given the opposite. Without a sun,
  // straight up serves as a harmless direction, since its colour is then black.
  const Vec3 toSun = sun ? -glm::normalize(sun->direction()) : kUp;
  const Vec3 sunCol = sun ? Linear(sun->color) * (sun->intensity * k) : Vec3(0.f);
  glUniform3fv(v.sunDir, 1, &toSun[0]);
  glUniform3fv(v.sunColor, 1, &sunCol[0]);
  Vec3 aSky, aEq, aGnd;
  if (const SkySettings* s = skyNow) {
    aSky = s->ambientSky;
    aEq = s->ambientEquator;
    aGnd = s->ambientGround;
  } else {
    // Without sky settings the ambient colours of the day sky are used, so things are not left
    // black.
    SkySettings::AmbientOf(SkyMaterial::Day(), aSky, aEq, aGnd);
  }
  aSky *= k;
  aEq *= k;
  aGnd *= k;
  glUniform3fv(v.ambSky, 1, &aSky[0]);
  glUniform3fv(v.ambEquator, 1, &aEq[0]);
  glUniform3fv(v.ambGround, 1, &aGnd[0]);
  // With no slots the lists may be empty, and taking the address of their first element would be
  // undefined.
  if (slots > 0) {
    glUniform4fv(v.pointPos, slots, &pointPos[0][0]);
    glUniform3fv(v.pointColor, slots, &pointColor[0][0]);
  }
}

// Draws one list in the order given, changing GL state only where a batch differs from the one
// before. It ends with depth writing on and blending and culling off, which the passes after it
// build on.
void Renderer::Impl::DrawBatches(const std::vector<Batch>& batches, bool blend) {
  if (batches.empty()) return;
  const int mode = !shadowsOn ? 0 : sun->shadows == LightShadows::Soft ? 2 : 1;
  // Takes the smallest step that holds the lights. CollectPointLights caps them at
  // kMaxPointLights, so the table needs a step at least that large for the search to stop.
  int step = 0;
  while (shaders::kPointLightSteps[step] < static_cast<int>(pointPos.size())) ++step;
  // Unused slots of the variant get lights that reach nothing.
  const int slots = shaders::kPointLightSteps[step];
  while (static_cast<int>(pointPos.size()) < slots) {
    // Black, a million units below the world, with a range of 1. The second call in a frame finds
    // the list already padded and so picks the same step.
    pointPos.push_back(Vec4(0.f, -1e6f, 0.f, 1.f));
    pointColor.push_back(Vec3(0.f));
  }
  LitVariant* variants[2] = {Lit(false, mode, step), Lit(true, mode, step)};
  bool ready[2] = {false, false};
  const GLuint white = textures.white();

  // The shadow map goes to unit 1 first, then unit 0 is made active again so that the binds in the
  // loop reach the material's unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTex : 0);
  glActiveTexture(GL_TEXTURE0);
  if (blend) {
    glEnable(GL_BLEND);
    // Alpha has factors of its own, so a target that is opaque stays so: with source alpha a and 1
    // underneath, a + 1 * (1 - a) is 1 again.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent things are still tested against opaque ones but must not hide each other.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glCullFace(GL_BACK);
  // Starting values that match no real state, so the first batch sets its own.
  GLuint boundTex = ~0u;
  int cull = -1, current = -1;
  Vec4 st(-1.f);
  for (const Batch& b : batches) {
    const Item& a = items[b.item];
    // The white texel would not change the colour, so such items take the variant without a
    // texture lookup.
    const int textured = a.tex != white ? 1 : 0;
    LitVariant* v = variants[textured];
    // This variant did not build; Lit has already reported it.
    if (!v) continue;
    if (textured != current) {
      if (!ready[textured]) {
        SetLitUniforms(*v, slots);
        ready[textured] = true;
      } else {
        v->program->Use();
      }
      current = textured;
      // The texture scale and offset are stored per program, so the remembered value no longer
      // holds after a switch.
      st = Vec4(-1.f);
    }
    if (textured && a.tex != boundTex) {
      glBindTexture(GL_TEXTURE_2D, a.tex);
      boundTex = a.tex;
    }
    if (cull != (a.doubleSided ? 0 : 1)) {
      cull = a.doubleSided ? 0 : 1;
      if (cull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
    }
    if (textured && a.texST != st) {
      st = a.texST;
      glUniform4fv(v->texST, 1, &st[0]);
    }
    glBindVertexArray(a.mesh->vao);
    BindInstanceAttributes(instanceVbo, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, a.mesh->indexCount, a.mesh->indexType, nullptr,
                            static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

// Draws the dome and then, if it has a size, the sun's square with the same program; the uSun
// uniform tells the two apart.
void Renderer::Impl::DrawSky() {
  const SkySettings* s = skyNow;
  if (!s) return;
  // Drawn after the opaque meshes at the far plane, so only uncovered pixels pay for it.
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  sky.Use();
  // Keeps only the rotation of the view, so the dome stays centred on the camera and cannot be
  // approached.
  const Mat4 rotOnly = proj * Mat4(glm::mat3(view));
  glUniformMatrix4fv(uSky.viewProj, 1, GL_FALSE, &rotOnly[0][0]);
  glUniform3fv(uSky.top, 1, &s->sky.top[0]);
  glUniform3fv(uSky.horizon, 1, &s->sky.horizon[0]);
  glUniform3fv(uSky.ground, 1, &s->sky.ground[0]);
  glUniform3fv(uSky.sunColor, 1, &s->sky.sunColor[0]);
  const Vec3 toSun = -s->sunDirection();
  glUniform3fv(uSky.toSun, 1, &toSun[0]);
  // The size is an angle in degrees, handed over as a cosine: 2 degrees give about 0.9994. The
  // lower limit matters for the dome, which is drawn even when the size is 0.
  const float sunCos = std::cos(glm::radians(std::clamp(s->sky.sunSize, 0.01f, 20.f)));
  glUniform1f(uSky.sunCos, sunCos);
  glUniform1i(uSky.sun, 0);
  glBindVertexArray(skyVao);
  glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_SHORT, nullptr);
  ++stats.drawCalls;
  if (s->sky.sunSize > 0.f) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(uSky.sun, 1);
    glBindVertexArray(sunVao);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    ++stats.drawCalls;
    glDisable(GL_BLEND);
  }
  // Turned back on for later passes and for the depth clear of the next frame.
  glDepthMask(GL_TRUE);
}

}  // namespace eng
