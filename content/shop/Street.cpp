// Outside: pavements, kerbs, the road with its markings, the neighbours' houses, trees, benches,
// lamp posts, a park across the road, and the invisible edges of the walkable street.
#include <cmath>
#include <vector>

#include "content/shop/ShopMaterials.h"
#include "content/shop/ShopParts.h"
#include "engine/core/World.h"
#include "engine/nav/NavModifier.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshKit.h"

namespace content::shop {

namespace {

using eng::Vec3;
using eng::Vec4;
using eng::MeshKit::TRS;
namespace c = colors;
namespace mk = eng::MeshKit;

constexpr float kLength = kStreetRight - kStreetLeft;
// Boxes are placed by their centre, so kMidX paired with kLength spans exactly from kStreetLeft to
// kStreetRight, even when the street is not symmetrical about x = 0.
constexpr float kMidX = (kStreetLeft + kStreetRight) * 0.5f;
constexpr float kRampIn = 0.5f;  // the kerb ramps start this far up the pavement

// Meshes used many times, made once per build.
struct Kit {
  eng::Mesh trunk = mk::Cylinder(0.13f, 2.4f, 7);
  eng::Mesh crown = mk::Sphere(1.f, 7, 5);
  eng::Mesh pole = mk::Cylinder(0.06f, 4.2f, 8);
  eng::Mesh base = mk::Cylinder(0.13f, 0.35f, 8);
  eng::Mesh globe = mk::Sphere(0.2f, 8, 6);
  eng::Mesh cap = mk::Cone(0.26f, 0.f, 0.2f, 8);
};

// `at` is the foot of the trunk. Offsets and mesh scales are both multiplied by `s`, so a larger
// tree keeps its shape and still stands on the ground: at 1.35 the trunk is 3.24 tall and centred
// at 1.62.
void Tree(Batch& b, const Kit& k, const Vec3& at, float s, bool grate) {
  b.Add(k.trunk, TRS(at + Vec3(0.f, 1.2f * s, 0.f), eng::Identity(), Vec3(s)), c::kBark);
  const Vec3 crowns[] = {
      {0.f, 3.1f, 0.f}, {0.5f, 2.7f, 0.3f}, {-0.45f, 2.8f, -0.25f}, {0.1f, 3.6f, -0.1f}};
  const float sizes[] = {1.15f, 0.85f, 0.8f, 0.7f};
  // Each crown is turned a further 37 degrees so that the facets of the shared low-polygon sphere
  // do not line up.
  for (int i = 0; i < 4; ++i)
    b.Add(k.crown, TRS(at + crowns[i] * s, Yaw(37.f * static_cast<float>(i)), Vec3(sizes[i] * s)),
          i % 2 ? c::kLeafDark : c::kLeaf);
  if (grate) b.Box(at + Vec3(0.f, 0.006f, 0.f), {1.0f, 0.012f, 1.0f}, c::kCharcoal);
}

void Bench(Batch& b, const Vec3& at, float yaw) {
  const eng::Quat r = Yaw(yaw);
  // Positions and sizes are given in the bench's own frame. `r` turns the offset and also comes
  // before `extra`, so the backrest leans relative to the bench whichever way it faces.
  auto put = [&](const Vec3& p, const Vec3& size, const Vec4& tint,
                 const eng::Quat& extra = eng::Identity()) {
    b.Box(at + r * p, size, tint, r * extra);
  };
  const Vec4 slat{0.80f, 0.57f, 0.35f, 1.f};
  for (int i = 0; i < 3; ++i)
    put({0.f, 0.45f, -0.15f + 0.14f * static_cast<float>(i)}, {1.7f, 0.04f, 0.11f}, slat);
  const eng::Quat lean = glm::angleAxis(glm::radians(12.f), eng::kRight);
  // The backrest is on the +z side, so a bench with yaw 0 faces -z, and one turned by 180 degrees
  // faces +z.
  for (int i = 0; i < 2; ++i)
    put({0.f, 0.68f + 0.17f * static_cast<float>(i), 0.2f + 0.03f * static_cast<float>(i)},
        {1.7f, 0.12f, 0.04f}, slat, lean);
  for (float x : {-0.7f, 0.7f}) {
    put({x, 0.22f, 0.f}, {0.06f, 0.44f, 0.45f}, c::kCharcoal);
    put({x, 0.62f, 0.22f}, {0.06f, 0.4f, 0.05f}, c::kCharcoal);
  }
}

// `armDir` is +1 or -1 and picks the z direction in which the arm reaches. The globe goes into its
// own batch because each batch is emitted with a single material.
void LampPost(Batch& b, Batch& glow, const Kit& k, const Vec3& at, float armDir) {
  const Vec4 metal{0.20f, 0.27f, 0.27f, 1.f};
  b.Add(k.base, TRS(at + Vec3(0.f, 0.175f, 0.f)), metal);
  b.Add(k.pole, TRS(at + Vec3(0.f, 2.1f, 0.f)), metal);
  b.Box(at + Vec3(0.f, 4.15f, 0.3f * armDir), {0.05f, 0.05f, 0.65f}, metal);
  const Vec3 lamp = at + Vec3(0.f, 3.95f, 0.6f * armDir);
  b.Add(k.cap, TRS(lamp + Vec3(0.f, 0.2f, 0.f)), metal);
  glow.Add(k.globe, TRS(lamp), {1.f, 0.94f, 0.78f, 1.f});
}

// A neighbour's house front: a block with a shop window and door below and windows above.
void House(Batch& b, float x0, float x1, float height, const Vec4& wall, const Vec4& accent,
           bool shopFront) {
  const float w = x1 - x0, mid = (x0 + x1) * 0.5f, depth = 10.f;
  // The block runs from z = -9.9 to 0.1. All facade details are layered by small z steps in front
  // of that 0.1 face; a part that ends behind it disappears into the wall.
  b.Box({mid, height * 0.5f, -depth * 0.5f + 0.1f}, {w, height, depth}, wall);
  b.Box({mid, height - 0.1f, 0.16f}, {w + 0.1f, 0.2f, 0.14f}, c::kFrame);
  b.Box({mid, 3.3f, 0.14f}, {w, 0.12f, 0.08f}, c::kFrame);
  const Vec4 glass{0.36f, 0.47f, 0.58f, 1.f};
  // Ground floor.
  if (shopFront) {
    b.Box({mid - 0.9f, 1.35f, 0.12f}, {w - 3.4f, 1.9f, 0.04f}, glass);
    b.Box({mid - 0.9f, 1.35f, 0.13f}, {w - 3.2f, 2.05f, 0.03f}, c::kFrame);
    // This pane's front is at z = 0.155 against 0.145 for the frame, so the frame shows only as a
    // border, 0.1 wide at each side. Whatever the house width, the frame ends at x1 - 2.5, clear
    // of the door frame that starts at x1 - 1.85.
    b.Box({mid - 0.9f, 1.35f, 0.14f}, {w - 3.4f, 1.9f, 0.03f}, glass);
    b.Box({mid - 0.9f, 2.75f, 0.5f}, {w - 3.f, 0.1f, 0.9f}, accent,
          glm::angleAxis(glm::radians(14.f), eng::kRight));
  } else {
    // The limit keeps the windows away from the door near x1. For a house from 22 to 29 they start
    // at 23.2 and 25.1; the next, 27, is past the limit of 26.8, and the door frame begins at
    // 27.15.
    for (float x = x0 + 1.2f; x < x1 - 2.2f; x += 1.9f) {
      b.Box({x + 0.5f, 1.5f, 0.13f}, {1.05f, 1.45f, 0.05f}, c::kFrame);
      b.Box({x + 0.5f, 1.5f, 0.15f}, {0.9f, 1.3f, 0.03f}, glass);
    }
  }
  b.Box({x1 - 1.3f, 1.1f, 0.13f}, {1.1f, 2.2f, 0.06f}, c::kFrame);
  b.Box({x1 - 1.3f, 1.05f, 0.15f}, {0.94f, 2.1f, 0.05f}, accent);
  b.Box({x1 - 1.3f, 0.03f, 0.35f}, {1.3f, 0.06f, 0.45f}, c::kKerbStone);
  // Upper floors.
  for (float y = 4.3f; y + 1.5f < height - 0.3f; y += 3.f)
    for (float x = x0 + 0.9f; x + 1.f < x1 - 0.3f; x += 1.8f) {
      b.Box({x + 0.5f, y + 0.7f, 0.12f}, {1.1f, 1.5f, 0.05f}, c::kFrame);
      b.Box({x + 0.5f, y + 0.72f, 0.14f}, {0.92f, 1.3f, 0.04f}, glass);
      b.Box({x + 0.5f, y - 0.05f, 0.2f}, {1.2f, 0.08f, 0.16f}, c::kFrame);
    }
}

void Ground(eng::World& world, eng::GameObject* root) {
  Batch paving;
  // Drawn a little past the walkable ends, up to the corner houses.
  const float drawn = kLength + 1.f;
  // A centre at -0.1 with a thickness of 0.2 puts the top of the pavement at y = 0, the level on
  // which the props stand.
  paving.Box({kMidX, -0.1f, kKerb * 0.5f}, {drawn, 0.2f, kKerb}, c::kWhite);
  paving.Box({kMidX, -0.1f, (kRoadFar + kFarEdge) * 0.5f}, {drawn, 0.2f, kFarEdge - kRoadFar},
             c::kWhite);
  paving.Emit(world, root, "Pavement", MakeMaterial(Look::Paving), false);
  Batch road;
  road.Box({kMidX, -kRoadDrop - 0.1f, (kKerb + kRoadFar) * 0.5f}, {drawn, 0.2f, kRoadFar - kKerb},
           c::kWhite);
  road.Emit(world, root, "Road", MakeMaterial(Look::Asphalt), false);

  // Walkable colliders: pavements, road and the ramps over both kerbs.
  eng::GameObject* g = Anchor(world, root, "StreetColliders", {0.f, 0.f, 0.f});
  auto box = [&](const Vec3& center, const Vec3& size) {
    g->AddComponent<eng::BoxCollider>(size)->SetCenter(center);
  };
  // The pavement colliders stop kRampIn short of the drawn kerbs. If they ran up to the edge,
  // their corner would stick out above the ramp and leave a step.
  const float nearEnd = kKerb - kRampIn, farStart = kRoadFar + kRampIn;
  box({kMidX, -0.1f, nearEnd * 0.5f}, {kLength, 0.2f, nearEnd});
  box({kMidX, -kRoadDrop - 0.1f, (kKerb + kRoadFar) * 0.5f}, {kLength, 0.2f, kRoadFar - kKerb});
  box({kMidX, -0.1f, (farStart + kFarEdge) * 0.5f}, {kLength, 0.2f, kFarEdge - farStart});
  for (float side : {1.f, -1.f}) {
    // Each ramp starts kRampIn before the kerb and ends kRampIn beyond it, so its middle lies on
    // the kerb line, half the drop down. A positive turn about the x axis lowers the +z end, which
    // suits the near side; the far side needs the opposite sign.
    const float top = side > 0 ? nearEnd : farStart;  // where the ramp leaves the pavement
    const float run = kRampIn * 2.f;
    const float angle = std::atan2(kRoadDrop, run);
    const eng::Quat tilt = glm::angleAxis(side * angle, eng::kRight);
    const Vec3 mid{kMidX, -kRoadDrop * 0.5f, top + side * run * 0.5f};
    // The ramps are separate objects because they are tilted. Moving the centre back by half the
    // 0.1 thickness along the tilted normal puts the upper face, not the middle of the box, on the
    // slope between pavement and road.
    eng::GameObject* ramp = Anchor(world, g, side > 0 ? "KerbRampNear" : "KerbRampFar",
                                   mid - tilt * Vec3(0.f, 0.05f, 0.f), tilt);
    ramp->AddComponent<eng::BoxCollider>(
        Vec3(kLength, 0.1f, std::sqrt(run * run + kRoadDrop * kRoadDrop)));
  }

  // The street's ends and the hedge: the player stays on the street.
  eng::GameObject* edges = Anchor(world, root, "StreetBounds", {0.f, 0.f, 0.f});
  // The inner faces lie exactly on kStreetLeft, kStreetRight and kFarEdge. The far blocker is one
  // unit longer than the street so that it also covers the thickness of both end blockers and
  // leaves no gap in the corners.
  Blocker(world, edges, "BoundLeft", {kStreetLeft - 0.25f, 2.f, kFarEdge * 0.5f},
          {0.5f, 4.f, kFarEdge + 0.6f});
  Blocker(world, edges, "BoundRight", {kStreetRight + 0.25f, 2.f, kFarEdge * 0.5f},
          {0.5f, 4.f, kFarEdge + 0.6f});
  Blocker(world, edges, "BoundFar", {kMidX, 2.f, kFarEdge + 0.25f}, {kLength + 1.f, 4.f, 0.5f});
}

void Details(eng::World& world, eng::GameObject* root, const Kit& k) {
  Batch b, glow;
  // Kerb stones and road markings.
  b.Box({kMidX, -0.09f, kKerb - 0.1f}, {kLength, 0.2f, 0.2f}, c::kKerbStone);
  // The kerb stones rise 0.01 above the paving, so the two top faces never share a plane and
  // flicker.
  b.Box({kMidX, -0.09f, kRoadFar + 0.1f}, {kLength, 0.2f, 0.2f}, c::kKerbStone);
  // Half the 0.008 thickness of a marking, so the paint rests on the road surface instead of
  // sinking into it.
  const float markY = -kRoadDrop + 0.004f, centreZ = (kKerb + kRoadFar) * 0.5f;
  // Dashes are 1.6 long and repeat every 3. One is left out when its centre is within 2.6 of x =
  // 0: the crossing's half width of 1.6 plus half a dash, 0.8, plus a gap of 0.2.
  for (float x = kStreetLeft + 1.f; x < kStreetRight - 1.f; x += 3.f)
    if (std::abs(x + 0.8f) > 2.6f)
      b.Box({x + 0.8f, markY, centreZ}, {1.6f, 0.008f, 0.14f}, c::kMarking);
  for (float z : {kKerb + 0.35f, kRoadFar - 0.35f}) {
    b.Box({(kStreetLeft - 2.f) * 0.5f, markY, z}, {-2.f - kStreetLeft, 0.008f, 0.1f}, c::kMarking);
    b.Box({(kStreetRight + 2.f) * 0.5f, markY, z}, {kStreetRight - 2.f, 0.008f, 0.1f}, c::kMarking);
  }
  // Seven stripes, one unit apart, cover kKerb + 0.2 to kKerb + 6.7. The count is fixed, so it has
  // to be adjusted by hand if the road's width changes.
  for (int i = 0; i < 7; ++i)
    b.Box({0.f, markY, kKerb + 0.45f + static_cast<float>(i)}, {3.2f, 0.008f, 0.5f}, c::kMarking);

  // Hedge along the far pavement.
  for (float x = kStreetLeft; x < kStreetRight; x += 4.f)
    b.Add(mk::BevelBox({4.05f, 0.9f, 0.8f}, 0.15f), TRS({x + 2.f, 0.45f, kFarEdge + 0.4f}),
          c::kLeafDark);

  // Trees, benches, lamps and a post box.
  eng::GameObject* props = Anchor(world, root, "StreetProps", {0.f, 0.f, 0.f});
  int n = 0;
  // The visible props are merged into batches without colliders, so each one gets a separate
  // blocker here. Moving a prop means moving its `solid` call too. The running number keeps the
  // names distinct.
  auto solid = [&](const Vec3& center, const Vec3& size) {
    Blocker(world, props, "Prop" + std::to_string(n++), center, size);
  };
  for (float x : {-19.f, -9.5f, 20.f, 30.f}) {
    Tree(b, k, {x, 0.f, 3.6f}, 1.f, true);
    // Only the trunk blocks the way; the crown and the flat grate do not.
    solid({x, 1.2f, 3.6f}, {0.3f, 2.4f, 0.3f});
  }
  for (float x : {-14.f, 3.f, 26.f}) {
    Bench(b, {x, 0.f, 13.4f}, 0.f);
    solid({x, 0.45f, 13.45f}, {1.75f, 0.9f, 0.6f});
  }
  Bench(b, {-7.6f, 0.f, 0.55f}, 180.f);
  solid({-7.6f, 0.45f, 0.5f}, {1.75f, 0.9f, 0.6f});
  for (float x : {-23.f, -13.f, 7.5f, 17.f, 27.f}) {
    LampPost(b, glow, k, {x, 0.f, 4.0f}, 1.f);
    solid({x, 2.f, 4.0f}, {0.26f, 4.f, 0.26f});
  }
  for (float x : {-18.f, -6.f, 9.f, 21.f, 32.f}) {
    LampPost(b, glow, k, {x, 0.f, 12.1f}, -1.f);
    solid({x, 2.f, 12.1f}, {0.26f, 4.f, 0.26f});
  }
  b.Add(mk::Cylinder(0.24f, 1.1f, 10), TRS({-6.3f, 0.55f, 3.9f}), c::kCoral);
  // The flattened sphere is centred on the top of the cylinder, 0.55 + 0.55 = 1.1, and forms the
  // domed lid.
  b.Add(mk::Sphere(0.25f, 10, 5), TRS({-6.3f, 1.1f, 3.9f}, eng::Identity(), {1.f, 0.6f, 1.f}),
        c::kCoral);
  b.Box({-6.3f, 0.85f, 3.66f}, {0.26f, 0.04f, 0.02f}, c::kCharcoal);
  solid({-6.3f, 0.6f, 3.9f}, {0.5f, 1.2f, 0.5f});
  // Planters under the shop windows.
  for (float x : {-2.8f, 2.8f}) {
    b.Box({x, 0.25f, 0.42f}, {1.6f, 0.5f, 0.5f}, c::kWalnut);
    b.Box({x, 0.5f, 0.42f}, {1.5f, 0.04f, 0.4f}, {0.40f, 0.30f, 0.22f, 1.f});
    for (int i = 0; i < 3; ++i)
      b.Add(k.crown,
            TRS({x - 0.5f + 0.5f * static_cast<float>(i), 0.66f, 0.42f},
                Yaw(20.f * static_cast<float>(i)), Vec3(0.26f)),
            i == 1 ? c::kLeaf : c::kLeafDark);
    solid({x, 0.4f, 0.42f}, {1.6f, 0.8f, 0.5f});
  }
  b.Emit(world, root, "StreetDetail", MakeMaterial(Look::Paint));
  glow.Emit(world, root, "StreetLampGlobes", MakeMaterial(Look::Glow), false);
}

void Neighbourhood(eng::World& world, eng::GameObject* root, const Kit& k) {
  Batch b;
  const Vec4 peach{0.96f, 0.78f, 0.62f, 1.f}, butter{0.96f, 0.88f, 0.64f, 1.f},
      rose{0.91f, 0.68f, 0.66f, 1.f}, mint{0.72f, 0.82f, 0.70f, 1.f}, sky{0.74f, 0.82f, 0.88f, 1.f},
      sand{0.88f, 0.80f, 0.68f, 1.f};
  // `sl` and `sr` are the outer faces of the shop's side walls, so the neighbours meet them
  // without a gap. Houses with a shop front must stay wider than 3.4, or their pane width, w -
  // 3.4, is no longer positive; for the house ending at 22, `sr` must stay below 18.6.
  const float l = kStreetLeft - 0.5f, r = kStreetRight + 0.5f, sl = kRoomLeft - kWall * 0.5f,
              sr = kBuildingRight + kWall * 0.5f;
  House(b, l, -19.f, 7.6f, peach, c::kSage, false);
  House(b, -19.f, -12.5f, 6.4f, sky, c::kCoral, true);
  House(b, -12.5f, sl, 8.6f, butter, c::kNavy, true);
  House(b, sr, 22.f, 7.2f, rose, c::kNavy, true);
  House(b, 22.f, 29.f, 8.8f, mint, c::kMustard, false);
  House(b, 29.f, r, 6.6f, sand, c::kCoral, true);
  // The street's ends turn out of sight behind two corner houses.
  b.Box({l - 4.f, 4.5f, 3.f}, {8.f, 9.f, 26.f}, rose);
  b.Box({r + 4.f, 4.5f, 3.f}, {8.f, 9.f, 26.f}, peach);
  // Windows stand out 0.01 from the faces of the corner houses that look along the street.
  for (float z = 1.5f; z < 15.f; z += 2.5f) {
    for (float y : {1.4f, 4.6f, 7.4f}) {
      b.Box({l - 0.02f, y, z}, {0.06f, 1.3f, 0.95f}, {0.36f, 0.47f, 0.58f, 1.f});
      b.Box({r + 0.02f, y, z}, {0.06f, 1.3f, 0.95f}, {0.36f, 0.47f, 0.58f, 1.f});
    }
  }
  // A park across the road with a row of houses behind it, and the land beyond.
  b.Box({kMidX, -0.26f, 40.f}, {400.f, 0.02f, 400.f}, c::kGrass);
  b.Box({kMidX, -0.005f, 24.f}, {kLength + 20.f, 0.01f, 18.f}, c::kGrass);
  // Sine and cosine of x scatter the trees by up to 1.5 along the street and 2 in depth. The row
  // looks irregular yet comes out the same on every build.
  for (float x = kStreetLeft - 4.f; x < kStreetRight + 6.f; x += 7.5f)
    Tree(b, k, {x + 1.5f * std::sin(x), 0.f, 18.5f + 2.f * std::cos(x * 0.7f)}, 1.35f, false);
  const Vec4 row[] = {sand, mint, peach, sky, butter, rose};
  int i = 0;
  for (float x = kStreetLeft - 12.f; x < kStreetRight + 12.f; x += 8.f, ++i) {
    // The remainder runs 0, 3, 2, 1, giving heights of 5.5, 10, 8.5 and 7 in turn. With six
    // colours, a pairing of height and colour returns only after twelve houses.
    const float h = 5.5f + 1.5f * static_cast<float>((i * 7) % 4);
    b.Box({x + 4.f, h * 0.5f, 58.f}, {8.f, h, 6.f}, row[i % 6]);
    for (float y = 2.f; y < h - 1.f; y += 3.f)
      for (float wx = 1.f; wx < 7.5f; wx += 2.f)
        b.Box({x + wx + 0.5f, y, 54.98f}, {0.9f, 1.2f, 0.05f}, {0.40f, 0.50f, 0.60f, 1.f});
  }
  eng::GameObject* g = b.Emit(world, root, "Neighbourhood", MakeMaterial(Look::Paint));
  // The houses on the shop's side are solid.
  g->AddComponent<eng::BoxCollider>(Vec3(sl - l, 9.f, 10.2f))
      ->SetCenter({(l + sl) * 0.5f, 4.5f, -5.f});
  // Two boxes, one on each side, leave the span from `sl` to `sr` free for the shop's own
  // colliders. Their front at z = 0.1 matches the drawn house fronts.
  g->AddComponent<eng::BoxCollider>(Vec3(r - sr, 9.f, 10.2f))
      ->SetCenter({(sr + r) * 0.5f, 4.5f, -5.f});
  g->AddComponent<eng::NavModifier>()->walkable = false;
}

}  // namespace

void BuildStreet(eng::World& world, eng::GameObject* root) {
  // Declared here so that the shared meshes outlive both calls that take them by reference.
  const Kit kit;
  eng::GameObject* street = Anchor(world, root, "Street", {0.f, 0.f, 0.f});
  Ground(world, street);
  Details(world, street, kit);
  Neighbourhood(world, street, kit);
}

}  // namespace content::shop
