#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavSurface;

// Walks its object over the World's NavSurface to a destination, avoiding other agents. The
// object's position follows the agent and it turns to face where it walks. Disabling the
// component takes the agent off the surface and forgets its path; moving the object from game
// code places the agent there, and it walks on to its destination.
class NavMeshAgent : public ComponentT<NavMeshAgent> {
 public:
  static constexpr const char* kTypeName = "NavMeshAgent";
  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& o);
  ~NavMeshAgent() override;

  // Tuning, read every frame.
  float speed = 3.5f;            // units per second
  float angularSpeed = 120.f;    // degrees per second
  float acceleration = 8.f;      // units per second squared
  float stoppingDistance = 0.f;  // stops this close to the destination
  float radius = 0.3f;
  float height = 1.8f;
  bool updateRotation = true;
  bool isStopped = false;  // holds the agent where it is; clearing it walks on

  // Asks for a path to the surface point nearest `target`. False when there is no surface
  // near the agent or the target.
  bool SetDestination(const Vec3& target);
  void ResetPath();
  const Vec3& destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  // True from SetDestination until the path has been planned.
  bool pathPending() const;
  bool hasPath() const;
  // Along the planned path; the straight distance while it is being planned.
  float remainingDistance() const;
  Vec3 velocity() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  // Places the agent at the surface point nearest `p`; the path is forgotten.
  bool Warp(const Vec3& p);

  // While set, the agent never moves its object: it stands in the crowd where its object is,
  // moving as the object moves (the player's body, a person standing still), and the other
  // agents steer around it. It has no path of its own; setting it forgets the path, clearing it
  // puts the agent back on the surface at its object to walk again.
  void SetFollowObject(bool follow);
  bool followsObject() const { return followObject_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavSurface;
  NavSurface* surface_ = nullptr;
  int crowdIndex_ = -1;
  Vec3 destination_{0.f};
  bool hasDestination_ = false;
  bool stoppedApplied_ = false;
  bool arrived_ = false;  // within stoppingDistance: held still until a new destination
  bool followObject_ = false;
  Vec3 lastPosition_{0.f};  // where the agent last put its object
};

}  // namespace eng
