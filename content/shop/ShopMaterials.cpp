/*
 * Turns each look into a material and a lazily painted picture, and gathers many small meshes into
 * few drawn objects. RegisterTextures files a painting function under each textured look's path,
 * and MakeMaterial only writes that same path into the material, so the two meet through the
 * registry. A Batch joins pieces before they become an object, while MergeStaticParts joins
 * renderers that already stand in the scene, so it has to run after those parts are built and
 * placed.
 */
#include "content/shop/ShopMaterials.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Textures.h"

namespace content::shop {

namespace {

using eng::Vec2;
using eng::Vec4;
namespace tex = eng::Textures;

// Painted plaster: broad, soft clouding as before, and a fine grain that only shows up close.
// From across the room the mipmaps average the grain away; pressed against a wall, the grain
// is what tells a surface from an empty screen.
eng::Picture Plaster() {
  constexpr int kSize = 256;
  constexpr float kBase = 0.97f;
  eng::Picture out = tex::Noise(kSize, {kBase, kBase, kBase, 1.f}, 0.035f, 6, 11);
  const eng::Picture medium = tex::Noise(kSize, {0.5f, 0.5f, 0.5f, 1.f}, 0.5f, 24, 5);
  const eng::Picture fine = tex::Noise(kSize, {0.5f, 0.5f, 0.5f, 1.f}, 0.5f, 96, 23);
  // The grain is light and shade, not colour: the three channels of a noise picture averaged.
  auto grey = [](const eng::Picture& p, int x, int y) {
    const std::uint8_t* c = p.at(x, y);
    // The mean of three bytes scaled to 0..1, shifted to run from -0.5 to 0.5, so the grain
    // darkens as much as it lightens.
    return (static_cast<float>(c[0]) + c[1] + c[2]) / (3.f * 255.f) - 0.5f;
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // The factor stays within 0.93 and 1.07: at most 0.025 either way from the medium layer and
      // 0.045 from the fine one.
      const float shade = 1.f + 0.05f * grey(medium, x, y) + 0.09f * grey(fine, x, y);
      std::uint8_t* c = out.at(x, y);
      // The clamp matters because the base is already bright: a byte of 247 times 1.07 is about
      // 264, which would wrap when cast to eight bits. Alpha is left alone.
      for (int i = 0; i < 3; ++i)
        c[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i] * shade, 0.f, 255.f)));
    }
  return out;
}

// Where each look's picture is found: painted the first time a renderer asks, so a run that
// draws nothing (headless) never paints them.
const char* TexturePath(Look look) {
  switch (look) {
    case Look::Paint:
      return "Textures/Shop/Paint";
    case Look::Wood:
      return "Textures/Shop/Wood";
    case Look::Floor:
      return "Textures/Shop/Floor";
    case Look::Ceiling:
      return "Textures/Shop/Ceiling";
    case Look::Paving:
      return "Textures/Shop/Paving";
    case Look::Asphalt:
      return "Textures/Shop/Asphalt";
    case Look::Awning:
      return "Textures/Shop/Awning";
    default:
      // Glass, Glow and Plain have no picture; MakeMaterial takes the null to mean an untextured
      // material.
      return nullptr;
  }
}

eng::Picture Paint(Look look) {
  switch (look) {
    case Look::Paint:
      return Plaster();
    case Look::Wood:
      return tex::Wood(256, {0.88f, 0.72f, 0.52f, 1.f}, {0.74f, 0.56f, 0.37f, 1.f}, 4, 5);
    case Look::Floor:
      return tex::Wood(256, {0.90f, 0.76f, 0.56f, 1.f}, {0.79f, 0.62f, 0.43f, 1.f}, 6, 3);
    case Look::Ceiling:
      return tex::Tiles(128, {0.98f, 0.97f, 0.95f, 1.f}, {0.86f, 0.85f, 0.82f, 1.f}, 2, 2, 7);
    case Look::Paving:
      return tex::Tiles(128, {0.86f, 0.83f, 0.78f, 1.f}, {0.70f, 0.67f, 0.62f, 1.f}, 2, 3, 9);
    case Look::Asphalt:
      return tex::Noise(128, {0.42f, 0.42f, 0.44f, 1.f}, 0.06f, 16, 4);
    case Look::Awning:
      return tex::Stripes(128, {0.93f, 0.45f, 0.34f, 1.f}, {0.99f, 0.94f, 0.84f, 1.f}, 2, true);
    default:
      return {};
  }
}

}  // namespace

// The list must hold exactly the looks that have a path in TexturePath: one left out would leave
// its materials naming an asset that was not registered here. The HasAsset check makes a repeated
// call harmless. The lambda copies the look because it runs long after the loop has ended.
void RegisterTextures(eng::Registry& registry) {
  for (Look look : {Look::Paint, Look::Wood, Look::Floor, Look::Ceiling, Look::Paving,
                    Look::Asphalt, Look::Awning})
    if (!registry.HasAsset(TexturePath(look)))
      registry.AddLazyAsset<eng::Picture>(
          TexturePath(look), [look] { return std::make_shared<eng::Picture>(Paint(look)); });
}

