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
  eng::GameObject* carryParent = nullptr;
  eng::GameObject* boxCarryPosition = nullptr;
  Movement* movement = nullptr;
  eng::VirtualCamera* myCamera = nullptr;

  bool isHandFul() const { return selectableObject != nullptr || carry != nullptr; }

  void RemapRefs(const eng::CloneMap& m) override;
};

}  // namespace game
