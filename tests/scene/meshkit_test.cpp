/*
 * Builds meshes from code and checks them through their raw index, position and normal arrays,
 * without drawing anything. One helper ties each triangle's winding to its normals, another checks
 * that normals point away from the origin, and the summed surface area reveals missing, doubled or
 * misplaced faces. The convex builders run through a table of expected counts and sizes; shapes
 * with hollows or a chosen direction get probes of their own. The last tests cover operations on
 * finished geometry: merging, transforming bounds and clustering vertices.
 */
#include "engine/scene/MeshKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using eng::Mesh;
using eng::Vec2;
using eng::Vec3;
namespace mk = eng::MeshKit;

// Every triangle's winding agrees with its vertices' normals, which are unit length, so faces
// are flat and front faces are where the normals say.
void ExpectFlatAndConsistent(const Mesh& m, const std::string& what) {
  // Comes first because the loop uses the indices unchecked. A fatal failure leaves only this
  // helper; the calling test carries on.
  ASSERT_TRUE(m.Valid()) << what;
  // Written as t + 2 < size() because size() - 2 would wrap around for an empty mesh.
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
               c = m.positions[m.indices[t + 2]];
    const Vec3 face = glm::cross(b - a, c - a);
    // The length is twice the triangle's area. A collapsed triangle has no direction, and
    // normalising it below would divide by almost zero.
    if (glm::length(face) < 1e-9f) continue;
    for (int k = 0; k < 3; ++k) {
      const Vec3 n = m.normals[m.indices[t + k]];
      ASSERT_NEAR(glm::length(n), 1.f, 1e-4f) << what;
      // 0.999 allows about 2.6 degrees between face and vertex normal, so smoothed normals on a
      // coarse shape fail.
      ASSERT_GT(glm::dot(glm::normalize(face), n), 0.999f) << what << " triangle " << t / 3;
    }
  }
}

// For shapes that are convex about the origin every face looks away from it.
void ExpectOutward(const Mesh& m, const std::string& what) {
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 centroid = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] +
                           m.positions[m.indices[t + 2]]) /
                          3.f;
    // Reads the first corner's normal only; it speaks for the whole face once
    // ExpectFlatAndConsistent has passed.
    EXPECT_GT(glm::dot(centroid, m.normals[m.indices[t]]), 0.f) << what << " triangle " << t / 3;
  }
}

// Adds up half the cross product of two edges per triangle. Winding does not matter, and faces
// that overlap or lie inside count in full.
float SurfaceArea(const Mesh& m) {
  float a = 0.f;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3 p = m.positions[m.indices[t]], q = m.positions[m.indices[t + 1]],
               r = m.positions[m.indices[t + 2]];
    a += 0.5f * glm::length(glm::cross(q - p, r - p));
  }
  return a;
}

struct ConvexCase {
  std::string name;
  std::function<Mesh()> build;
  std::size_t triangles;
  Vec3 size;   // of the bounds
  float area;  // surface area, or < 0 to skip
};

TEST(MeshKit, ConvexBuildersHaveExpectedShape) {
  constexpr float kPi = 3.14159265f;
  // Triangle counts are written as sums of parts. A cap with n corners takes n - 2 triangles, so
  // the 8-sided cylinder has 8 * 2 for the wall and 2 * 6 for the caps. The sphere has two middle
  // rings of 8 * 2 and 8 at each pole, 48 in all. Six-sided shapes have corners on the X axis: 2
  // wide in X, but only 2 * sin(60°), about 1.73, across the flats in Z.
  const std::vector<ConvexCase> cases = {
      {"box",
       [] {
         return mk::Box({2, 1, 0.5f});
       },
       12,
       {2, 1, 0.5f},
       2 * (2 * 1 + 2 * 0.5f + 1 * 0.5f)},
      // 6 faces, 12 chamfers, 8 corners.
      {"bevel box",
       [] {
         return mk::BevelBox({1, 1, 1}, 0.1f);
       },
       6 * 2 + 12 * 2 + 8,
       {1, 1, 1},
       -1},
      {"cylinder", [] { return mk::Cylinder(0.5f, 2, 8); }, 8 * 2 + 2 * 6, {1, 2, 1}, -1},
      {"cylinder without caps", [] { return mk::Cylinder(0.5f, 2, 8, false); }, 16, {1, 2, 1}, -1},
      {"cone", [] { return mk::Cone(1, 0, 1, 6); }, 6 + 4, {2, 1, 2 * std::sin(kPi / 3)}, -1},
      {"frustum",
       [] { return mk::Cone(1, 0.5f, 1, 6); },
       12 + 4 + 4,
       {2, 1, 2 * std::sin(kPi / 3)},
       -1},
      {"sphere", [] { return mk::Sphere(1, 8, 4); }, 8 * 2 * 2 + 8 * 2, {2, 2, 2}, -1},
      {"capsule",
       [] { return mk::Capsule(0.5f, 2, 8, 2); },
       2 * (8 + 8 * 2) + 8 * 2,
       {1, 2, 1},
       -1},
  };
  for (const auto& c : cases) {
    const Mesh m = c.build();
    ExpectFlatAndConsistent(m, c.name);
    ExpectOutward(m, c.name);
    EXPECT_EQ(m.triangleCount(), c.triangles) << c.name;
    EXPECT_EQ(m.uvs.size(), m.vertexCount()) << c.name;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(m.bounds.size()[k], c.size[k], 1e-4f) << c.name << " axis " << k;
    // The builders centre their shapes on the origin in height; ExpectOutward also relies on the
    // origin being inside.
    EXPECT_NEAR(m.bounds.center().y, 0.f, 1e-5f) << c.name;
    if (c.area >= 0) {
      EXPECT_NEAR(SurfaceArea(m), c.area, 1e-4f) << c.name;
    }
  }
}

