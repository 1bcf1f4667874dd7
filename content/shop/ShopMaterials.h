#pragma once
// The shop's palette, its procedural pictures and a helper that merges many pieces of one
// material into one mesh, so the static shop costs few draw objects.
#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"

namespace eng {
class Registry;
class World;
class GameObject;
}  // namespace eng

namespace content::shop {

// Colours (sRGB). Warm and bright: cream walls, oak, terracotta front, coral awning.
namespace colors {
inline constexpr eng::Vec4 kCream{0.96f, 0.91f, 0.82f, 1.f};
inline constexpr eng::Vec4 kSage{0.64f, 0.76f, 0.62f, 1.f};
inline constexpr eng::Vec4 kWalnut{0.47f, 0.32f, 0.22f, 1.f};
inline constexpr eng::Vec4 kOak{0.84f, 0.66f, 0.45f, 1.f};
inline constexpr eng::Vec4 kOakDark{0.72f, 0.53f, 0.34f, 1.f};
inline constexpr eng::Vec4 kCeiling{0.97f, 0.96f, 0.93f, 1.f};
inline constexpr eng::Vec4 kTerracotta{0.80f, 0.43f, 0.31f, 1.f};
inline constexpr eng::Vec4 kFrame{0.98f, 0.96f, 0.91f, 1.f};
inline constexpr eng::Vec4 kCoral{0.93f, 0.45f, 0.34f, 1.f};
inline constexpr eng::Vec4 kMustard{0.95f, 0.72f, 0.30f, 1.f};
inline constexpr eng::Vec4 kNavy{0.17f, 0.24f, 0.33f, 1.f};
inline constexpr eng::Vec4 kGold{1.f, 0.84f, 0.42f, 1.f};
inline constexpr eng::Vec4 kCharcoal{0.22f, 0.24f, 0.26f, 1.f};
inline constexpr eng::Vec4 kSteel{0.70f, 0.72f, 0.74f, 1.f};
inline constexpr eng::Vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr eng::Vec4 kPaving{0.83f, 0.80f, 0.75f, 1.f};
inline constexpr eng::Vec4 kKerbStone{0.72f, 0.70f, 0.67f, 1.f};
inline constexpr eng::Vec4 kAsphalt{0.38f, 0.38f, 0.40f, 1.f};
inline constexpr eng::Vec4 kMarking{0.97f, 0.96f, 0.91f, 1.f};
inline constexpr eng::Vec4 kLeaf{0.47f, 0.70f, 0.35f, 1.f};
inline constexpr eng::Vec4 kLeafDark{0.36f, 0.58f, 0.30f, 1.f};
inline constexpr eng::Vec4 kBark{0.50f, 0.36f, 0.25f, 1.f};
inline constexpr eng::Vec4 kGrass{0.56f, 0.74f, 0.40f, 1.f};
inline constexpr eng::Vec4 kZone{0.80f, 0.66f, 0.50f, 1.f};
inline constexpr eng::Vec4 kZoneEdge{0.96f, 0.93f, 0.86f, 1.f};
}  // namespace colors

// Shared pictures, one of each per registry, painted when first drawn.
enum class Look { Paint, Wood, Floor, Ceiling, Paving, Asphalt, Awning, Glass, Glow, Plain };

// Puts the looks' pictures in the registry (once; the shop's builder does it).
void RegisterTextures(eng::Registry& registry);

// A material of the shop's set; colours come from the meshes' vertex tints where the look is
// shared (Paint, Plain, Glow), from the material otherwise.
eng::Material MakeMaterial(Look look);

// Collects pieces of one material and puts them on one object as one mesh.
class Batch {
 public:
  // A box given by its centre and size.
  void Box(const eng::Vec3& center, const eng::Vec3& size, const eng::Vec4& tint,
           const eng::Quat& rot = eng::Identity());
  // Any mesh, placed by `m`.
  void Add(const eng::Mesh& mesh, const eng::Mat4& m, const eng::Vec4& tint = eng::Vec4(1.f));
  bool empty() const { return mesh_.positions.empty(); }
  const eng::Mesh& mesh() const { return mesh_; }
  // A new child of `parent` at its origin carrying the merged mesh; null when empty.
  eng::GameObject* Emit(eng::World& world, eng::GameObject* parent, std::string name,
                        const eng::Material& material, bool castShadows = true);

 private:
  eng::Mesh mesh_;
};

// Puts the meshes of the parts named `names` (every object of that name under `root`) into one
// mesh per material, shadow settings and place (wholly inside `building`, wholly outside it,
// or through its walls, so that the walls still hide what lies beyond them). The merged meshes
// hang under `root` as "StaticMesh<n>"; the parts keep their objects, names and colliders and
// lose only their drawing. For pieces that never move, change or light up. Returns the number
// of merged meshes.
int MergeStaticParts(eng::World& world, eng::GameObject* root, std::span<const char* const> names,
                     const eng::Bounds& building);

}  // namespace content::shop
