#pragma once
// The movable part of a piece of furniture: it follows the player while moved, lights up in
// the positive colour only where it may be put down, turns in steps and is put down.
#include <vector>

#include "engine/core/Component.h"
#include "game/pointing/Pointing.h"

namespace eng {
class Collider;
class GameObject;
}  // namespace eng

namespace game {

class CarryAvailablePlace;
class TryOutLine;

class Carry : public eng::ComponentT<Carry>, public IOutline {
 public:
  static constexpr const char* kTypeName = "Carry";
  static constexpr float kTurnStep = 15.f;  // degrees per press of a turn button

  eng::Link<eng::GameObject> moveObject;  // the whole piece; its own object when not set
  bool isMove = false;
  std::vector<eng::Link<eng::GameObject>> collidedObjects;  // each overlapping object once
  std::vector<eng::Link<TryOutLine>> outlines;
  eng::Link<CarryAvailablePlace> carryAvailable;

  // Starts moving the piece after `playerMoveTransform`; isCreated (just out of its box) turns
  // it square to the world.
  Carry* SetParent(eng::GameObject* playerMoveTransform, bool isCreated);
  // Puts the piece down where it may stand; otherwise only shows the negative outline.
  void InvokePlace();
  void InvokeLeftTurn();
  void InvokeRightTurn();
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;

  // The piece may be put down here: it touches exactly one thing, a place zone.
  bool isAvailablePlace();

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider* other) override;
  void OnTriggerExit(eng::Collider* other) override;

 private:
  void OnMove();
  void Follow();
  void Turn(float degrees);
  eng::GameObject* piece();
  eng::Link<eng::GameObject> follow_;
  // How many of the piece's colliders touch each object of collidedObjects (the frame and the
  // trigger volume both report the zone they stand in).
  std::vector<int> touches_;
};

}  // namespace game