TEST(MeshKit, BevelCutsEdgesAndClampsToTheSmallestSide) {
  const Mesh sharp = mk::Box({1, 1, 1});
  const Mesh bevelled = mk::BevelBox({1, 1, 1}, 0.1f);
  EXPECT_LT(SurfaceArea(bevelled), SurfaceArea(sharp));
  // No vertex sits on a box corner any more.
  for (const Vec3& p : bevelled.positions)
    EXPECT_LT(glm::length(p), glm::length(Vec3(0.5f)) - 1e-3f);
  // A bevel larger than half the thinnest side would turn faces inside out.
  const Mesh thin = mk::BevelBox({1, 0.1f, 1}, 0.5f);
  ExpectFlatAndConsistent(thin, "thin");
  ExpectOutward(thin, "thin");
  // The clamp has to shrink the bevel and not the box: the side stays 0.1 thick although a bevel
  // of 0.5 was asked for.
  EXPECT_NEAR(thin.bounds.size().y, 0.1f, 1e-5f);
}

TEST(MeshKit, FlatPiecesFaceTheirDocumentedWay) {
  const Mesh plane = mk::Plane({4, 2});
  EXPECT_EQ(plane.triangleCount(), 2u);
  EXPECT_EQ(plane.normals[0], eng::kUp);
  // The two sizes of a plane go to X and Z, since it lies flat with its normal up.
  EXPECT_NEAR(plane.bounds.size().x, 4, 1e-6f);
  EXPECT_NEAR(plane.bounds.size().z, 2, 1e-6f);
  ExpectFlatAndConsistent(plane, "plane");

  const Mesh quad = mk::Quad({1, 2});
  ExpectFlatAndConsistent(quad, "quad");
  EXPECT_EQ(quad.normals[0], eng::kForward);
  // The picture's top-left corner is at the top, on the viewer's left (+X seen from the front).
  for (std::size_t i = 0; i < quad.vertexCount(); ++i)
    if (quad.uvs[i] == Vec2(0, 0)) {
      // Half the width and half the height of {1, 2}, as for a quad centred on the origin.
      EXPECT_EQ(quad.positions[i], Vec3(0.5f, 1, 0));
    }
}

TEST(MeshKit, TriangulateCoversConcavePolygonsInEitherWinding) {
  // An L shape of area 3.
  std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  // The first pass takes the corners as listed, the second takes them reversed. The reversal waits
  // until the end of the pass because the triangles index into the current order.
  for (int reversed = 0; reversed < 2; ++reversed) {
    const auto tris = mk::Triangulate(l);
    // Six corners give 4 triangles, so 12 indices. It is fatal because the loop below reads three
    // at a time.
    ASSERT_EQ(tris.size(), (l.size() - 2) * 3);
    float area = 0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
      const Vec2 a = l[tris[t]], b = l[tris[t + 1]], c = l[tris[t + 2]];
      // Positive or negative by winding. The sign is dropped because only the covered area matters
      // here, but a zero would mean a collapsed triangle.
      const float signedArea = 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
      EXPECT_GT(std::abs(signedArea), 0.f);
      area += std::abs(signedArea);
    }
    // Filling the notch would show up here: the convex hull of the L has an area of 3.5.
    EXPECT_NEAR(area, 3.f, 1e-5f);
    std::reverse(l.begin(), l.end());
  }
  EXPECT_TRUE(mk::Triangulate(std::vector<Vec2>{{0, 0}, {1, 0}}).empty());
}

