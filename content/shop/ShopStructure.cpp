// The building: floors, walls with the entrance and windows, the expansion walls, the ceiling,
// the roof and the shop front with its awning.
#include <algorithm>
#include <vector>

#include "content/shop/ShopMaterials.h"
#include "content/shop/ShopParts.h"
#include "engine/core/World.h"
#include "engine/nav/NavModifier.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Enclosure.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/TextMesh.h"

namespace content::shop {

namespace {

using eng::Vec3;
using eng::Vec4;
namespace c = colors;

struct Opening {
  float x0, x1, y0, y1;
};

constexpr float kHalf = kWall * 0.5f;
constexpr float kFrameW = 0.08f;

std::vector<Opening> FrontOpenings() {
  std::vector<Opening> o{{-kDoorHalf, kDoorHalf, 0.f, kDoorTop},
                         {-4.2f, -1.4f, kSill, kWindowTop},
                         {1.4f, 4.2f, kSill, kWindowTop}};
  for (int s = 0; s < kSections; ++s) {
    const float x = kRoomRight + kSection * static_cast<float>(s);
    o.push_back({x + 0.8f, x + kSection - 0.8f, kSill, kWindowTop});
  }
  std::sort(o.begin(), o.end(), [](const Opening& a, const Opening& b) { return a.x0 < b.x0; });
  return o;
}

// One layer of the front wall (z from z0 to z1) with its openings cut out, up to `height`.
void FrontLayer(Batch& b, const std::vector<Opening>& openings, float z0, float z1, float height,
                const Vec4& tint) {
  const float zc = (z0 + z1) * 0.5f, d = z1 - z0;
  float x = kRoomLeft - kHalf;
  auto piece = [&](float xa, float xb, float ya, float yb) {
    if (xb - xa > 1e-4f && yb - ya > 1e-4f)
      b.Box({(xa + xb) * 0.5f, (ya + yb) * 0.5f, zc}, {xb - xa, yb - ya, d}, tint);
  };
  for (const Opening& o : openings) {
    piece(x, o.x0, 0.f, height);
    piece(o.x0, o.x1, 0.f, o.y0);
    piece(o.x0, o.x1, o.y1, height);
    x = o.x1;
  }
  piece(x, kBuildingRight + kHalf, 0.f, height);
}

// Frame strips around an opening on one face of the wall; `out` is +1 outside, -1 inside.
void Frame(Batch& b, const Opening& o, float out, bool window) {
  const float z = out * (kHalf + 0.02f);
  const Vec4 col = c::kFrame;
  const float w = o.x1 - o.x0;
  b.Box({o.x0 - kFrameW * 0.5f, (o.y0 + o.y1) * 0.5f, z}, {kFrameW, o.y1 - o.y0, 0.04f}, col);
  b.Box({o.x1 + kFrameW * 0.5f, (o.y0 + o.y1) * 0.5f, z}, {kFrameW, o.y1 - o.y0, 0.04f}, col);
  b.Box({(o.x0 + o.x1) * 0.5f, o.y1 + kFrameW * 0.5f, z}, {w + kFrameW * 2.f, kFrameW, 0.04f}, col);
  if (!window) return;
  // Sill, a mullion and a transom: large panes read as windows, not holes.
  b.Box({(o.x0 + o.x1) * 0.5f, o.y0 - 0.05f, out * (kHalf + 0.06f)}, {w + 0.3f, 0.1f, 0.12f},
        out > 0 ? c::kFrame : c::kOak);
  if (out > 0) {
    b.Box({(o.x0 + o.x1) * 0.5f, (o.y0 + o.y1) * 0.5f, 0.f}, {0.06f, o.y1 - o.y0, 0.1f}, col);
    b.Box({(o.x0 + o.x1) * 0.5f, o.y1 - 0.5f, 0.f}, {w, 0.05f, 0.1f}, col);
  }
}

void Skirting(Batch& b, const Vec3& center, const Vec3& size) {
  b.Box(center + Vec3(0.f, 0.06f, 0.f), size + Vec3(0.f, 0.12f, 0.f), c::kWalnut);
}

eng::GameObject* Floor(eng::World& world, eng::GameObject* root, std::string name, float x0,
                       float x1) {
  const Vec3 size{x1 - x0, 0.2f, kFront - kBack};
  eng::GameObject* g =
      Anchor(world, root, std::move(name), {(x0 + x1) * 0.5f, 0.f, (kFront + kBack) * 0.5f});
  auto* r = g->AddComponent<eng::MeshRenderer>(
      std::make_shared<const eng::Mesh>(
          eng::MeshKit::Merge({{eng::MeshKit::Box(size), eng::MeshKit::TRS({0.f, -0.1f, 0.f})}})),
      MakeMaterial(Look::Floor));
  r->castShadows = false;
  g->AddComponent<eng::BoxCollider>(size)->SetCenter({0.f, -0.1f, 0.f});
  return g;
}

// A dividing wall between two rooms, with skirting on both faces; built around its own origin
// so that moving the object moves all of it.
void ExpansionWall(eng::World& world, eng::GameObject* root, int n, float x) {
  const float len = kFront - kBack - kWall;
  eng::GameObject* g =
      Anchor(world, root, "ExpansionWall" + std::to_string(n), {x, 0.f, (kFront + kBack) * 0.5f});
  Batch b;
  b.Box({0.f, kCeiling * 0.5f, 0.f}, {kWall, kCeiling, len}, c::kCream);
  for (float side : {-1.f, 1.f}) Skirting(b, {side * (kHalf + 0.01f), 0.f, 0.f}, {0.02f, 0.f, len});
  auto* r = g->AddComponent<eng::MeshRenderer>(std::make_shared<const eng::Mesh>(b.mesh()),
                                               MakeMaterial(Look::Paint));
  r->castShadows = true;
  g->AddComponent<eng::BoxCollider>(Vec3(kWall, kCeiling, len))
      ->SetCenter({0.f, kCeiling * 0.5f, 0.f});
  g->AddComponent<eng::NavModifier>()->walkable = false;
}

void Walls(eng::World& world, eng::GameObject* root) {
  const std::vector<Opening> openings = FrontOpenings();
  const float depth = kFront - kBack;
  const float midZ = (kFront + kBack) * 0.5f;
  const float right = kBuildingRight;
  Batch b;
  // Left, right and back walls; the back wall is the sage feature wall.
  b.Box({kRoomLeft, kCeiling * 0.5f, midZ}, {kWall, kCeiling, depth + kWall}, c::kCream);
  b.Box({right, kCeiling * 0.5f, midZ}, {kWall, kCeiling, depth + kWall}, c::kCream);
  b.Box({(kRoomLeft + right) * 0.5f, kCeiling * 0.5f, kBack},
        {right - kRoomLeft + kWall, kCeiling, kWall}, c::kSage);
  // The front: cream inside, terracotta outside and up to the parapet.
  FrontLayer(b, openings, kFront - kHalf, kFront, kCeiling, c::kCream);
  FrontLayer(b, openings, kFront, kFront + kHalf, kFacadeTop, c::kTerracotta);
  for (const Opening& o : openings) {
    const bool window = o.y0 > 0.f;
    Frame(b, o, 1.f, window);
    Frame(b, o, -1.f, window);
  }
  // Stone plinth along the front and a cornice on top.
  float x = kRoomLeft - kHalf;
  for (const Opening& o : openings) {
    if (o.y0 <= 0.f) {
      b.Box({(x + o.x0) * 0.5f, 0.15f, kHalf + 0.02f}, {o.x0 - x, 0.3f, 0.04f}, c::kKerbStone);
      x = o.x1;
    }
  }
  b.Box({(x + right + kHalf) * 0.5f, 0.15f, kHalf + 0.02f}, {right + kHalf - x, 0.3f, 0.04f},
        c::kKerbStone);
  const float width = right - kRoomLeft + kWall;
  const float midX = (kRoomLeft + right) * 0.5f;
  b.Box({midX, kFacadeTop - 0.08f, kHalf + 0.06f}, {width + 0.2f, 0.16f, 0.12f}, c::kFrame);
  b.Box({midX, kCeiling + 0.3f, kHalf + 0.03f}, {width + 0.1f, 0.08f, 0.06f}, c::kFrame);
  // Threshold and doormat.
  b.Box({0.f, 0.006f, kFront}, {kDoorHalf * 2.f, 0.012f, kWall}, c::kWalnut);
  b.Box({0.f, 0.006f, -0.75f}, {1.4f, 0.012f, 0.9f}, c::kCharcoal);
  b.Box({0.f, 0.008f, -0.75f}, {1.2f, 0.012f, 0.7f}, c::kCoral);
  // Skirting on the inner faces of the outer walls (the dividing walls carry their own).
  const float in = kHalf + 0.01f;
  Skirting(b, {kRoomLeft + in, 0.f, midZ}, {0.02f, 0.f, depth - kWall});
  Skirting(b, {right - in, 0.f, midZ}, {0.02f, 0.f, depth - kWall});
  Skirting(b, {midX, 0.f, kBack + in}, {right - kRoomLeft - kWall, 0.f, 0.02f});
  x = kRoomLeft + kHalf;
  Skirting(b, {(x - kDoorHalf) * 0.5f, 0.f, kFront - in}, {-kDoorHalf - x, 0.f, 0.02f});
  Skirting(b, {(kDoorHalf + right - kHalf) * 0.5f, 0.f, kFront - in},
           {right - kHalf - kDoorHalf, 0.f, 0.02f});
  // A cove along the top of the walls.
  b.Box({midX, kCeiling - 0.04f, kBack + in + 0.01f}, {width - 2 * kWall, 0.08f, 0.04f}, c::kFrame);
  b.Box({kRoomLeft + in + 0.01f, kCeiling - 0.04f, midZ}, {0.04f, 0.08f, depth - kWall}, c::kFrame);
  b.Box({midX, kCeiling - 0.04f, kFront - in - 0.01f}, {width - 2 * kWall, 0.08f, 0.04f},
        c::kFrame);
  // Framed pictures on the left wall above the back corner.
  for (int i = 0; i < 2; ++i) {
    const float z = -5.4f - 1.3f * static_cast<float>(i);
    const float px = kRoomLeft + kHalf + 0.02f;
    b.Box({px, 1.85f, z}, {0.04f, 0.9f, 0.7f}, c::kWalnut);
    b.Box({px + 0.02f, 1.85f, z}, {0.02f, 0.78f, 0.58f}, i == 0 ? c::kMustard : c::kCoral);
    b.Box({px + 0.03f, 1.75f, z}, {0.02f, 0.3f, 0.3f}, i == 0 ? c::kCoral : c::kSage);
  }
  eng::GameObject* walls = b.Emit(world, root, "Walls", MakeMaterial(Look::Paint));
  // Roof slab above the ceiling, seen only from above. Neither it nor the ceiling casts: the
  // daylight falls into the shop as through roof lights, so racks and counter cast their own
  // shadows on the floor instead of the whole shop lying in the roof's.
  Batch roof;
  roof.Box({midX, kCeiling + 0.16f, midZ}, {width, 0.2f, depth + kWall}, c::kCharcoal);
  roof.Emit(world, root, "Roof", MakeMaterial(Look::Paint), false);

  // Solid parts: the glass is as solid as the wall around it; only the doorway is open.
  auto box = [&](const Vec3& center, const Vec3& size) {
    walls->AddComponent<eng::BoxCollider>(size)->SetCenter(center);
  };
  box({kRoomLeft, kCeiling * 0.5f, midZ}, {kWall, kCeiling, depth + kWall});
  box({right, kCeiling * 0.5f, midZ}, {kWall, kCeiling, depth + kWall});
  box({midX, kCeiling * 0.5f, kBack}, {width, kCeiling, kWall});
  const float leftEnd = kRoomLeft - kHalf;
  box({(leftEnd - kDoorHalf) * 0.5f, kFacadeTop * 0.5f, kFront},
      {-kDoorHalf - leftEnd, kFacadeTop, kWall});
  box({(kDoorHalf + right + kHalf) * 0.5f, kFacadeTop * 0.5f, kFront},
      {right + kHalf - kDoorHalf, kFacadeTop, kWall});
  box({0.f, (kDoorTop + kFacadeTop) * 0.5f, kFront},
      {kDoorHalf * 2.f, kFacadeTop - kDoorTop, kWall});
  walls->AddComponent<eng::NavModifier>()->walkable = false;

  // For drawing: from inside, the street shows only through the door and the windows (and the
  // shop only through them from outside).
  auto* building = walls->AddComponent<eng::Enclosure>();
  building->outer.Encapsulate(Vec3(kRoomLeft - kHalf, -0.2f, kBack - kHalf));
  building->outer.Encapsulate(Vec3(right + kHalf, kCeiling + 0.26f, kFront + kHalf));
  building->inner.Encapsulate(Vec3(kRoomLeft + kHalf, 0.f, kBack + kHalf));
  building->inner.Encapsulate(Vec3(right - kHalf, kCeiling, kFront - kHalf));
  for (const Opening& o : openings)
    building->openings.push_back({{(o.x0 + o.x1) * 0.5f, (o.y0 + o.y1) * 0.5f, kFront},
                                  {(o.x1 - o.x0) * 0.5f, 0.f, 0.f},
                                  {0.f, (o.y1 - o.y0) * 0.5f, 0.f}});

  // The panes, one transparent object.
  Batch glass;
  for (const Opening& o : openings)
    if (o.y0 > 0.f)
      glass.Box({(o.x0 + o.x1) * 0.5f, (o.y0 + o.y1) * 0.5f, kFront},
                {o.x1 - o.x0, o.y1 - o.y0, 0.02f}, c::kWhite);
  glass.Emit(world, root, "Windows", MakeMaterial(Look::Glass), false);

  // Wall lettering above the back racks.
  eng::GameObject* letters =
      Anchor(world, root, "WallLettering", {0.f, 2.72f, kBack + kHalf + 0.01f}, Yaw(180.f));
  auto* t = letters->AddComponent<eng::TextMesh>();
  t->text = "SHOES  ·  SOCKS  ·  FLIP-FLOPS  ·  HATS  ·  GLASSES";
  t->fontSize = 0.26f;
  t->color = {0.99f, 0.97f, 0.92f, 1.f};
}

void Ceiling(eng::World& world, eng::GameObject* root) {
  Batch b;
  const float width = kBuildingRight - kRoomLeft;
  b.Box({(kRoomLeft + kBuildingRight) * 0.5f, kCeiling + 0.025f, (kFront + kBack) * 0.5f},
        {width, 0.05f, kFront - kBack}, c::kWhite);
  auto* g = b.Emit(world, root, "Ceiling", MakeMaterial(Look::Ceiling), false);
  g->GetComponent<eng::MeshRenderer>()->material.emission = {0.10f, 0.10f, 0.09f};
}

// Striped awning over the starting room's windows and door, on two arms.
void Awning(eng::World& world, eng::GameObject* root) {
  const float width = kRoomRight - kRoomLeft - 0.6f;
  const float reach = 1.25f, rise = 0.42f;
  const float top = kWindowTop + 0.42f, z0 = kFront + kHalf;
  const float len = std::sqrt(reach * reach + rise * rise);
  const float angle = std::atan2(rise, reach);
  const eng::Quat tilt = glm::angleAxis(angle, eng::kRight);
  Batch cloth;
  cloth.Box({0.f, top - rise * 0.5f, z0 + reach * 0.5f}, {width, 0.04f, len}, c::kWhite, tilt);
  cloth.Box({0.f, top - rise - 0.11f, z0 + reach + 0.01f}, {width, 0.22f, 0.03f}, c::kWhite);
  cloth.Emit(world, root, "Awning", MakeMaterial(Look::Awning));
  Batch arms;
  for (float x : {-width * 0.5f + 0.1f, width * 0.5f - 0.1f}) {
    arms.Box({x, top - rise * 0.5f - 0.04f, z0 + reach * 0.5f}, {0.04f, 0.04f, len}, c::kCharcoal,
             tilt);
    arms.Box({x, top - 0.02f, z0 + 0.03f}, {0.12f, 0.16f, 0.06f}, c::kCharcoal);
  }
  arms.Box({0.f, top, z0 + 0.04f}, {width + 0.1f, 0.08f, 0.08f}, c::kCharcoal);
  arms.Emit(world, root, "AwningFrame", MakeMaterial(Look::Paint));
}

}  // namespace

void BuildStructure(eng::World& world, eng::GameObject* root) {
  Floor(world, root, "Floor", kRoomLeft, kRoomRight);
  for (int s = 1; s <= kSections; ++s) {
    const float x0 = kRoomRight + kSection * static_cast<float>(s - 1);
    Floor(world, root, "ExpansionArea" + std::to_string(s), x0, x0 + kSection);
    ExpansionWall(world, root, s, x0);
  }
  Walls(world, root);
  Ceiling(world, root);
  Awning(world, root);
}

}  // namespace content::shop
