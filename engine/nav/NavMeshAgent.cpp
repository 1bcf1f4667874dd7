/*
 * Holds an agent's goal and tuning and answers questions about its walk, while NavSurface does the
 * moving. NavSurface sets surface_ and crowdIndex_ when it registers and places the agent; the
 * getters use them to read the live Detour agent. With no crowd slot they fall back to plain
 * answers such as zero velocity.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/World.h"
#include "engine/nav/NavSurfaceImpl.h"

namespace eng {

using namespace nav_detail;

namespace {

// Null before the first build, for an agent off the surface (index -1) and for a slot not in use,
// so callers need a single check.
const dtCrowdAgent* CrowdAgent(const NavSurface::Impl* impl, int index) {
  if (!impl || !impl->crowd || index < 0) return nullptr;
  const dtCrowdAgent* ag = impl->crowd->getAgent(index);
  return ag && ag->active ? ag : nullptr;
}

}  // namespace

// The surface link, crowd slot and destination are not copied: two components sharing one slot
// would remove each other's agent. The copy gets its own slot when it is enabled.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : ComponentT<NavMeshAgent>(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height),
      updateRotation(o.updateRotation),
      isStopped(o.isStopped),
      followObject_(o.followObject_) {}

NavMeshAgent::~NavMeshAgent() {
  if (surface_) surface_->Unregister(this);
}

// With no surface yet this does nothing; NavSurface::Create() picks up enabled agents later.
void NavMeshAgent::OnEnable() {
  if (auto* s = world().service<NavSurface>()) s->Register(this);
}

void NavMeshAgent::OnDisable() {
  if (surface_) surface_->Unregister(this);
  hasDestination_ = false;
  arrived_ = false;
}

// Request() reads destination_ and overwrites it with the snapped point, so the target is stored
// first and the old one put back if it is refused.
bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!surface_ || crowdIndex_ < 0 || followObject_) return false;
  const Vec3 before = destination_;
  const bool had = hasDestination_;
  destination_ = target;
  hasDestination_ = true;
  if (surface_->Request(*this)) return true;
  destination_ = before;
  hasDestination_ = had;
  return false;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  if (surface_ && surface_->impl_->crowd && crowdIndex_ >= 0)
    surface_->impl_->crowd->resetMoveTarget(crowdIndex_);
}

// Once BeginFrame has applied isStopped, the crowd holds a velocity target instead of a path, so
// both this and hasPath() answer false.
bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* ag = CrowdAgent(surface_ ? surface_->impl_.get() : nullptr, crowdIndex_);
  if (!ag || !hasDestination_) return false;
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* ag = CrowdAgent(surface_ ? surface_->impl_.get() : nullptr, crowdIndex_);
  return ag && hasDestination_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
         ag->corridor.getPathCount() > 0;
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0.f;
  const Vec3 here = gameObject()->position();
  const dtCrowdAgent* ag = CrowdAgent(surface_ ? surface_->impl_.get() : nullptr, crowdIndex_);
  if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
    return glm::distance(here, destination_);
  // The crowd keeps only the next few corners; past them, straight to the target.
  float total = 0.f;
  Vec3 at = FromFloats(ag->npos);
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 c = FromFloats(ag->cornerVerts + static_cast<std::ptrdiff_t>(i) * 3);
    total += glm::distance(at, c);
    at = c;
  }
  // Example: legs of 3 and 4 to the known corners and a straight 5 on to the target give 12. If
  // the last corner is the end, nothing is added.
  const bool reachesEnd =
      ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  if (!reachesEnd) total += glm::distance(at, FromFloats(ag->targetPos));
  return total;
}

Vec3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = CrowdAgent(surface_ ? surface_->impl_.get() : nullptr, crowdIndex_);
  return ag ? FromFloats(ag->vel) : Vec3(0.f);
}

void NavMeshAgent::SetFollowObject(bool follow) {
  // Setting the same value again must not drop the path.
  if (follow == followObject_) return;
  // Must change before Place(), which chooses the search box and crowd parameters by it.
  followObject_ = follow;
  hasDestination_ = false;
  arrived_ = false;
  // Joins the crowd again in its new part, where its object stands.
  if (surface_) surface_->Place(*this, gameObject()->position());
}

bool NavMeshAgent::Warp(const Vec3& p) {
  if (!surface_ || followObject_) return false;
  // Cleared before placing, so the path is forgotten even when no surface is near p.
  hasDestination_ = false;
  arrived_ = false;
  return surface_->Place(*this, p);
}

}  // namespace eng
