#pragma once
// The meshes and textures of the people: a jointed low-poly body per build, the garments that fit
// it, and the cloth and skin pictures, all made in code.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Picture.h"
#include "engine/scene/Mesh.h"

namespace content::people {

// A body's measurements, all in units, worked out from a few choices.
struct Build {
  float height = 1.75f;
  bool female = false;
  float girth = 1.f;  // 0.85 slim, 1 average, 1.2 broad
  float belly = 0.f;  // extra depth at the waist, units
  // Derived by Measure().
  float k = 1.f;            // height / 1.75
  float hipY = 0.9f;        // hip joints above the floor
  float waistUp = 0.1f;     // the spine's pivot above the hip joints
  float shoulderUp = 0.5f;  // shoulder joints above the spine's pivot
  float neckUp = 0.55f;     // the neck's base above the spine's pivot
  float shoulderX = 0.2f, hipX = 0.09f;
  float upperArm = 0.31f, foreArm = 0.27f, hand = 0.18f;
  float thigh = 0.42f, shin = 0.41f, ankle = 0.07f;
  float armR = 0.045f, legR = 0.075f;
  float waistW = 0.14f, chestW = 0.17f, hipW = 0.17f, depth = 0.1f;
  float headR = 0.1f;
};
Build Measure(Build b);

// One ring of a loft: across Y at height y, half-widths rx (across X) and rz (across Z), its
// centre moved cz along Z.
struct Section {
  float y, rx, rz, cz = 0.f;
};

// The segments of a body (each in its joint's frame; limbs hang down -Y, the body faces -Z).
struct BodyMeshes {
  std::shared_ptr<const eng::Mesh> pelvis, torso, head, face, upperArm, foreArm, handL, handR,
      thigh, shin;
};
BodyMeshes MakeBody(const Build& b);

enum class Segment { Pelvis, Torso, UpperArm, ForeArm, Thigh, Shin };
// The skin's sections of a segment, bottom to top.
std::vector<Section> SkinSections(const Build& b, Segment s);
// A loft through `sections` (bottom to top) with `sides` flat faces; texture coordinates one
// per unit around and up.
eng::Mesh Loft(const std::vector<Section>& sections, int sides, bool capBottom, bool capTop);
// The part of a segment's skin between yMin and yMax, grown by `pad`: a garment's piece.
std::vector<Section> Cover(const std::vector<Section>& skin, float yMin, float yMax, float pad);

enum class Hair { Short, Crop, Fringe, Long, Bob, Bun, Ponytail, Cap };
std::shared_ptr<const eng::Mesh> HairMesh(const Build& b, Hair h);
enum class Shoe { Shoe, Sneaker, Boot };
std::shared_ptr<const eng::Mesh> ShoeMesh(const Build& b, Shoe s);
std::shared_ptr<const eng::Mesh> BootShaftMesh(const Build& b);
std::shared_ptr<const eng::Mesh> SkirtMesh(const Build& b);
std::shared_ptr<const eng::Mesh> CollarMesh(const Build& b);

std::shared_ptr<const eng::Mesh> BagMesh();
std::shared_ptr<const eng::Mesh> CardMesh();
std::shared_ptr<const eng::Mesh> NoteMesh();

// Shared pictures (made once): light greys, so that an outfit's colour tints them.
struct Cloth {
  std::shared_ptr<const eng::Picture> plain, fabric, stripes, checks, denim, knit, leather, hair;
  std::vector<std::shared_ptr<const eng::Picture>> skins;  // light to dark
};
const Cloth& Textures();

}  // namespace content::people
