#pragma once
// Procedural low-poly meshes. Every builder centres its shape on the origin and gives each face
// its own vertices (flat shading). Texture coordinates run one unit per world unit (so
// Material::textureScale is "repeats per unit"), except Quad (0..1); (0,0) is a picture's
// top-left, so v grows downwards on upright faces.
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/scene/Mesh.h"

namespace eng::MeshKit {

enum class Axis { X, Y, Z };

// Translation, rotation, scale in that order of application: scale first.
Mat4 TRS(const Vec3& position, const Quat& rotation = Identity(), const Vec3& scale = Vec3(1.f));

Mesh Box(const Vec3& size = Vec3(1.f));
// A box whose twelve edges are cut by `bevel` (clamped to just under half the smallest side).
Mesh BevelBox(const Vec3& size, float bevel);
// Along Y, from -height/2 to +height/2.
Mesh Cylinder(float radius, float height, int segments = 12, bool caps = true);
// A frustum along Y; topRadius 0 gives a cone.
Mesh Cone(float bottomRadius, float topRadius, float height, int segments = 12, bool caps = true);
// Along Y; `height` is the whole length including both rounded ends.
Mesh Capsule(float radius, float height, int segments = 12, int ringsPerCap = 3);
Mesh Sphere(float radius, int segments = 12, int rings = 8);
// In the XZ plane, facing +Y.
Mesh Plane(const Vec2& size);
// In the XY plane, facing forward (-Z), as a sign or a picture; u runs to the viewer's right.
Mesh Quad(const Vec2& size);
// A simple polygon (either winding, no holes) in the plane across `axis`, pushed `depth` along
// it, centred. Point (a, b) maps to (a, b, w) for Z, (a, w, b) for Y, (w, a, b) for X.
Mesh Extrude(std::span<const Vec2> polygon, float depth, Axis axis = Axis::Z, bool caps = true);
// A profile of (radius, height) points turned about Y. Seen in the (radius, height) plane the
// outside lies to the right of the profile as it runs, so a profile from bottom to top gives an
// outward surface. Ends with a radius above 0 are closed by flat caps when asked.
Mesh Lathe(std::span<const Vec2> profile, int segments = 12, bool capBottom = true,
           bool capTop = true);

// One piece of a compound model.
struct Part {
  const Mesh& mesh;
  Mat4 transform{1.f};
  Vec4 tint{1.f};  // multiplies the piece's vertex colours
};
Mesh Merge(std::initializer_list<Part> parts);
Mesh Merge(std::span<const Part> parts);

// A coarser copy for drawing far away: corners within one `cell` (a grid of that size) become
// one, at their mean; triangles that collapse or turn over are dropped. Every kept triangle
// keeps its corners' normals, texture coordinates and colours, so it is lit as before.
Mesh Clustered(const Mesh& m, float cell);

// Triangles (index triples into `polygon`) of a simple polygon by ear clipping; either winding.
std::vector<std::uint32_t> Triangulate(std::span<const Vec2> polygon);

// Newell's normal of a polygon: robust for any planar one; unnormalised (its length is twice
// the area).
Vec3 PolygonNormal(std::span<const Vec3> p);

}  // namespace eng::MeshKit
