#pragma once
// One person in the street: a passer-by, or a customer who shops a few racks, queues, pays and
// leaves.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/customers/StuckWatch.h"

namespace eng {
class Animator;
class NavMeshAgent;
}  // namespace eng

namespace game {

class AI_Bag;
class CharacterDress;
class Payment;
class ProductBehaviour;
class Rack;

class AI_Character : public eng::ComponentT<AI_Character> {
 public:
  static constexpr const char* kTypeName = "AI_Character";
  static constexpr float kArriveDistance = 0.5f;  // at a rack
  static constexpr float kLeaveDistance = 2.f;    // at an exit, the street's end
  static constexpr int kProductTries = 5;         // shelves asked at each rack
  // The take-product clip calls Take at its grab; a model without that clip (or a clip that
  // never gets there) takes the product after this long instead of standing there for good.
  static constexpr float kTakeTimeout = 5.f;
  // A walk's target off the walkable surface (a stand point by a wall) but this close to it
  // becomes the nearest point on it, which can be reached.
  static constexpr float kTargetSnap = 1.f;
  // A customer in line held up this close to its place waits where it stands.
  static constexpr float kLineSettle = 1.f;

  // The part of its visit a character is in.
  enum class Stage { Created, PassingBy, Shopping, InLine, Leaving };

  eng::Link<CharacterDress> characterDress;
  eng::Link<eng::NavMeshAgent> navMesh;
  eng::Link<game::Payment> payment;
  eng::Link<eng::Animator> animator;  // taken from the character itself when not set
  eng::Link<AI_Bag> bag;
  eng::Vec3 targetPos{0.f};
  eng::Link<Rack> targetRack;
  eng::Link<ProductBehaviour> targetProduct;
  std::vector<eng::Link<Rack>> racks;  // still to visit, in order
  bool isTook = false;
  std::string iAmDoing;
  bool isCustomer = false;  // entered the shop (for reports; a passer-by stays false)
  int linePlace = -1;       // the checkout line's place it was sent to; -1 for none

  Stage stage() const { return stage_; }
  // Joined the checkout line (its walk ended with SetInLine) and has not begun to leave.
  bool inLine() const { return stage_ == Stage::InLine; }
  // Counts up over the run at each SetInLine: sorts the characters in line, front first.
  unsigned long lineTicket() const { return lineTicket_; }

  // A character meant to shop: picks racks among `datas` and walks to them, or walks past to
  // the spawner's outPosition when none has products.
  void FindTargetRack(const std::vector<Rack*>& datas);
  // A passer-by: walks to `target` and is removed there.
  void DontMoveShop(const eng::Vec3& target);
  // The sale is done (or nothing was found): walks out through an exit and is removed.
  void ExitCheck();
  // The last product was scanned: offers the card or the cash.
  void Payment();
  // Within d of targetPos: stops the agent and answers true.
  bool IsArrive(float d);
  void Target(const eng::Vec3& target);  // switches the agent on; no destination yet
  void GoTarget();                       // the agent walks to targetPos
  void MoveTarget(const eng::Vec3& target);
  // Turns the body about the vertical to face a point.
  void LookAt(const eng::Vec3& point);
  // The take-product clip's grab moment: the product goes into the bag.
  void Take();
  void SetCombine(int id);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnCloned() override;

 private:
  eng::Task ShoppingWalk();
  // Walks to an exit or the street's end and is removed there (or when it cannot get there).
  eng::Task LeaveWalk(bool showMove);
  // Checks IsArrive(d) every frame until it holds (walkArrived_ true) or the walker is stuck for
  // good (false). `showMove` writes "Move" between the checks.
  eng::Task WalkToTarget(float d, bool showMove);
  // The way still to go to targetPos, along the path where there is one.
  float remaining() const;
  // Asks for the way to targetPos again, from the surface where the character stands.
  void Reroute();
  // The agent stops walking and stands where it is, in the others' way.
  void Stand();

  Stage stage_ = Stage::Created;
  eng::CoroutineId walk_;
  StuckWatch watch_;
  bool walkArrived_ = false;
  bool countedInside_ = false;  // raised the shop's count, not yet lowered it
  unsigned long lineTicket_ = 0;
  eng::Vec3 watchedTarget_{0.f};
  static inline unsigned long lineTickets_ = 0;
};

}  // namespace game