TEST(MeshKit, ExtrudeMakesClosedPrismsAlongEachAxis) {
  const std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  const float perimeter = 8.f, area = 3.f, depth = 0.5f;
  for (auto axis : {mk::Axis::X, mk::Axis::Y, mk::Axis::Z}) {
    const Mesh m = mk::Extrude(l, depth, axis);
    const std::string what = "axis " + std::to_string(static_cast<int>(axis));
    ExpectFlatAndConsistent(m, what);
    // Six walls of 2 triangles and two L-shaped caps of 4 make 20.
    EXPECT_EQ(m.triangleCount(), l.size() * 2 + 2 * (l.size() - 2)) << what;
    // Walls 8 * 0.5 plus caps 2 * 3 make 10.
    EXPECT_NEAR(SurfaceArea(m), perimeter * depth + 2 * area, 1e-4f) << what;
    // The enum value doubles as the vector component, so X, Y and Z must stay 0, 1 and 2.
    const int a = static_cast<int>(axis);
    EXPECT_NEAR(m.bounds.size()[a], depth, 1e-6f) << what;
    // Walls look away from the solid: a point just outside each face is outside the L.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const Vec3 c = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] +
                      m.positions[m.indices[t + 2]]) /
                     3.f;
      // The step is far smaller than the arms and the depth, so it cannot cross the solid and come
      // out on the other side. At the wall x = 2 a correct normal gives 2.01, outside; a flipped
      // one gives 1.99, inside.
      const Vec3 probe = c + m.normals[m.indices[t]] * 0.01f;
      Vec2 p2;
      float w;
      // Takes the probe back to profile coordinates, with w along the extrusion. The profile's
      // first coordinate is y for axis X and x for the other two.
      switch (axis) {
        case mk::Axis::X:
          p2 = {probe.y, probe.z}, w = probe.x;
          break;
        case mk::Axis::Y:
          p2 = {probe.x, probe.z}, w = probe.y;
          break;
        default:
          p2 = {probe.x, probe.y}, w = probe.z;
          break;
      }
      // The L is the union of a 2 x 1 bar and a 1 x 2 bar.
      const bool inL = p2.x > 0 && p2.y > 0 && ((p2.x < 2 && p2.y < 1) || (p2.x < 1 && p2.y < 2));
      // The solid is centred along the axis, from -0.25 to 0.25, so a probe off a cap sits at 0.26
      // and counts as outside.
      EXPECT_FALSE(inL && std::abs(w) < depth / 2) << what << " triangle " << t / 3;
    }
  }
}

TEST(MeshKit, LatheOrientsByProfileDirection) {
  // A bottle: up the outside, flat top.
  const std::vector<Vec2> up = {{0.3f, 0}, {0.3f, 0.6f}, {0.1f, 0.8f}, {0.1f, 1.f}};
  const Mesh bottle = mk::Lathe(up, 10);
  ExpectFlatAndConsistent(bottle, "bottle");
  // Three profile segments around 10 sides give 60 triangles, and two caps of 10 corners add 8
  // each: 76.
  EXPECT_EQ(bottle.triangleCount(), 3u * 10 * 2 + 2 * 8);
  for (std::size_t t = 0; t < bottle.indices.size(); t += 3) {
    const Vec3 n = bottle.normals[bottle.indices[t]];
    const Vec3 p = bottle.positions[bottle.indices[t]];
    // Leaves out the caps, whose vertical normals have no radial part. The sloping shoulder, with
    // n.y near 0.7, is still checked.
    if (std::abs(n.y) < 0.99f) {
      EXPECT_GT(glm::dot(Vec3(p.x, 0, p.z), n), 0.f);  // sides look outwards
    }
  }
  // Running the profile downwards turns the surface inside out (the inside of a cup).
  const std::vector<Vec2> down(up.rbegin(), up.rend());
  // Both caps are off, so the loop needs no such exception; a cap's dot product of 0 would fail
  // it.
  const Mesh inside = mk::Lathe(down, 10, false, false);
  for (std::size_t t = 0; t < inside.indices.size(); t += 3) {
    const Vec3 n = inside.normals[inside.indices[t]];
    const Vec3 p = inside.positions[inside.indices[t]];
    EXPECT_LT(glm::dot(Vec3(p.x, 0, p.z), n), 0.f);
  }
}

