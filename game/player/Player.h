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

  SelectableObject* selectableObject = nullptr;  // the box in the hands, or none
  Carry* carry = nullptr;                        // the furniture being moved, or none
  eng::Link<eng::GameObject> carryParent;
  eng::Link<eng::GameObject> boxCarryPosition;
  eng::Link<Movement> movement;
  eng::Link<eng::VirtualCamera> myCamera;

  bool isHandFul() const { return selectableObject != nullptr || carry != nullptr; }
};

}  // namespace game
