#pragma once
// Private to engine/nav: included only by its .cpp files, never by a public header.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/nav/NavSurface.h"

namespace eng {

namespace nav_detail {

struct FreeMesh {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct FreeQuery {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct FreeCrowd {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Triangles gathered from the scene, in Recast's layout.
struct Geometry {
  std::vector<float> verts;  // x, y, z
  std::vector<int> tris;
  std::vector<bool> unwalkable;  // per triangle: solid, but never walked on
};

inline const float* Ptr(const Vec3& v) { return &v.x; }
inline Vec3 FromFloats(const float* f) { return {f[0], f[1], f[2]}; }

// Agents snap to the surface within this box around where they stand or aim.
inline constexpr float kSnapExtents[3] = {2.f, 2.f, 2.f};

}  // namespace nav_detail

struct NavSurface::Impl {
  // Freed crowd first: it points into the mesh.
  std::unique_ptr<dtNavMesh, nav_detail::FreeMesh> mesh;
  std::unique_ptr<dtNavMeshQuery, nav_detail::FreeQuery> query;
  std::unique_ptr<dtCrowd, nav_detail::FreeCrowd> crowd;
  dtQueryFilter filter;

  ~Impl() { Reset(); }
  void Reset() {
    crowd.reset();
    query.reset();
    mesh.reset();
  }
  // Builds mesh, query and crowd from the geometry; false leaves all three empty.
  bool Build(const NavSettings& s, const nav_detail::Geometry& g);
};

}  // namespace eng
