/*
 * Turns a long press on a standing piece into picking it up. Began casts a ray through the touch
 * and remembers the Carry it meets, Hold accumulates time and fills the ring, and MoveEndClick
 * abandons an unfinished hold. The three handlers share carryBegan, so Hold does nothing until
 * Began has found a piece that is not already moving. Completion hands the piece to the player
 * through OnCarry.
 */
#include "game/stock/CarryDetector.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/scene/VirtualCamera.h"
#include "engine/ui/Widgets.h"
#include "game/core/UIManager.h"
#include "game/input/TouchManager.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/stock/Carry.h"

namespace game {

void CarryDetector::OnEnable() {
  TouchManager* touch = TouchManager::Instance();
  if (!touch) return;
  touch->onBeganHandler.Add(this, &CarryDetector::Began);
  touch->onHoldHandler.Add(this, &CarryDetector::Hold);
  touch->onEndHandler.Add(this, &CarryDetector::MoveEndClick);
  // Remembers the manager that was subscribed to, so OnDisable removes the handlers from that same
  // object rather than from whatever the instance is by then.
  listening_ = touch;
}

void CarryDetector::OnDisable() {
  if (TouchManager* touch = listening_.get()) {
    touch->onBeganHandler.Remove(this, &CarryDetector::Began);
    touch->onHoldHandler.Remove(this, &CarryDetector::Hold);
    touch->onEndHandler.Remove(this, &CarryDetector::MoveEndClick);
  }
  listening_ = nullptr;
}

void CarryDetector::SetFill(float amount) {
  if (!fillImage) return;
  fillImage->fillAmount = amount;
  // An empty ring is not drawn at all.
  fillImage->gameObject()->SetActive(amount > 0.f);
}

bool CarryDetector::Cast(eng::Vec3 pos) {
  const eng::World& w = world();
  const eng::Camera* cam = eng::Camera::main(&w);
  auto* physics = w.service<eng::PhysicsWorld>();
  if (!cam || !physics) return false;
  ray = cam->ScreenPointToRay(
      {pos.x, pos.y}, {static_cast<float>(w.screenWidth), static_cast<float>(w.screenHeight)});
  const auto found = physics->Raycast(ray.origin, ray.direction, distance, layer, false);
  // A miss resets hit to its default, so no result of an earlier cast lingers.
  hit = found ? *found : eng::RaycastHit{};
  return found.has_value();
}

// The world is behind a panel, the player stands at the checkout (its view replaces the
// player's camera), or the hands are full.
bool CarryDetector::Blocked() const {
  if (UIManager::HasInstance() && UIManager::Instance()->blockingUI()) return true;
  const Player* player = Player::Instance();
  if (!player) return true;
  if (player->myCamera && !player->myCamera->enabled()) return true;
  return player->isHandFul();
}

void CarryDetector::Began(eng::Vec3 pos, float /*pressTime*/) {
  if (Blocked()) return;
  carryBegan = nullptr;
  waitTime = 0;
  myPressTime = 0;
  SetFill(0);
  if (!Cast(pos)) return;
  Carry* carry = hit.bodyObject ? hit.bodyObject->GetComponent<Carry>() : nullptr;
  // The physics body is asked first, as the ray may strike a child collider; the struck object
  // itself is the fallback.
  if (!carry && hit.gameObject) carry = hit.gameObject->GetComponent<Carry>();
  if (carry && !carry->isMove) carryBegan = carry;
  objectPos = hit.point;
}

void CarryDetector::Hold(eng::Vec3 pos, float /*pressTime*/) {
  if ((UIManager::HasInstance() && UIManager::Instance()->blockingUI()) || !carryBegan ||
      carryBegan->isMove)
    return;
  const Player* player = Player::Instance();
  // Walking faster than 0.5 forgets the piece, so slowing down again does not resume the hold; a
  // new touch is needed.
  if (player && player->movement && player->movement->velocity > kWalkLimit) {
    myPressTime = 0;
    carryBegan = nullptr;
    SetFill(0);
    return;
  }
  waitTime += world().time.deltaTime;
  if (waitTime <= kPause) {
    myPressTime = 0;
    SetFill(0);
    return;
  }
  if (!Cast(pos)) return;
  // With speed 2 and a threshold of 3, progress takes about 1.5 seconds after the one-second
  // pause, so a pick-up needs roughly 2.5 seconds in all.
  myPressTime += world().time.deltaTime * speed;
  SetFill(myPressTime / kPickUpAt);
  if (myPressTime > kPickUpAt) {
    Carry* carry = carryBegan;
    SetFill(0);
    if (Player* p = Player::Instance()) p->OnCarry(carry, false);
  }
}

void CarryDetector::MoveEndClick(eng::Vec3 /*pos*/, float /*pressTime*/) {
  if (!carryBegan || carryBegan->isMove) return;
  SetFill(0);
  carryBegan = nullptr;
}

}  // namespace game
