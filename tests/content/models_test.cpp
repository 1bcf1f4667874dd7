/*
 * Measures the meshes and pictures that the product, rack and ticket builders return, rather than
 * comparing them with stored ones. A table of kinds with size limits drives the product and icon
 * tests, which ask the library how many styles a kind has and walk them all. Product, rack and
 * ticket meshes go through one soundness check before their layout is judged, since the bounds of
 * a broken mesh would mean little. The rack test joins both sides by placing real product bounds
 * at the shelf points of the rack meant for them. Throughout, the front is at -Z and the floor is
 * y = 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/models/ProductModels.h"

namespace {

using content::models::ProductLook;
using content::models::RackKind;
using eng::Mesh;
using eng::Vec3;
namespace cm = content::models;

// The limits of a row hold for every style of its kind, so a new style has to fit them or the row
// has to be widened.
struct KindCase {
  const char* kind;
  // The product's extent along X and Z and its height, each as [low, high] in world units.
  float wide[2], deep[2], high[2];
};

// Pairs of shoes, socks and flip-flops stand side by side, so they are wider than one.
const KindCase kKinds[] = {
    {"Shoe", {0.18f, 0.26f}, {0.26f, 0.33f}, {0.06f, 0.24f}},
    {"Sock", {0.18f, 0.3f}, {0.03f, 0.08f}, {0.1f, 0.31f}},
    {"Flipflop", {0.17f, 0.26f}, {0.12f, 0.22f}, {0.16f, 0.25f}},
    {"Hat", {0.17f, 0.34f}, {0.2f, 0.34f}, {0.08f, 0.16f}},
    {"Glasses", {0.12f, 0.16f}, {0.02f, 0.06f}, {0.03f, 0.07f}},
};

// The two colours lie about 0.97 apart in RGB, so a match for one can't be a match for the other.
// All channels are inside 0..1, so holding colours to that range leaves them unchanged.
const Vec3 kMain{0.8f, 0.3f, 0.2f};
const Vec3 kAccent{0.2f, 0.6f, 0.9f};

// Alpha is dropped and the match is nearly exact, so a vertex whose colour was shaded or blended
// does not count.
bool HasColor(const Mesh& m, const Vec3& c) {
  for (const eng::Vec4& v : m.colors)
    if (glm::length(Vec3(v) - c) < 1e-4f) return true;
  return false;
}

// Every position finite, the winding agrees with the stored normals, and the closed parts
// together enclose a positive volume (a part turned inside out would cut it down).
void ExpectSound(const Mesh& m, const std::string& what) {
  // An ASSERT in a helper leaves only the helper. The calling test goes on after a failure here,
  // with the failure recorded.
  ASSERT_TRUE(m.Valid()) << what;
  ASSERT_GT(m.triangleCount(), 0u) << what;
  for (const Vec3& p : m.positions)
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << what;
  double volume = 0.0;
  int disagree = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    // The signed volume of the tetrahedron from the origin to this triangle. Faces turned towards
    // the origin subtract, so over closed parts the sum is the enclosed volume wherever the origin
    // lies. The triangle (1,0,0), (0,1,0), (0,0,1) adds 1/6.
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    const Vec3 face = glm::cross(b - a, c - a);
    // The length is twice the triangle's area. Normalizing a vector this short would give a
    // direction made of rounding noise, or a division by zero.
    if (glm::length(face) < 1e-8f) continue;  // slivers of a millimetre's fraction
    // Only the first corner's normal is compared, and 0.99 allows about 8 degrees. That suits flat
    // shading; normals smoothed across a sharp edge would be counted as disagreeing.
    if (glm::dot(glm::normalize(face), m.normals[m.indices[t]]) < 0.99f) ++disagree;
  }
  EXPECT_EQ(disagree, 0) << what << ": triangles whose winding and normal disagree";
  EXPECT_GT(volume, 0.0) << what;
}

TEST(ProductModels, EveryKindAndStyleStandsOnTheFloorAtItsSize) {
  for (const KindCase& k : kKinds) {
    // Asking for the count brings new styles under test without a change here. The ASSERT keeps a
    // count of zero from passing with an empty loop.
    const int styles = cm::ProductStyleCount(k.kind);
    ASSERT_GE(styles, 1) << k.kind;
    for (int style = 0; style < styles; ++style) {
      const std::string what = std::string(k.kind) + " style " + std::to_string(style);
      const auto mesh = cm::ProductMesh({k.kind, kMain, kAccent, style});
      ASSERT_NE(mesh, nullptr) << what;
      ExpectSound(*mesh, what);
      const eng::Bounds b = mesh->bounds;
      const Vec3 size = b.size();
      // Racks place a product by adding its bounds to a shelf point, so the origin has to be at
      // the middle of the base. An offset here would make goods float or hang off the board.
      EXPECT_NEAR(b.min.y, 0.f, 1e-4f) << what << " rests on y = 0";
      EXPECT_LT(std::abs(b.center().x), 1e-4f) << what << " centred";
      EXPECT_LT(std::abs(b.center().z), 1e-4f) << what << " centred";
      EXPECT_GE(size.x, k.wide[0]) << what;
      EXPECT_LE(size.x, k.wide[1]) << what;
      EXPECT_GE(size.z, k.deep[0]) << what;
      EXPECT_LE(size.z, k.deep[1]) << what;
      EXPECT_GE(size.y, k.high[0]) << what;
      EXPECT_LE(size.y, k.high[1]) << what;
      // Fifty racks of these are drawn at once on a phone.
      EXPECT_LE(mesh->triangleCount(), 1200u) << what;
      EXPECT_TRUE(HasColor(*mesh, kMain)) << what << " shows its main colour";
      // Glasses show their accent only darkened or paled, in the lenses.
      if (std::string(k.kind) != "Glasses") {
        EXPECT_TRUE(HasColor(*mesh, kAccent)) << what << " shows its accent";
      }
    }
  }
}

TEST(ProductModels, ProductsFaceTheCustomerAtMinusZ) {
  // A shoe's toe is low and its heel high; a cap's visor reaches forward.
  for (int style = 0; style < cm::ProductStyleCount("Shoe"); ++style) {
    const auto m = cm::ProductMesh({"Shoe", kMain, kAccent, style});
    // The highest points of the toe end and the heel end; vertices between the two zones count for
    // neither. If no vertex reached either zone both would stay 0, and the strict comparison below
    // would fail rather than pass.
    float front = 0.f, back = 0.f;
    for (const Vec3& p : m->positions) {
      if (p.z < -0.11f) front = std::max(front, p.y);
      if (p.z > 0.08f) back = std::max(back, p.y);
    }
    // With a heel 0.10 high, the toe has to stay under 0.07.
    EXPECT_LT(front, back * 0.7f) << "shoe style " << style;
  }
  // The crown's top stands behind the middle, the visor reaching out in front of it.
  const auto cap = cm::ProductMesh({"Hat", kMain, kAccent, 0});
  // Only a strictly higher vertex replaces the current one, so among equally high vertices the
  // first in mesh order decides.
  Vec3 top(0.f);
  for (const Vec3& p : cap->positions)
    if (p.y > top.y) top = p;
  EXPECT_GT(top.z, 0.03f);
}

TEST(ProductModels, EqualLooksShareAMeshAndStylesWrap) {
  const ProductLook a{"Hat", kMain, kAccent, 1};
  // Pointers are compared, not contents: equal looks have to yield the very same mesh object.
  EXPECT_EQ(cm::ProductMesh(a), cm::ProductMesh(a));
  // Hats have three styles, so 4 - 3 and -2 + 3 both come to style 1. In C++ -2 % 3 is -2, so a
  // bare remainder is not enough for negative numbers. Adding a hat style changes the numbers
  // needed here.
  EXPECT_EQ(cm::ProductMesh({"Hat", kMain, kAccent, 4}), cm::ProductMesh(a));
  EXPECT_EQ(cm::ProductMesh({"Hat", kMain, kAccent, -2}), cm::ProductMesh(a));
  // The same two colours in swapped roles are a different look, so sharing has to respect which is
  // main and which is accent.
  EXPECT_NE(cm::ProductMesh({"Hat", kAccent, kMain, 1}), cm::ProductMesh(a));
  EXPECT_NE(cm::ProductMesh({"Hat", kMain, kAccent, 0}), cm::ProductMesh(a));
  // Sunglasses darken their lenses, clear glasses keep them pale: the darkest colour differs.
  auto darkest = [](const Mesh& m) {
    // 3 is the sum for white, the brightest colour in 0..1.
    float d = 3.f;
    for (const eng::Vec4& c : m.colors) d = std::min(d, c.r + c.g + c.b);
    return d;
  };
  // Gold sums to 1.9 and the accent to 1.7, so a vertex below 0.5 can't be either colour as it was
  // passed in.
  const Vec3 gold{0.85f, 0.7f, 0.35f};
  EXPECT_LT(darkest(*cm::ProductMesh({"Glasses", gold, kAccent, 0})), 0.5f);
  EXPECT_GT(darkest(*cm::ProductMesh({"Glasses", gold, kAccent, 1})), 0.5f);
}

TEST(ProductModels, AnUnknownKindIsAParcelOnTheFloor) {
  EXPECT_EQ(cm::ProductStyleCount("Umbrella"), 0);
  // The kind has zero styles, so wrapping 7 by the style count would divide by zero; the fallback
  // has to come before that.
  const auto m = cm::ProductMesh({"Umbrella", kMain, kAccent, 7});
  ExpectSound(*m, "parcel");
  EXPECT_NEAR(m->bounds.min.y, 0.f, 1e-4f);
  EXPECT_TRUE(HasColor(*m, kMain));
  // Colours outside 0..1 are held to it, and one that is not a number becomes grey.
  const auto bright = cm::ProductMesh({"Sock", {2.f, -1.f, std::nanf("")}, kAccent, 0});
  // Each channel breaks a different rule: red is too high, green too low and blue not a number.
  // For blue only finiteness is checked, not the exact grey.
  for (const eng::Vec4& c : bright->colors) {
    ASSERT_TRUE(std::isfinite(c.b));
    EXPECT_LE(c.r, 1.f);
    EXPECT_GE(c.g, 0.f);
  }
}

int Alpha(const eng::Picture& p, int x, int y) { return p.at(x, y)[3]; }

TEST(ProductIcons, ShowTheProductInItsColoursOnATransparentSquare) {
  for (const KindCase& k : kKinds)
    for (int style = 0; style < cm::ProductStyleCount(k.kind); ++style) {
      const std::string what = std::string(k.kind) + " style " + std::to_string(style);
      const eng::Picture p = cm::ProductIcon({k.kind, kMain, kAccent, style}, 128);
      ASSERT_EQ(p.width, 128);
      ASSERT_EQ(p.height, 128);
      // Four bytes a pixel make 65536. These ASSERTs come first because the loops below read
      // pixels at fixed coordinates.
      ASSERT_EQ(p.rgba.size(), 128u * 128u * 4u);
      for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {2, 64}, {125, 64}})
        EXPECT_EQ(Alpha(p, x, y), 0) << what << " at " << x << "," << y;
      // Counted over the middle 64 by 64 pixels, a quarter of the picture, where the product
      // should be whatever its outline.
      int opaque = 0, mainLike = 0;
      for (int y = 32; y < 96; ++y)
        for (int x = 32; x < 96; ++x) {
          const std::uint8_t* px = p.at(x, y);
          // Pixels that are partly transparent, as along an outline, are left out so that only
          // solid ones are judged.
          if (px[3] < 250) continue;
          ++opaque;
          const Vec3 c(px[0] / 255.f, px[1] / 255.f, px[2] / 255.f);
          // The tolerance leaves room for light and shade. A red of 0.8 is 204 as a byte, and 174
          // to 234 still counts.
          if (std::abs(c.r - kMain.r) < 0.12f && std::abs(c.g - kMain.g) < 0.12f &&
              std::abs(c.b - kMain.b) < 0.12f)
            ++mainLike;
        }
      EXPECT_GT(opaque, 64 * 64 / 6) << what << " fills the middle";
      EXPECT_GT(mainLike, 40) << what << " in its main colour";
    }
}

TEST(ProductIcons, KindsHaveTheirOwnShapesAndAnySizeWorks) {
  auto mask = [](const eng::Picture& p) {
    std::vector<bool> m;
    // Starting at 3 in steps of 4 visits the alpha bytes only, so the masks compare outlines and
    // ignore colour.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) m.push_back(p.rgba[i] > 128);
    return m;
  };
  std::vector<std::vector<bool>> masks;
  for (const KindCase& k : kKinds)
    masks.push_back(mask(cm::ProductIcon({k.kind, kMain, kAccent, 0}, 64)));
  for (std::size_t i = 0; i < masks.size(); ++i)
    for (std::size_t j = i + 1; j < masks.size(); ++j) {
      int differ = 0;
      for (std::size_t q = 0; q < masks[i].size(); ++q) differ += masks[i][q] != masks[j][q];
      // With integer division the limit is 409, so two outlines have to differ in at least 410 of
      // 4096 pixels.
      EXPECT_GT(differ, 64 * 64 / 10)
          << kKinds[i].kind << " and " << kKinds[j].kind << " look alike";
    }
  const eng::Picture small = cm::ProductIcon({"Hat", kMain, kAccent, 2}, 24);
  EXPECT_EQ(small.width, 24);
  EXPECT_EQ(Alpha(small, 0, 0), 0);
  EXPECT_GT(Alpha(small, 12, 13), 200);
  EXPECT_EQ(cm::ProductIcon({"Hat", kMain, kAccent, 0}, 0).rgba.size(), 0u);
  // At 4 bytes a pixel this size would need 40 GB. The answer is an empty picture, as for size 0.
  EXPECT_EQ(cm::ProductIcon({"Hat", kMain, kAccent, 0}, 100000).width, 0)
      << "refused, not gigabytes";
  const eng::Picture parcel = cm::ProductIcon({"Umbrella", kMain, kAccent, 0}, 64);
  EXPECT_GT(Alpha(parcel, 32, 40), 200) << "an unknown kind still gets a picture";
}

struct RackCase {
  RackKind kind;
  std::vector<const char*> holds;  // the kinds of goods it is made for
};

TEST(RackModels, PlacesLieOnTheBoardsInsideTheFootprintWithTicketsOnTheFrontEdges) {
  const RackCase cases[] = {{RackKind::ShoeWall, {"Shoe", "Flipflop"}},
                            {RackKind::SockHatRack, {"Sock", "Hat"}},
                            {RackKind::GlassesStand, {"Glasses"}}};
  const auto ticket = cm::TicketMesh();
  for (const RackCase& rc : cases) {
    const std::string what = "rack " + std::to_string(static_cast<int>(rc.kind));
    const cm::RackModel r = cm::BuildRackModel(rc.kind);
    ASSERT_NE(r.mesh, nullptr) << what;
    ExpectSound(*r.mesh, what);
    // The y of the footprint serves as the height limit: the mesh may not rise above it, and the
    // top shelf's headroom is measured from it.
    const Vec3 f = r.footprint;
    // A rack zone of the shop is 1.8 wide and 0.8 deep.
    EXPECT_LE(f.x, 1.8f) << what;
    EXPECT_LE(f.z, 0.8f) << what;
    const eng::Bounds b = r.mesh->bounds;
    EXPECT_NEAR(b.min.y, 0.f, 1e-4f) << what;
    EXPECT_LE(b.max.y, f.y + 1e-3f) << what;
    // The side that reaches farther from x = 0 is compared with half the footprint, so a lopsided
    // rack can't pass on its total width alone.
    EXPECT_LE(std::max(-b.min.x, b.max.x), f.x * 0.5f + 1e-4f) << what;
    EXPECT_LE(std::max(-b.min.z, b.max.z), f.z * 0.5f + 1e-4f) << what;
    EXPECT_LT(r.customerStand.z, -f.z * 0.5f - 0.2f) << what << ": the customer stands in front";
    EXPECT_LT(std::abs(r.customerStand.x), f.x * 0.5f) << what;
    ASSERT_GE(r.shelves.size(), 2u) << what;
    for (std::size_t si = 0; si < r.shelves.size(); ++si) {
      const cm::ShelfLayout& s = r.shelves[si];
      const std::string shelf = what + " shelf " + std::to_string(si);
      // The shelf's centre is the middle of the board, so its top is half a thickness higher: a
      // board 0.04 thick centred at 0.50 has its top at 0.52. The front edge is towards -Z, hence
      // the minus below.
      const float top = s.center.y + s.size.y * 0.5f;
      const float front = s.center.z - s.size.z * 0.5f;
      if (si > 0) {
        EXPECT_GT(s.center.y, r.shelves[si - 1].center.y) << shelf << ": bottom to top";
      }
      ASSERT_GE(s.points.size(), 3u) << shelf;
      for (std::size_t i = 0; i < s.points.size(); ++i) {
        const Vec3 p = s.points[i];
        EXPECT_NEAR(p.y, top, 1e-4f) << shelf;
        EXPECT_LE(std::abs(p.x - s.center.x), s.size.x * 0.5f) << shelf;
        EXPECT_LE(std::abs(p.z - s.center.z), s.size.z * 0.5f) << shelf;
        if (i > 0) {
          // Someone in front looks along +Z and has +X on the left, so x has to fall from one
          // place to the next.
          EXPECT_LT(p.x, s.points[i - 1].x) << shelf << ": left to right from the front";
        }
      }
      // The ticket hangs on the front edge, in front of whatever the rack has there.
      const Vec3 t = s.ticket;
      EXPECT_LT(t.z, front) << shelf;
      EXPECT_GT(t.z, front - 0.04f) << shelf;
      EXPECT_LT(std::abs(t.y - (top - s.size.y * 0.5f)), cm::kTicketHeight * 0.5f) << shelf;
      // Looks at the rack's vertices that lie behind or before the ticket's rectangle as seen from
      // the front. Each has to be no nearer the customer than the ticket's rear face.
      for (const Vec3& q : r.mesh->positions)
        if (std::abs(q.x - t.x) < cm::kTicketWidth * 0.5f &&
            std::abs(q.y - t.y) < cm::kTicketHeight * 0.5f) {
          ASSERT_GE(q.z, t.z + ticket->bounds.max.z - 1e-4f)
              << shelf << ": the ticket sinks into the rack";
        }
      // What the rack is for fits its places: side by side, under the shelf above, on the board.
      const float spacing = std::abs(s.points[0].x - s.points[1].x);
      // The gap from this board's top to the underside of the next. With a top at 0.52 and a 0.04
      // thick board centred at 0.90 above, it is 0.90 - 0.02 - 0.52 = 0.36. The top shelf has no
      // board above and uses the footprint's height less 0.15.
      const float headroom = si + 1 < r.shelves.size() ? r.shelves[si + 1].center.y -
                                                             r.shelves[si + 1].size.y * 0.5f - top
                                                       : f.y - top - 0.15f;
      for (const char* kind : rc.holds)
        for (int style = 0; style < cm::ProductStyleCount(kind); ++style) {
          const eng::Bounds pb = cm::ProductMesh({kind, kMain, kAccent, style})->bounds;
          EXPECT_LE(pb.size().x, spacing) << shelf << " " << kind << " " << style;
          EXPECT_LT(pb.size().y, headroom) << shelf << " " << kind << " " << style;
          // Goods may overhang the board by up to 2 cm at the front and, below, at the back.
          EXPECT_GE(s.points[0].z + pb.min.z, front - 0.02f)
              << shelf << " " << kind << " " << style;
          EXPECT_LE(s.points[0].z + pb.max.z, s.center.z + s.size.z * 0.5f + 0.02f)
              << shelf << " " << kind;
        }
    }
  }
}

TEST(RackModels, KindsDifferAndEachIsMadeOnce) {
  const cm::RackModel shoe = cm::BuildRackModel(RackKind::ShoeWall);
  const cm::RackModel glasses = cm::BuildRackModel(RackKind::GlassesStand);
  EXPECT_EQ(cm::BuildRackModel(RackKind::ShoeWall).mesh, shoe.mesh);
  EXPECT_NE(glasses.mesh, shoe.mesh);
  EXPECT_LT(glasses.footprint.x, shoe.footprint.x) << "the glasses stand is the narrow one";
  EXPECT_GT(glasses.shelves[0].points.size(), shoe.shelves[0].points.size())
      << "small places for glasses";
  // A value outside the enum still has to give a usable rack, with a mesh and at least one shelf.
  const cm::RackModel unknown = cm::BuildRackModel(static_cast<RackKind>(9));
  EXPECT_NE(unknown.mesh, nullptr);
  EXPECT_FALSE(unknown.shelves.empty());
}

// Whether the line along Z through (x, y) meets a triangle of `m` between z0 and z1.
bool MeetsAlongZ(const eng::Mesh& m, float x, float y, float z0, float z1) {
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    // Barycentric coordinates of (x, y) in the triangle seen along Z.
    const float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    // This is twice the triangle's signed area as seen along Z. A triangle seen edge-on has almost
    // none, and dividing by it would blow up.
    if (std::abs(d) < 1e-12f) continue;
    const float u = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
    const float v = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
    // Points exactly on an edge count as inside, so a line through the seam of two triangles does
    // not slip between them.
    if (u < 0.f || v < 0.f || u + v > 1.f) continue;
    // The third weight is what remains of 1. With u = v = 0.25 and corner depths 0, 0 and 0.04,
    // the crossing lies at 0.5 * 0.04 = 0.02.
    const float z = u * a.z + v * b.z + (1.f - u - v) * c.z;
    if (z >= z0 && z <= z1) return true;
  }
  return false;
}

// The back panel the renderer takes as opaque (what stands behind the rack is not drawn) lies
// within solid parts of the mesh: every point of it has a face just in front and just behind.
TEST(RackModels, TheBackThatHidesWhatIsBehindIsSolid) {
  for (RackKind kind : {RackKind::ShoeWall, RackKind::SockHatRack, RackKind::GlassesStand}) {
    const cm::RackModel r = cm::BuildRackModel(kind);
    // These are half extents, so the panel has to be more than 0.4 long each way; a zero panel
    // would make the grid below test a single point.
    ASSERT_GT(glm::length(r.backHalfRight), 0.2f) << static_cast<int>(kind);
    ASSERT_GT(glm::length(r.backHalfUp), 0.2f) << static_cast<int>(kind);
    for (int i = 0; i <= 10; ++i)
      for (int j = 0; j <= 10; ++j) {
        // Both factors run from -1 to 1 in steps of 0.2, so the 121 points include the panel's
        // edges and corners.
        const Vec3 p =
            r.backCenter + r.backHalfRight * (i / 5.f - 1.f) + r.backHalfUp * (j / 5.f - 1.f);
        EXPECT_TRUE(MeetsAlongZ(*r.mesh, p.x, p.y, p.z - 0.05f, p.z))
            << static_cast<int>(kind) << " in front of " << i << ", " << j;
        EXPECT_TRUE(MeetsAlongZ(*r.mesh, p.x, p.y, p.z, p.z + 0.05f))
            << static_cast<int>(kind) << " behind " << i << ", " << j;
      }
  }
}

TEST(TicketModel, IsACardOfTheTicketSizeFacingMinusZ) {
  const auto t = cm::TicketMesh();
  ExpectSound(*t, "ticket");
  const Vec3 size = t->bounds.size();
  EXPECT_NEAR(size.x, cm::kTicketWidth, 1e-4f);
  EXPECT_NEAR(size.y, cm::kTicketHeight, 1e-4f);
  EXPECT_LT(size.z, 0.01f);
  EXPECT_NEAR(t->bounds.min.z, -cm::kTicketFace, 1e-4f) << "text just in front of the face shows";
  // Multiplying by (1, 1, 0) drops depth: the card has to be centred across and up, while its
  // place along Z is set by its face.
  EXPECT_LT(glm::length(t->bounds.center() * Vec3(1.f, 1.f, 0.f)), 1e-4f);
  EXPECT_EQ(cm::TicketMesh(), t);
}

}  // namespace
