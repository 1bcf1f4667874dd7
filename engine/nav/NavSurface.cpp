/*
 * Owns the walkable surface and moves the agents over it. Rebuild() gathers collider triangles,
 * has Impl::Build make the mesh and crowd, then places every registered agent again. Register()
 * and Unregister() keep agents_, Place() gives an agent a crowd slot and Request() gives that slot
 * a target. BeginFrame() passes game changes to the crowd, steps it, then writes positions and
 * headings back to the objects. An agent's crowdIndex_ is -1 whenever it has no slot, and it is
 * valid only for the present crowd.
 */
#include "engine/nav/NavSurface.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModifier.h"
#include "engine/nav/NavSurfaceImpl.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using namespace nav_detail;

namespace {

// Caps both the polygons and the corners of one path; a longer route is cut short and reported as
// incomplete.
constexpr int kMaxPath = 256;
// An agent that follows its object finds the surface right under it, or is off it.
constexpr float kFollowExtents[3] = {0.3f, 1.f, 0.3f};
constexpr float kFollowerLimit = 1000.f;
// In units per second: at 60 frames a second, more than about a third of a unit in one frame
// counts as a jump.
constexpr float kFollowerMaxSpeed = 20.f;

// Bodies moved by the simulation are left out because a built surface cannot follow them.
// Kinematic ones count where they stand at the time of the build.
bool Excluded(const Collider& c, std::uint32_t layerMask) {
  const GameObject* g = c.gameObject();
  if (!c.enabled() || c.isTrigger() || (layerMask & LayerBit(g->layer())) == 0) return true;
  if (const Rigidbody* rb = c.attachedRigidbody(); rb && !rb->isKinematic()) return true;
  if (const auto* m = g->GetComponentInParent<NavModifier>();
      m && m->enabled() && m->ignoreFromBuild)
    return true;
  // An agent's own body is not an obstacle to itself.
  return g->GetComponentInParent<NavMeshAgent>() != nullptr;
}

void Collect(const World& world, const NavSettings& s, Geometry& g) {
  std::vector<Vec3> verts;
  std::vector<std::uint32_t> tris;
  for (const Collider* c : world.FindObjectsOfType<Collider>()) {
    if (Excluded(*c, s.layerMask)) continue;
    verts.clear();
    tris.clear();
    c->AppendTriangles(verts, tris);
    const auto* m = c->gameObject()->GetComponentInParent<NavModifier>();
    const bool walkable = !(m && m->enabled() && !m->walkable);
    // Each collider's indices start at 0 and are shifted past the vertices already gathered: after
    // one box of 8, index 3 becomes 11.
    const int base = static_cast<int>(g.verts.size() / 3);
    for (const Vec3& v : verts) g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
    for (std::uint32_t i : tris) g.tris.push_back(base + static_cast<int>(i));
    // One entry per triangle, as Build() looks it up by triangle number: a box's 36 indices add
    // 12.
    g.unwalkable.insert(g.unwalkable.end(), tris.size() / 3, !walkable);
  }
}

// The turn about the up axis that takes -Z to dir: 0 for -Z, a quarter turn for -X. Height is
// ignored.
float Yaw(const Vec3& dir) { return std::atan2(-dir.x, -dir.z); }

}  // namespace

