// The three racks: a wooden shoe wall, a metal-framed rack for socks and hats, a narrow glasses
// stand with a mirror. Each is one mesh in vertex colours plus the places of its shelves.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/models/ModelKit.h"
#include "content/models/ProductModels.h"
#include "engine/scene/MeshKit.h"

namespace content::models {

namespace {

using eng::Mesh;
using eng::Vec3;
using eng::Vec4;
namespace mk = eng::MeshKit;

// The shop's palette (sRGB), so the racks sit with the walls and the counter.
constexpr Vec4 kOak{0.84f, 0.66f, 0.45f, 1.f};
constexpr Vec4 kOakDark{0.72f, 0.53f, 0.34f, 1.f};
constexpr Vec4 kWalnut{0.47f, 0.32f, 0.22f, 1.f};
constexpr Vec4 kSage{0.64f, 0.76f, 0.62f, 1.f};
constexpr Vec4 kCream{0.96f, 0.91f, 0.82f, 1.f};
constexpr Vec4 kCoral{0.93f, 0.45f, 0.34f, 1.f};
constexpr Vec4 kMustard{0.95f, 0.72f, 0.30f, 1.f};
constexpr Vec4 kNavy{0.17f, 0.24f, 0.33f, 1.f};
constexpr Vec4 kCharcoal{0.22f, 0.24f, 0.26f, 1.f};
constexpr Vec4 kTeal{0.25f, 0.62f, 0.60f, 1.f};
constexpr Vec4 kMirror{0.78f, 0.88f, 0.93f, 1.f};
constexpr Vec4 kWhite{0.98f, 0.98f, 0.96f, 1.f};

struct Builder {
  Mesh mesh;
  // The rack's mesh, and a footprint that holds every part of it.
  void Finish(RackModel& r) {
    mesh.RecalculateBounds();
    const eng::Bounds& b = mesh.bounds;
    r.footprint = {2.f * std::max(-b.min.x, b.max.x), b.max.y, 2.f * std::max(-b.min.z, b.max.z)};
    r.mesh = std::make_shared<const Mesh>(std::move(mesh));
  }
  void Box(const Vec3& center, const Vec3& size, const Vec4& c) {
    kit::Add(mesh, mk::Box(size), mk::TRS(center), c);
  }
  void Bevel(const Vec3& center, const Vec3& size, float bevel, const Vec4& c) {
    kit::Add(mesh, mk::BevelBox(size, bevel), mk::TRS(center), c);
  }
  void Post(const Vec3& bottom, float radius, float height, const Vec4& c) {
    kit::Add(mesh, mk::Cylinder(radius, height, 8), mk::TRS(bottom + Vec3(0.f, height * 0.5f, 0.f)),
             c);
  }
};

// A shelf board whose top is at `top` and whose back is at `backZ`, `depth` deep, with `places`
// spread over `span` and `placeFromFront` behind its front edge, and the ticket on a lip along
// its front edge.
ShelfLayout Shelf(Builder& b, float top, float width, float thick, float depth, float backZ,
                  int places, float span, float placeFromFront, const Vec4& board,
                  const Vec4& lip) {
  ShelfLayout s;
  s.size = {width, thick, depth};
  const float centerZ = backZ - depth * 0.5f;
  s.center = {0.f, top - thick * 0.5f, centerZ};
  b.Bevel(s.center, s.size, 0.006f, board);
  const float front = centerZ - depth * 0.5f;
  const float lipH = thick + 0.02f, lipD = 0.012f;
  b.Box({0.f, top - lipH * 0.5f + 0.006f, front - lipD * 0.5f}, {width, lipH, lipD}, lip);
  // The card hangs from the lip, its back against the lip's face.
  s.ticket = {0.f, top - lipH * 0.5f + 0.006f, front - lipD - kTicketFace * 1.3f};
  const float placeZ = std::min(front + placeFromFront, centerZ);
  // Left to right as a customer in front sees them: from +X to -X.
  for (int i = 0; i < places; ++i) {
    const float u = places > 1 ? static_cast<float>(i) / static_cast<float>(places - 1) : 0.5f;
    s.points.push_back({span * 0.5f - span * u, top, placeZ});
  }
  return s;
}

RackModel ShoeWall() {
  Builder b;
  RackModel r;
  const float w = 1.76f, h = 2.0f, d = 0.5f, side = 0.045f;
  const float inner = w - 2.f * side;
  // A wooden cabinet: sides, a plinth, a crown and a painted back.
  for (float sx : {-1.f, 1.f})
    b.Bevel({sx * (w - side) * 0.5f, h * 0.5f, 0.f}, {side, h, d}, 0.008f, kOak);
  b.Box({0.f, 0.06f, 0.01f}, {inner, 0.12f, d - 0.04f}, kWalnut);
  b.Bevel({0.f, h - 0.025f, 0.f}, {w + 0.02f, 0.05f, d + 0.02f}, 0.01f, kOakDark);
  b.Box({0.f, h * 0.5f, d * 0.5f - 0.012f}, {inner, h - 0.05f, 0.024f}, kSage);
  r.backCenter = {0.f, h * 0.5f, d * 0.5f - 0.012f};
  r.backHalfRight = {inner * 0.5f, 0.f, 0.f};
  r.backHalfUp = {0.f, (h - 0.05f) * 0.5f, 0.f};
  // A sign band across the top.
  b.Box({0.f, h - 0.13f, -d * 0.5f + 0.02f}, {inner, 0.16f, 0.03f}, kCoral);
  b.Box({0.f, h - 0.13f, -d * 0.5f + 0.003f}, {inner * 0.6f, 0.03f, 0.004f}, kCream);
  // The bottom board reaches further out than the others, so that from the aisle the board
  // above it leaves the tops of tall boots in view.
  for (float top : {0.13f, 0.58f, 1.01f, 1.44f}) {
    const float depth = top < 0.5f ? 0.46f : 0.33f;
    r.shelves.push_back(
        Shelf(b, top, inner, 0.03f, depth, 0.215f, 4, inner - 0.42f, 0.16f, kOak, kMustard));
    // A cream light strip under the board above each row.
    b.Box({0.f, top - 0.04f, 0.2f}, {inner, 0.012f, 0.01f}, kCream);
  }
  b.Finish(r);
  return r;
}

RackModel SockHatRack() {
  Builder b;
  RackModel r;
  const float w = 1.6f, h = 2.f, d = 0.5f;
  const float inner = w - 0.1f;
  // Painted metal: four round posts on a plinth, a pegboard back, a header.
  b.Bevel({0.f, 0.06f, 0.f}, {w, 0.12f, d}, 0.012f, kCharcoal);
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f})
      b.Post({sx * (w * 0.5f - 0.03f), 0.12f, sz * (d * 0.5f - 0.03f)}, 0.022f, h - 0.12f, kNavy);
  const float backY = (0.14f + h - 0.04f) * 0.5f, backH = h - 0.18f;
  b.Box({0.f, backY, d * 0.5f - 0.03f}, {inner, backH, 0.02f}, kTeal);
  r.backCenter = {0.f, backY, d * 0.5f - 0.03f};
  r.backHalfRight = {inner * 0.5f, 0.f, 0.f};
  r.backHalfUp = {0.f, backH * 0.5f, 0.f};
  // Pegboard holes, a few rows of them, where hats could hang.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 9; ++col)
      b.Box({-0.6f + 0.15f * col, h - 0.31f + 0.045f * row, d * 0.5f - 0.041f},
            {0.012f, 0.012f, 0.002f}, kNavy);
  for (float sx : {-1.f, 1.f}) {
    b.Box({sx * (w * 0.5f - 0.03f), h - 0.05f, 0.f}, {0.03f, 0.03f, d - 0.06f}, kNavy);
    b.Box({sx * (w * 0.5f - 0.03f), 0.2f, 0.f}, {0.03f, 0.03f, d - 0.06f}, kNavy);
  }
  b.Bevel({0.f, h - 0.02f, 0.f}, {w + 0.02f, 0.04f, d + 0.02f}, 0.01f, kNavy);
  b.Box({0.f, h - 0.12f, -d * 0.5f + 0.02f}, {inner, 0.12f, 0.025f}, kMustard);
  // Shallower boards above the bottom one keep the tops of knee socks in view from the aisle;
  // the places stand far enough back for a hat's brim.
  for (float top : {0.2f, 0.62f, 1.04f, 1.46f}) {
    const float depth = top < 0.5f ? 0.44f : 0.35f;
    r.shelves.push_back(
        Shelf(b, top, inner, 0.025f, depth, 0.2f, 4, inner - 0.37f, 0.175f, kOak, kCoral));
  }
  b.Finish(r);
  return r;
}