eng::Material MakeMaterial(Look look) {
  eng::Material m;
  if (const char* path = TexturePath(look)) m.texture = path;
  switch (look) {
    case Look::Paint:
      m.textureScale = Vec2(0.5f);
      break;
    case Look::Wood:
      m.textureScale = Vec2(0.6f);
      break;
    case Look::Floor:
      m.textureScale = Vec2(0.35f);
      break;
    case Look::Ceiling:  // 1 x 1 tiles
    case Look::Paving:
      m.textureScale = Vec2(0.5f);
      break;
    case Look::Asphalt:
      m.textureScale = Vec2(0.25f);
      break;
    case Look::Awning:
      m.textureScale = Vec2(0.8f, 1.f);
      break;
    case Look::Glass:
      // The low alpha lets the street show through; the transparent flag also makes
      // MergeStaticParts pass glass by.
      m.baseColor = {0.78f, 0.90f, 0.96f, 0.22f};
      m.transparent = true;
      m.doubleSided = true;
      break;
    case Look::Glow:
      // Diffusers and lamp globes read as lit whatever the sun does.
      m.unlit = true;
      break;
    case Look::Plain:
      break;
  }
  return m;
}

void Batch::Box(const eng::Vec3& center, const eng::Vec3& size, const eng::Vec4& tint,
                const eng::Quat& rot) {
  mesh_.Append(eng::MeshKit::Box(size), eng::MeshKit::TRS(center, rot), tint);
}

void Batch::Add(const eng::Mesh& mesh, const eng::Mat4& m, const eng::Vec4& tint) {
  mesh_.Append(mesh, m, tint);
}

eng::GameObject* Batch::Emit(eng::World& world, eng::GameObject* parent, std::string name,
                             const eng::Material& material, bool castShadows) {
  if (empty()) return nullptr;
  eng::GameObject* g = world.CreateObject(std::move(name), parent);
  auto* r = g->AddComponent<eng::MeshRenderer>(std::make_shared<const eng::Mesh>(std::move(mesh_)),
                                               material);
  r->castShadows = castShadows;
  // A moved-from mesh has no promised contents, so a fresh one is assigned; the batch is then
  // empty and can be filled again.
  mesh_ = {};
  return g;
}

namespace {

// Decides whether two parts may share one draw. A new material field that affects drawing belongs
// here too, or merged parts would silently take the value of the first part in their group.
bool SameLook(const eng::Material& a, const eng::Material& b) {
  return a.baseColor == b.baseColor && a.texture == b.texture && a.picture == b.picture &&
         a.textureScale == b.textureScale && a.textureOffset == b.textureOffset &&
         a.emission == b.emission && a.unlit == b.unlit && a.transparent == b.transparent &&
         a.doubleSided == b.doubleSided;
}

// Walks depth first, counting the start object itself and searching on below a match, so nested
// objects of the same name are all found.
void Named(eng::GameObject* g, std::string_view name, std::vector<eng::GameObject*>& out) {
  if (g->name() == name) out.push_back(g);
  for (std::size_t i = 0; i < g->childCount(); ++i) Named(g->child(i), name, out);
}

}  // namespace

int MergeStaticParts(eng::World& world, eng::GameObject* root, std::span<const char* const> names,
                     const eng::Bounds& building) {
  struct Group {
    int place;  // 0 inside, 1 through the walls, 2 outside
    eng::Material material;
    bool casts, receives;
    eng::Mesh mesh;
  };
  std::vector<Group> groups;
  std::vector<eng::GameObject*> parts;
  for (const char* name : names) Named(root, name, parts);
  // The merged objects sit at the root's origin, so vertices go from part space to world and then
  // into root space.
  const eng::Mat4 toRoot = glm::inverse(root->localToWorld());
  for (eng::GameObject* g : parts) {
    auto* r = g->GetComponent<eng::MeshRenderer>();
    // A part collected twice, through a repeated name, is dropped here the second time, since its
    // mesh is already gone.
    if (!r || !r->enabled() || !r->visible || !r->mesh || r->material.transparent) continue;
    const eng::Mat4 m = g->localToWorld();
    const eng::Bounds b = r->mesh->bounds.Transformed(m);
    const bool within = building.Contains(b.min, 0.f) && building.Contains(b.max, 0.f);
    // Being clear on one axis is enough. If the building spans x 0 to 10, a part from 11 to 12 is
    // outside (2), one from 9 to 11 goes through the wall (1), and one that only touches the
    // boundary from outside also counts as 1.
    const bool apart = glm::any(glm::lessThan(b.max, building.min)) ||
                       glm::any(glm::greaterThan(b.min, building.max));
    const int place = within ? 0 : apart ? 2 : 1;
    Group* into = nullptr;
    for (Group& k : groups)
      if (k.place == place && k.casts == r->castShadows && k.receives == r->receiveShadows &&
          SameLook(k.material, r->material))
        into = &k;
    if (!into) {
      groups.push_back({place, r->material, r->castShadows, r->receiveShadows, {}});
      // Taken after the push, which may move the whole vector; the pointer is not kept beyond this
      // part.
      into = &groups.back();
    }
    into->mesh.Append(*r->mesh, toRoot * m);
    // Only after the append has read it; this drops the renderer's own share, and other holders of
    // the mesh keep theirs.
    r->mesh.reset();
    r->SetEnabled(false);
  }
  int n = 0;
  for (Group& k : groups) {
    // Must come before the move below, after which the mesh is const.
    k.mesh.RecalculateBounds();
    eng::GameObject* g = world.CreateObject("StaticMesh" + std::to_string(n++), root);
    auto* r = g->AddComponent<eng::MeshRenderer>(
        std::make_shared<const eng::Mesh>(std::move(k.mesh)), k.material);
    r->castShadows = k.casts;
    r->receiveShadows = k.receives;
  }
  return n;
}

}  // namespace content::shop
