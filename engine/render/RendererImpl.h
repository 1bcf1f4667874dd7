#pragma once
// The renderer's private state, shared by its source files.
#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Enclosure.h"
#include "engine/scene/MeshRenderer.h"

namespace eng {

class World;
class TextMesh;
class SkySettings;
class Light;
struct Life;

// Six planes of a view volume; a box is outside when it lies wholly behind one of them.
struct Frustum {
  std::array<Vec4, 6> planes{};
  static Frustum FromMatrix(const Mat4& viewProj);
  bool Intersects(const Vec3& center, const Vec3& extents) const;
  bool IntersectsSphere(const Vec3& c, float r) const;
};

struct QuadVertex {
  float pos[3];
  float uv[2];
  float color[4];
};

struct Renderer::Impl {
  bool Init(std::string* error);
  void Render(World& world, int width, int height);

  // Where this frame draws: a multisampled and/or smaller target, or the caller's framebuffer.
  struct FrameTargets {
    int w = 0, h = 0;  // the size drawn at
    bool msaa = false, small = false;
    GLuint drawFbo = 0;
  };
  FrameTargets ChooseTargets(int width, int height, GLint callerFbo);
  void ResolveInto(const FrameTargets& t, GLint callerFbo, int width, int height);
  void RestorePlainState(GLint callerFbo, int width, int height);
  void SweepCaches();

  // Passes.
  void PrepareView(World& world, const Camera& cam, int width, int height);
  void ClearTarget(const FrameTargets& t, const Camera* cam, bool drawSky);
  void DrawScene(World& world, bool drawSky, int width, int height);
  void SetupSun(World& world, const Camera& cam);
  void ShadowPass();
  struct Batch {
    std::uint32_t item;   // the first item, whose mesh and material state the batch uses
    std::uint32_t first;  // instance index
    std::uint32_t count;
    float depth;
  };
  void DrawBatches(const std::vector<Batch>& batches, bool transparent);
  void MakeSkyDome();
  void DrawSky();
  void DrawTextsAndSprites(World& world);
  void DrawOutlines(World& world, int width, int height);
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0, samples = 0;
    GLenum format = 0;
  };
  bool EnsureTarget(Target& t, int width, int height, int samples, GLenum format, bool depth);
  void FreeTarget(Target& t);
  GLenum CallerFormat(GLint callerFbo);
  bool EnsureShadowMap(int size);
  bool EnsureFont();
  GLuint TextureOf(World& world, const Material& m);
  GLuint TextureOf(World& world, const std::string& path, const std::shared_ptr<const Picture>& p);
  void UploadQuads();
  void DebugCheck(const char* where);  // with ST_GL_DEBUG set: reports GL errors by pass

  RenderSettings settings;
  RenderStats stats;
  std::uint64_t frame = 0;
  bool debugGl = false;
  std::uint64_t statsEvery = 0;  // ST_RENDER_STATS=<frames>: prints the stats that often
  void PrintStats() const;
  bool softwareGl = false;  // llvmpipe and the like: no trilinear filtering there

  // Lit programs by shadow mode (none, hard, soft) and point-light step: fixed loops and no
  // branches on settings, which software rasterizers run much faster.
  struct LitVariant {
    std::unique_ptr<gl::Program> program;
    bool tried = false;
    GLint viewProj, shadowMatrix, texST, normalOffset, tex, shadowMap, shadowTexel, shadowStrength,
        sunDir, sunColor, ambSky, ambEquator, ambGround, pointPos, pointColor;
  };
  LitVariant litVariants[2][3][4];
  LitVariant* Lit(bool textured, int shadowMode, int lightStep, std::string* error = nullptr);
  void SetLitUniforms(LitVariant& v, int lightSlots);

