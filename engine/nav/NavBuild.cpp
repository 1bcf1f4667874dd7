/*
 * Turns scene triangles into the mesh, query and crowd that the rest of the navigation code works
 * on. Each Recast stage feeds the next: triangles become voxel spans, then an open-space field,
 * regions, contours and polygons, which Detour packs into a single tile. Intermediates sit in
 * owning pointers, so any early return frees them. A failure at any stage leaves mesh, query and
 * crowd all empty, so callers can test one of them for null.
 */
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/NavSurfaceImpl.h"

namespace eng {

namespace {

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Set on polygons here and demanded by both query filters below; a polygon with flags 0 is passed
// over by every search.
constexpr unsigned short kWalkFlag = 1;
// Beyond this many cells a side the build would take too long and too much memory.
constexpr int kMaxGridSide = 4096;

}  // namespace

bool NavSurface::Impl::Build(const NavSettings& s, const nav_detail::Geometry& g) {
  // The old surface goes before anything is checked, so a failed build leaves none rather than the
  // previous one.
  Reset();
  const int nverts = static_cast<int>(g.verts.size() / 3);
  const int ntris = static_cast<int>(g.tris.size() / 3);
  if (ntris == 0) return false;

  rcConfig cfg{};
  cfg.cs = std::max(s.cellSize, 0.01f);
  cfg.ch = std::max(s.cellHeight, 0.01f);
  cfg.walkableSlopeAngle = std::clamp(s.agentMaxSlope, 0.f, 89.f);
  // World units become voxel counts, rounded to the strict side: height and radius up, climb down.
  // With the default settings height is 1.8 / 0.05 = 36 cells, climb 0.3 / 0.05 = 6 and radius 0.3
  // / 0.1 = 3.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(std::max(s.minRegionArea, 0.f) / (cfg.cs * cfg.cs));
  // Counted in cells, so its real size follows cellSize: 400 cells of 0.1 by 0.1 cover 4 square
  // units.
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
  // The bounds can only shrink the geometry's own box: x from -10 to 10 with bounds from 4 to 30
  // leaves 4 to 10. No horizontal overlap ends the build.
  if (s.useBounds) {
    for (int i = 0; i < 3; ++i) {
      cfg.bmin[i] = std::max(cfg.bmin[i], s.bounds.min[i]);
      cfg.bmax[i] = std::min(cfg.bmax[i], s.bounds.max[i]);
    }
    if (cfg.bmin[0] >= cfg.bmax[0] || cfg.bmin[2] >= cfg.bmax[2]) return false;
  }
  // Headroom above the highest geometry.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > kMaxGridSide || cfg.height > kMaxGridSide)
    return false;

  rcContext ctx(false);
  // Recast only writes the triangles it finds walkable, so steep or downward-facing ones keep this
  // null area. It judges by the winding, which is why colliders must emit outward faces.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(),
                          ntris, areas.data());
  // These triangles are still rasterized, so they block the way and take up headroom; they just
  // offer no floor.
  for (std::size_t i = 0; i < areas.size(); ++i)
    if (g.unwalkable[i]) areas[i] = RC_NULL_AREA;

  Heightfield hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *hf,
                            cfg.walkableClimb))
    return false;
  // Goes before the ledge filter: it makes low steps within the climb height walkable again, and
  // the later filters then judge those spans too.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return false;
  hf.reset();
  // Pulls the edge in by the agent's radius, so that paths can treat the agent as a point and
  // still keep its body out of walls.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  // Regions grow from this distance field, so it has to be built first.
  if (!rcBuildDistanceField(&ctx, *chf)) return false;
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return false;
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  // The detail mesh samples heights from the compact field, which is why chf must live until here.
  Detail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return false;
  if (pmesh->npolys == 0) return false;
  for (int i = 0; i < pmesh->npolys; ++i) {
    // The flag is taken from the area before the next line overwrites it with 0; swapped, no
    // polygon would be walkable.
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour wants these in world units, not the voxel counts kept in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
  std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return false;

  mesh.reset(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh takes the data only when it succeeds
    Reset();
    return false;
  }
  query.reset(dtAllocNavMeshQuery());
  crowd.reset(dtAllocCrowd());
  // The query may use 2048 search nodes; a search that runs out of them ends with a partial path.
  if (!query || dtStatusFailed(query->init(mesh.get(), 2048)) || !crowd ||
      !crowd->init(std::max(s.maxAgents, 1), std::max(s.maxAgentRadius, s.agentRadius),
                   mesh.get())) {
    Reset();
    return false;
  }
  // FindPath uses this filter and the crowd its own filter 0; both get the same flags so that
  // agents and path queries agree on what is walkable.
  filter.setIncludeFlags(kWalkFlag);
  filter.setExcludeFlags(0);
  if (dtQueryFilter* f = crowd->getEditableFilter(0)) {
    f->setIncludeFlags(kWalkFlag);
    f->setExcludeFlags(0);
  }
  // Avoidance quality from cheap to good, as agents pick by obstacleAvoidanceType.
  dtObstacleAvoidanceParams ap;
  // Starts from the crowd's own values, so fields the loop doesn't set keep their defaults. Each
  // row holds divisions, rings and depth: type 2, which Place() picks for walkers, gets 7, 2 and
  // 3.
  std::memcpy(&ap, crowd->getObstacleAvoidanceParams(0), sizeof(ap));
  const unsigned char levels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    ap.velBias = 0.5f;
    ap.adaptiveDivs = levels[i][0];
    ap.adaptiveRings = levels[i][1];
    ap.adaptiveDepth = levels[i][2];
    crowd->setObstacleAvoidanceParams(i, &ap);
  }
  return true;
}

}  // namespace eng