RackModel GlassesStand() {
  Builder b;
  RackModel r;
  const float w = 0.9f, h = 1.85f, d = 0.42f;
  // A drawer cabinet below, a cream tower with small white shelves above, a mirror on top.
  b.Bevel({0.f, 0.26f, 0.f}, {w, 0.52f, d}, 0.01f, kOak);
  b.Box({0.f, 0.03f, 0.f}, {w - 0.04f, 0.06f, d - 0.04f}, kWalnut);
  for (float y : {0.2f, 0.4f}) {
    b.Box({0.f, y, -d * 0.5f - 0.002f}, {w - 0.08f, 0.15f, 0.006f}, kOakDark);
    b.Box({0.f, y + 0.02f, -d * 0.5f - 0.008f}, {0.14f, 0.02f, 0.012f}, kCharcoal);
  }
  const float towerD = 0.3f, towerZ = d * 0.5f - towerD * 0.5f;
  for (float sx : {-1.f, 1.f})
    b.Bevel({sx * (w * 0.5f - 0.02f), 0.52f + (h - 0.52f) * 0.5f, towerZ},
            {0.04f, h - 0.52f, towerD}, 0.006f, kOak);
  b.Box({0.f, 0.52f + (h - 0.52f) * 0.5f, d * 0.5f - 0.012f}, {w - 0.08f, h - 0.52f, 0.024f},
        kCream);
  r.backCenter = {0.f, 0.52f + (h - 0.52f) * 0.5f, d * 0.5f - 0.012f};
  r.backHalfRight = {(w - 0.08f) * 0.5f, 0.f, 0.f};
  r.backHalfUp = {0.f, (h - 0.52f) * 0.5f, 0.f};
  b.Bevel({0.f, h - 0.02f, towerZ}, {w + 0.01f, 0.04f, towerD + 0.02f}, 0.008f, kOakDark);
  // The mirror, framed.
  b.Box({0.f, 1.62f, d * 0.5f - 0.03f}, {0.5f, 0.3f, 0.012f}, kCharcoal);
  b.Box({0.f, 1.62f, d * 0.5f - 0.037f}, {0.46f, 0.26f, 0.004f}, kMirror);
  b.Box({-0.1f, 1.66f, d * 0.5f - 0.04f}, {0.03f, 0.16f, 0.002f}, kWhite);
  const float inner = w - 0.08f;
  for (float top : {0.62f, 0.86f, 1.1f, 1.34f})
    r.shelves.push_back(Shelf(b, top, inner, 0.02f, towerD - 0.04f,
                              towerZ - 0.008f + (towerD - 0.04f) * 0.5f, 5, inner - 0.16f,
                              (towerD - 0.04f) * 0.42f, kWhite, kCoral));
  r.customerStand = {0.f, 0.f, -0.8f};
  b.Finish(r);
  return r;
}

}  // namespace

RackModel BuildRackModel(RackKind kind) {
  // Built once per kind; every rack of a kind shares the mesh.
  static const RackModel shoe = ShoeWall();
  static const RackModel sockHat = SockHatRack();
  static const RackModel glasses = GlassesStand();
  switch (kind) {
    case RackKind::ShoeWall:
      return shoe;
    case RackKind::GlassesStand:
      return glasses;
    default:
      return sockHat;  // an unknown stand id still gets a usable rack
  }
}

}  // namespace content::models
