#pragma once
// One person in the street: a passer-by, or a customer who shops a few racks, queues, pays and
// leaves.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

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
};

}  // namespace game