NavSurface::NavSurface(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// Builds nothing: the surface stays empty until Rebuild(). Agents enabled earlier found no service
// to join, so they are registered here.
std::unique_ptr<NavSurface> NavSurface::Create(World& world, const NavSettings& settings) {
  std::unique_ptr<NavSurface> s(new NavSurface(world));
  s->settings = settings;
  world.AddSystem(s.get());
  world.SetService<NavSurface>(s.get());
  for (NavMeshAgent* a : world.FindObjectsOfType<NavMeshAgent>())
    if (a->isActiveAndEnabled()) s->Register(a);
  return s;
}

NavSurface::~NavSurface() {
  world_.RemoveSystem(this);
  // Another surface may have taken over the service since; that one is left in place.
  if (world_.service<NavSurface>() == this) world_.SetService<NavSurface>(nullptr);
  // Agents can outlive the surface. With surface_ null, their destructor and OnDisable won't call
  // back into it.
  for (NavMeshAgent* a : agents_) {
    a->surface_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

bool NavSurface::hasSurface() const { return impl_->mesh != nullptr; }

std::size_t NavSurface::polygonCount() const {
  if (!impl_->mesh) return 0;
  const dtNavMesh& m = *impl_->mesh;
  std::size_t n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t && t->header)
      n += static_cast<std::size_t>(t->header->polyCount);
  return n;
}

bool NavSurface::Rebuild() {
  ++revision_;
  // The old crowd goes with the old surface; where each agent stands carries over.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  Geometry g;
  Collect(world_, settings, g);
  // On failure the agents stay registered and keep their destinations, so a later successful
  // rebuild sets them walking again.
  if (!impl_->Build(settings, g)) return false;
  for (NavMeshAgent* a : agents_)
    if (Place(*a, a->gameObject()->position()) && a->hasDestination_) Request(*a);
  return true;
}

bool NavSurface::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
  corners.clear();
  const dtNavMeshQuery* q = impl_->query.get();
  if (!q) return false;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  q->findNearestPoly(Ptr(from), kSnapExtents, &impl_->filter, &startRef, start);
  q->findNearestPoly(Ptr(to), kSnapExtents, &impl_->filter, &endRef, end);
  // A ref stays 0 when no polygon lies within the snap box, 2 units each way.
  if (!startRef || !endRef) return false;
  dtPolyRef path[kMaxPath];
  int count = 0;
  const dtStatus st =
      q->findPath(startRef, endRef, start, end, &impl_->filter, path, &count, kMaxPath);
  if (dtStatusFailed(st) || count == 0) return false;
  // If the end can't be reached, Detour still succeeds with a path to the nearest polygon it
  // found, so success alone doesn't prove arrival.
  const bool complete = path[count - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  float target[3] = {end[0], end[1], end[2]};
  // The goal moves onto the last polygon reached; otherwise the final corner would aim at a point
  // outside the path.
  if (!complete) q->closestPointOnPoly(path[count - 1], end, target, nullptr);
  float straight[kMaxPath * 3];
  int n = 0;
  q->findStraightPath(start, target, path, count, straight, nullptr, nullptr, &n, kMaxPath);
  for (int i = 0; i < n; ++i)
    corners.push_back(FromFloats(straight + static_cast<std::ptrdiff_t>(i) * 3));
  return complete;
}

std::optional<Vec3> NavSurface::SamplePosition(const Vec3& p, float maxDistance) const {
  const dtNavMeshQuery* q = impl_->query.get();
  // Written as a negated comparison so that NaN is refused along with negative distances.
  if (!q || !(maxDistance >= 0.f)) return std::nullopt;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(q->findNearestPoly(Ptr(p), ext, &impl_->filter, &ref, nearest)) || !ref)
    return std::nullopt;
  const Vec3 out = FromFloats(nearest);
  // The search covers a box, whose corners reach further than maxDistance. With a distance of 1, a
  // point 0.8 off on two axes is inside the box but 1.13 away, and is refused.
  if (glm::distance(out, p) > maxDistance) return std::nullopt;
  return out;
}

// ---- Agents ---------------------------------------------------------------------------------

void NavSurface::Register(NavMeshAgent* a) {
  // Registering twice would list the agent twice.
  if (a->surface_ == this) return;
  a->surface_ = this;
  a->crowdIndex_ = -1;
  agents_.push_back(a);
  // Before the first build there is no crowd; Rebuild() will place the agent then.
  if (impl_->crowd) Place(*a, a->gameObject()->position());
}

void NavSurface::Unregister(NavMeshAgent* a) {
  if (a->surface_ != this) return;
  // The crowd is missing after a failed rebuild, though agents stay registered.
  if (a->crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a->crowdIndex_);
  a->crowdIndex_ = -1;
  a->surface_ = nullptr;
  std::erase(agents_, a);
}

// Always takes a new slot, which loses the old target and velocity, so a caller that wants the
// walk to go on must call Request() afterwards. On false the agent has no slot and its object has
// not been moved.
bool NavSurface::Place(NavMeshAgent& a, const Vec3& at) {
  dtCrowd* crowd = impl_->crowd.get();
  if (!crowd) return false;
  if (a.crowdIndex_ >= 0) crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  dtPolyRef ref = 0;
  float nearest[3];
  const float* extents = a.followObject_ ? kFollowExtents : kSnapExtents;
  impl_->query->findNearestPoly(Ptr(at), extents, &impl_->filter, &ref, nearest);
  if (!ref) return false;
  dtCrowdAgentParams p{};
  // Wider agents join with their radius cut to what the crowd was set up for.
  p.radius = std::min(a.radius, settings.maxAgentRadius);
  p.height = a.height;
  p.userData = &a;
  if (a.followObject_) {
    // It goes where its object goes, at once: no steering of its own, and no limit that would
    // hold back the velocity it is given.
    p.maxAcceleration = kFollowerLimit;
    p.maxSpeed = kFollowerLimit;
    p.collisionQueryRange = p.radius * 2.f;
    p.pathOptimizationRange = 0.f;
    p.updateFlags = 0;
  } else {
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    // For a radius of 0.3 these come to 3.6 and 9 units. BeginFrame repeats both factors, so
    // change them together.
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    // No separation: Detour spreads it over the whole query range (some 4 units), which held
    // walkers off a place beside people standing still. Avoidance alone keeps them apart.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 2;
  }
  a.crowdIndex_ = crowd->addAgent(nearest, &p);
  if (a.crowdIndex_ < 0) return false;  // the crowd is full
  a.stoppedApplied_ = false;
  if (!a.followObject_) a.gameObject()->SetPosition(FromFloats(nearest));
  // Read back from the object, so that BeginFrame doesn't take this placement for a move by game
  // code.
  a.lastPosition_ = a.gameObject()->position();
  return true;
}

void NavSurface::Follow(NavMeshAgent& a, float dt) {
  dtCrowd* crowd = impl_->crowd.get();
  const Vec3 at = a.gameObject()->position();
  // Example: 0.05 units in 1/60 s is 3 units per second and is passed on; a 5 unit jump would be
  // 300 and counts as standing still.
  Vec3 vel = dt > 0.f ? (at - a.lastPosition_) / dt : Vec3(0.f);
  vel.y = 0.f;
  // A jump (the player put somewhere by game code) is no walk to anticipate.
  if (glm::length(vel) > kFollowerMaxSpeed) vel = Vec3(0.f);
  a.lastPosition_ = at;
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(Ptr(at), kFollowExtents, &impl_->filter, &ref, nearest);
  if (!ref) {
    // Off the surface (the player on the road): in nobody's way until it comes back.
    if (a.crowdIndex_ >= 0) crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    return;
  }
  // The object has come back onto the surface, so it needs a slot again.
  if (a.crowdIndex_ < 0 && !Place(a, at)) return;
  dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
  if (!ag || !ag->active) return;
  dtVcopy(ag->npos, nearest);
  // The corridor and boundary describe the old spot. Left as they were, the next crowd update
  // would pull the agent back towards it.
  ag->corridor.reset(ref, nearest);
  ag->boundary.reset();
  dtVcopy(ag->vel, Ptr(vel));
  dtVcopy(ag->dvel, Ptr(vel));
  dtVcopy(ag->nvel, Ptr(vel));
  // Keeps the crowd steering at this same velocity during its update; the fields set above are
  // what it starts from.
  crowd->requestMoveVelocity(a.crowdIndex_, Ptr(vel));
}

bool NavSurface::Request(NavMeshAgent& a) {
  dtCrowd* crowd = impl_->crowd.get();
  if (!crowd || a.crowdIndex_ < 0) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(Ptr(a.destination_), kSnapExtents, &impl_->filter, &ref, nearest);
  if (!ref) return false;
  // Callers see the snapped point as the destination from here on, not the one they asked for.
  a.destination_ = FromFloats(nearest);
  a.arrived_ = false;
  if (a.isStopped) return true;  // walks there once it may move again
  return crowd->requestMoveTarget(a.crowdIndex_, ref, nearest);
}

void NavSurface::BeginFrame(World& world) {
  dtCrowd* crowd = impl_->crowd.get();
  if (!crowd) return;
  const float dt = world.time.deltaTime;
  // Agents may be placed, stopped or retuned by game code between frames.
  const std::vector<NavMeshAgent*> agents = agents_;
  for (NavMeshAgent* a : agents) {
    if (a->followObject_) {
      Follow(*a, dt);
      continue;
    }
    if (a->crowdIndex_ < 0) continue;
    // lastPosition_ is where this class last left the object, so any real difference is a move by
    // game code. If no surface is near the new spot the agent loses its slot and is skipped until
    // something places it again, such as Warp() or Rebuild().
    if (glm::distance(a->gameObject()->position(), a->lastPosition_) > 1e-3f) {
      if (Place(*a, a->gameObject()->position()) && a->hasDestination_ && !a->arrived_) Request(*a);
      if (a->crowdIndex_ < 0) continue;
    }
    // Tuning may change any frame; near the end of the way the agent brakes so that it stops
    // at its stopping distance instead of overshooting.
    const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
    dtCrowdAgentParams p = ag->params;
    p.maxSpeed = std::max(a->speed, 0.f);
    p.maxAcceleration = std::max(a->acceleration, 0.f);
    p.radius = std::min(a->radius, settings.maxAgentRadius);
    p.height = a->height;
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    const bool endInSight =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (a->hasDestination_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        endInSight) {
      const float left = std::max(a->remainingDistance() - a->stoppingDistance, 0.f);
      // The speed from which braking at the full rate stops in the distance left, sqrt(2 * a * d).
      // With acceleration 8 and 0.25 left that is 2, plus 0.05 so that it still creeps up to the
      // end.
      p.maxSpeed = std::min(p.maxSpeed, std::sqrt(2.f * p.maxAcceleration * left) + 0.05f);
    }
    // Still the live values, while p is the edited copy. The two ranges need no test because they
    // follow from the radius.
    const dtCrowdAgentParams& q = ag->params;
    if (p.maxSpeed != q.maxSpeed || p.maxAcceleration != q.maxAcceleration ||
        p.radius != q.radius || p.height != q.height)
      crowd->updateAgentParameters(a->crowdIndex_, &p);
    // Acts only on a change. Place() clears stoppedApplied_, so a stopped agent that was placed
    // anew is held again here.
    if (a->isStopped != a->stoppedApplied_) {
      a->stoppedApplied_ = a->isStopped;
      if (a->isStopped) {
        const float zero[3] = {0.f, 0.f, 0.f};
        // This replaces the move target in the crowd, which is why walking on needs a new
        // Request().
        crowd->requestMoveVelocity(a->crowdIndex_, zero);
      } else if (a->hasDestination_ && !a->arrived_) {
        Request(*a);
      } else {
        crowd->resetMoveTarget(a->crowdIndex_);
      }
    }
  }
  // With game time paused the requests above still count, but nothing moves.
  if (dt <= 0.f) return;
  crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0 || a->followObject_) continue;
    const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
    if (!ag || !ag->active) continue;
    GameObject* g = a->gameObject();
    g->SetPosition(FromFloats(ag->npos));
    a->lastPosition_ = g->position();
    const Vec3 vel = FromFloats(ag->vel);
    // Below 0.01 units per second the direction is mostly noise and would make the object twitch.
    if (a->updateRotation && vel.x * vel.x + vel.z * vel.z > 1e-4f) {
      const float current = Yaw(g->rotation() * kForward);
      float delta = Yaw(vel) - current;
      // Wraps to the short way round: from 170 to -170 degrees the difference is -340, which
      // becomes 20.
      delta = std::remainder(delta, 2.f * std::numbers::pi_v<float>);
      // At 120 degrees per second and 60 frames a second this allows 2 degrees a frame.
      const float maxTurn = glm::radians(std::max(a->angularSpeed, 0.f)) * dt;
      g->SetRotation(glm::angleAxis(current + std::clamp(delta, -maxTurn, maxTurn), kUp));
    }
    if (a->hasDestination_ && !a->arrived_ && a->stoppingDistance > 0.f &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        a->remainingDistance() <= a->stoppingDistance) {
      // hasDestination_ stays set; arrived_ is what keeps later frames from asking for the path
      // again.
      a->arrived_ = true;
      crowd->resetMoveTarget(a->crowdIndex_);
    }
  }
}

}  // namespace eng