TEST(MeshKit, MergeTransformsTintsAndKeepsMirroredPartsOutward) {
  const Mesh box = mk::Box({1, 1, 1});
  const Mesh ball = mk::Sphere(0.5f, 6, 4);
  const Mesh merged = mk::Merge({
      {box, mk::TRS({0, 0.5f, 0})},
      {ball, mk::TRS({0, 1.5f, 0}, eng::EulerDeg(0, 45), Vec3(1, 2, 1)), {1, 0, 0, 1}},
      {box, mk::TRS({3, 0, 0}, eng::Identity(), {-1, 1, 1})},  // mirrored
  });
  ASSERT_TRUE(merged.Valid());
  // Parts are appended in the order given, which lets the checks below find each one by adding up
  // vertex counts.
  EXPECT_EQ(merged.vertexCount(), 2 * box.vertexCount() + ball.vertexCount());
  EXPECT_EQ(merged.triangleCount(), 2 * box.triangleCount() + ball.triangleCount());
  // The lowest point belongs to the mirrored box at height 0. The top is the stretched ball, 1.5 +
  // 0.5 * 2 = 2.5, and the far side is 3 + 0.5.
  EXPECT_NEAR(merged.bounds.min.y, -0.5f, 1e-5f);
  EXPECT_NEAR(merged.bounds.max.y, 2.5f, 1e-5f);
  EXPECT_NEAR(merged.bounds.max.x, 3.5f, 1e-5f);
  // Covers two traps: mirroring reverses the winding, so the index order must be swapped back, and
  // uneven scaling tilts normals unless they are transformed apart from positions and made unit
  // length again.
  ExpectFlatAndConsistent(merged, "merged");
  ASSERT_EQ(merged.colors.size(), merged.vertexCount());
  // A part without a tint gets white, so the colour array covers every vertex even when only one
  // part is coloured.
  EXPECT_EQ(merged.colors[0], eng::Vec4(1));
  EXPECT_EQ(merged.colors[box.vertexCount()], eng::Vec4(1, 0, 0, 1));
  // The mirrored box still shows its faces outside: its +X face normal points to +X.
  const std::size_t mirroredStart = box.vertexCount() + ball.vertexCount();
  for (std::size_t i = mirroredStart; i < merged.vertexCount(); ++i) {
    const Vec3 fromCentre = merged.positions[i] - Vec3(3, 0, 0);
    EXPECT_GT(glm::dot(fromCentre, merged.normals[i]), 0.f);
  }
}

TEST(MeshKit, BoundsTransformedEnclosesRotatedCorners) {
  eng::Bounds b;
  b.Encapsulate(Vec3(-1, -1, -1));
  b.Encapsulate(Vec3(1, 1, 1));
  const eng::Bounds r = b.Transformed(mk::TRS({10, 0, 0}, eng::EulerDeg(0, 45)));
  // Turned by 45 degrees about Y, the square's corner points along X, √2 from the centre; the
  // height does not change.
  EXPECT_NEAR(r.max.x, 10 + std::sqrt(2.f), 1e-5f);
  EXPECT_NEAR(r.max.y, 1, 1e-5f);
  // An empty box has no corners to carry over and must not turn into a real one.
  EXPECT_TRUE(eng::Bounds{}.Transformed(eng::Mat4(1)).empty());
}

}  // namespace

namespace {

// The coarse copies drawn far away: fewer triangles, every corner within a cell of where it
// was, the same colours, and nothing merged where the cell is finer than the detail.
TEST(MeshKit, ClusteredStaysWithinACellAndKeepsColours) {
  // 48 * 2 * 31 = 2976 triangles, so a coarse copy must come out below 1488.
  Mesh fine = mk::Sphere(0.1f, 48, 32);
  fine.SetColor({0.9f, 0.2f, 0.1f, 1.f});
  fine.RecalculateBounds();
  struct Case {
    float cell;
    bool fewer;
  };
  // The smallest cell is finer than the vertex spacing even next to the poles, about 0.0013, so
  // nothing may merge. The others divide the sphere into 10 and 5 cells across.
  for (const Case c : {Case{0.0005f, false}, Case{0.02f, true}, Case{0.04f, true}}) {
    const Mesh m = mk::Clustered(fine, c.cell);
    ASSERT_TRUE(m.Valid()) << c.cell;
    if (c.fewer) {
      EXPECT_LT(m.triangleCount() * 2, fine.triangleCount()) << c.cell;
      EXPECT_GT(m.triangleCount(), 0u) << c.cell;
    } else {
      EXPECT_EQ(m.triangleCount(), fine.triangleCount());
    }
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
      float nearest = 1e9f;
      for (const Vec3& p : fine.positions)
        nearest = std::min(nearest, glm::distance(p, m.positions[i]));
      // √3 cells is the diagonal of a cubic cell, the furthest apart two points sharing one can
      // be.
      EXPECT_LE(nearest, c.cell * std::sqrt(3.f) + 1e-5f) << c.cell;
      // The source has a single colour, so merging vertices must give exactly that colour again.
      EXPECT_EQ(m.colors[i], fine.colors[0]);
    }
    // Still a closed, outward surface of about the same size.
    EXPECT_NEAR(m.bounds.size().x, fine.bounds.size().x, 2.f * c.cell);
    ExpectOutward(m, "clustered");
  }
}

}  // namespace
