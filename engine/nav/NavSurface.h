#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class NavMeshAgent;

// How the walkable surface is built. Changes apply at the next Rebuild().
struct NavSettings {
  float agentRadius = 0.3f;  // walls and obstacles are kept this far from the surface's edge
  float agentHeight = 1.8f;  // the headroom an agent needs
  float agentMaxClimb = 0.3f;
  float agentMaxSlope = 45.f;  // degrees
  float cellSize = 0.1f;       // horizontal resolution
  float cellHeight = 0.05f;
  float minRegionArea = 0.5f;            // square units: smaller islands are dropped
  std::uint32_t layerMask = kAllLayers;  // layers whose colliders are geometry
  bool useBounds = false;                // build only inside `bounds`
  Bounds bounds;
  int maxAgents = 64;
  float maxAgentRadius = 1.f;  // agents wider than this cannot join the crowd
};

// The walkable surface of a World, built from its colliders, and the crowd of NavMeshAgents
// that walk on it. Geometry: every enabled, solid collider on a layer of `layerMask` that is
// static or on a kinematic body, unless a NavModifier excludes it or it belongs to an agent.
// An agent may instead follow its object (NavMeshAgent::SetFollowObject): it then stands in
// the crowd as an obstacle that the others steer around.
// Create() registers it as a system and as the World's NavSurface service; destroying it
// undoes both and must happen before the World goes away. The crowd moves at the start of
// every frame, by the frame's game time.
class NavSurface : public System {
 public:
  static std::unique_ptr<NavSurface> Create(World& world, const NavSettings& settings = {});
  ~NavSurface() override;
  NavSurface(const NavSurface&) = delete;
  NavSurface& operator=(const NavSurface&) = delete;

  NavSettings settings;

  // Builds the surface from the scene as it is now, at once; agents are placed on the new
  // surface and walk on to their destinations around whatever changed. False when nothing
  // walkable was found (agents then stand still until a later rebuild succeeds).
  bool Rebuild();
  bool hasSurface() const;
  // Counts the rebuilds, successful or not.
  std::uint64_t revision() const { return revision_; }
  std::size_t polygonCount() const;

  // The straight path from the surface point nearest `from` to the one nearest `to`: start,
  // every turn, end. False (with the corners of the partial path) when `to` cannot be reached.
  bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
  // The surface point nearest `p`, if there is one within maxDistance.
  std::optional<Vec3> SamplePosition(const Vec3& p, float maxDistance) const;

  void BeginFrame(World& world) override;

  struct Impl;

 private:
  friend class NavMeshAgent;
  explicit NavSurface(World& world);
  void Register(NavMeshAgent* a);
  void Unregister(NavMeshAgent* a);
  bool Place(NavMeshAgent& a, const Vec3& at);
  bool Request(NavMeshAgent& a);
  // Puts an agent that follows its object where the object is, with the object's velocity.
  void Follow(NavMeshAgent& a, float dt);

  World& world_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavMeshAgent*> agents_;
  std::uint64_t revision_ = 0;
};

}  // namespace eng
