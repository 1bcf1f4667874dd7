#pragma once
// What the player holds, and where held things go.
#include "engine/core/Component.h"
#include "game/core/Singleton.h"

namespace eng {
class GameObject;
class VirtualCamera;
}  // namespace eng

namespace game {

class SelectableObject;
class Carry;
class Movement;

class Player : public eng::ComponentT<Player, Singleton<Player>> {
 public:
  static constexpr const char* kTypeName = "Player";

  SelectableObject* selectableObject = nullptr;   // the box in the hands, or none
  Carry* carry = nullptr;                         // the furniture being moved, or none
  eng::Link<eng::GameObject> carryParent;         // the point moved furniture follows
  eng::Link<eng::GameObject> boxCarryPosition;    // a held box becomes its child
  eng::Link<eng::GameObject> boxDestroyParticle;  // played when the remover destroys the box
  eng::Link<Movement> movement;
  eng::Link<eng::VirtualCamera> myCamera;

  bool isHandFul() const { return selectableObject != nullptr || carry != nullptr; }

  // Takes a box into the hands: it sits still at boxCarryPosition.
  void OnSelect(SelectableObject* _selectObject);
  // The hands let go of the box; the box itself is the caller's business.
  void DropSelect();
  // Starts moving a piece of furniture; islookAtPlayer resets its rotation.
  void OnCarry(Carry* _carry, bool islookAtPlayer);
  // The furniture is put down.
  void DropCarry();
  // To and from the checkout station's fixed view.
  void GoCase(eng::GameObject* _transform);
  void OutCase();
  // Info.isHandFull follows the hands.
  void UpdateHands() const;
};

}  // namespace game
