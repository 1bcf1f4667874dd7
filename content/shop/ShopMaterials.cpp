#include "content/shop/ShopMaterials.h"

#include "engine/core/World.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Textures.h"

namespace content::shop {

namespace {

using eng::Vec2;
using eng::Vec4;
namespace tex = eng::Textures;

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
      return nullptr;
  }
}

eng::Picture Paint(Look look) {
  switch (look) {
    case Look::Paint:
      return tex::Noise(128, {0.97f, 0.97f, 0.97f, 1.f}, 0.035f, 6, 11);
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
  mesh_ = {};
  return g;
}

}  // namespace content::shop