  gl::Program depth, sky, outline, quad;
  struct {
    GLint viewProj;
  } uDepth{};
  struct {
    GLint viewProj, top, horizon, ground, sunColor, toSun, sunCos, sun;
  } uSky{};
  GLuint skyVao = 0, skyVbo = 0, skyIbo = 0, sunVao = 0, sunVbo = 0;
  GLsizei skyIndexCount = 0;
  struct {
    GLint model, normalMat, viewProj, viewport, width, color;
  } uOutline{};
  struct {
    GLint viewProj, tex, distanceField;
  } uQuad{};

  MeshCache meshes;
  TextureCache textures;
  GLuint instanceVbo = 0;
  std::size_t instanceCapacity = 0;
  GLuint quadVao = 0, quadVbo = 0;
  std::size_t quadCapacity = 0;
  GLuint emptyVao = 0;

  // Multisampled and smaller targets, resolved and stretched into the caller's framebuffer.
  Target msaaTarget, smallTarget;
  bool resolveChecked = false;
  GLint maxSamples = 0;

  GLuint shadowFbo = 0, shadowTex = 0;
  int shadowSize = 0;
  bool shadowMapValid = false;
  std::vector<float> casterKey, lastCasterKey;  // light and caster transforms of the map

  FontAtlas font;
  GLuint fontTex = 0;
  bool fontTried = false, fontOk = false;

  // This frame's view.
  Mat4 view{1.f}, proj{1.f}, viewProj{1.f};
  Vec3 camPos{0.f}, camForward{kForward}, camRight{kRight}, camUp{kUp};
  Frustum frustum;
  RoomVisibility rooms;       // what the shop's walls hide from this view
  float pixelsPerUnit = 0.f;  // on the screen, for a unit across the view at depth 1
  bool lodDrawn = true;       // ST_RENDER_FULL set: always the full meshes (for comparing)
  std::uint32_t cullMask = 0;

  const SkySettings* skyNow = nullptr;

  // This frame's sun.
  const Light* sun = nullptr;
  bool shadowsOn = false;
  Mat4 lightViewProj{1.f}, shadowMatrix{1.f};
  Frustum lightFrustum;
  float shadowNormalOffset = 0.f;

  struct Item {
    GpuMesh* mesh;
    GLuint tex;
    Vec4 texST;
    bool doubleSided;
    bool large;
    float depth;
    InstanceData inst;
  };
  std::vector<Item> items;
  std::vector<std::uint32_t> opaque, transparent, casters;
  std::vector<Batch> opaqueBatches, transparentBatches, casterBatches;
  std::vector<InstanceData> instances;
  // What to draw this frame: meshes in view or casting into it, sorted into batches and
  // uploaded once, and the point lights.
  void Collect(World& world);
  void CollectMeshes(World& world);
  Item MakeItem(World& world, const MeshRenderer& r, const Mat4& model, const Vec3& center,
                const Vec3& extents);
  static bool SameBatch(const Item& x, const Item& y);
  void SortLists();
  void MakeBatches(const std::vector<std::uint32_t>& order, std::vector<Batch>& out, bool merge,
                   bool depthOnly);
  void MakeAllBatches();
  void EmitInstances(const std::vector<std::uint32_t>& order, std::vector<Batch>& batches);
  void UploadInstances();
  void CollectPointLights(World& world);

  std::vector<Vec4> pointPos;
  std::vector<Vec3> pointColor;
  struct PointCandidate {
    float dist2;
    const Light* light;
  };
  std::vector<PointCandidate> pointCandidates;

  struct TextEntry {
    std::weak_ptr<Life> life;
    std::string text;
    float fontSize = 0.f;
    float maxWidth = 0.f;
    TextAlignment align = TextAlignment::Center;
    std::vector<GlyphQuad> quads;
    Vec2 lo{0.f}, hi{0.f};
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<const TextMesh*, TextEntry> textCache;
  std::vector<QuadVertex> quadVerts;
  struct SpriteDraw {
    GLuint tex;
    std::uint32_t first;  // into quadVerts
  };
  std::vector<SpriteDraw> spriteDraws;
  std::vector<MeshRenderer*> outlineParts;
  std::vector<std::string> missingTextures;  // each reported once
};

}  // namespace eng
