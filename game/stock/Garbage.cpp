/*
 * Removes empty boxes that reach the bin and shows hints while the player looks at it. Wall
 * collisions and the mouth's trigger both end in ThrowAway, which alone decides whether a box is
 * removed. Looking is reported by repeated OnCross calls, each restarting a grace timer; when the
 * calls stop, the timer runs out and OutCross clears the outline and description.
 */
#include "game/stock/Garbage.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/Player.h"
#include "game/pointing/TryOutLine.h"
#include "game/stock/Box.h"
#include "game/stock/SelectableObject.h"
#include "game/ui/SelectableUI.h"

namespace game {

namespace {
constexpr double kParticleSeconds = 0.6;

Box* HeldBox() {
  // Requires an existing Player; empty hands, or a held object without a box, give null.
  const SelectableObject* held = Player::Instance()->selectableObject;
  return held ? held->box.get() : nullptr;
}

// The box a body belongs to: boxes are built of several colliders under one body.
Box* BoxOf(eng::GameObject* g) {
  if (!g) return nullptr;
  if (Box* b = g->GetComponent<Box>()) return b;
  return g->GetComponentInParent<Box>();
}

SelectableUI* Line() {
  return UIManager::HasInstance() ? UIManager::Instance()->selectableUI : nullptr;
}
}  // namespace

void Garbage::Awake() {
  rayDistance = GameManager::Instance()->info.raycastDistance;
  if (!outline) outline = gameObject()->GetComponentInChildren<TryOutLine>(true);
  if (myParticle) myParticle->SetActive(false);
}

// Ends a look whose grace timer is still pending, so the outline and hint do not outlast the
// disabled bin.
void Garbage::OnDisable() {
  if (grace_) {
    grace_ = {};
    OutCross();
  }
}

bool Garbage::ThrowAway(eng::GameObject* other) {
  Box* box = BoxOf(other);
  // A box still in the hands is not thrown yet, and one with products bounces off.
  if (!box || box->canGive() || box == HeldBox() || box->deliveryInfo) return false;
  // A wall and the mouth can both report the same box, so one already awaiting destruction is
  // refused.
  if (box->gameObject()->pendingDestroy()) return false;
  if (myParticle) {
    StartCoroutine(PlayParticle());
  }
  box->RemoveData();
  return true;
}

eng::Task Garbage::PlayParticle() {
  // Switching off first makes the activation take effect even when the effect is still showing
  // from a previous throw.
  myParticle->SetActive(false);
  myParticle->SetActive(true);
  co_await eng::Wait(kParticleSeconds);
  if (myParticle) myParticle->SetActive(false);
}

void Garbage::OnCollisionEnter(const eng::Collision& c) {
  ThrowAway(c.rigidbody ? c.rigidbody->gameObject() : c.gameObject);
}

void Garbage::OnCross(float distance) {
  // A look from too far away does not renew the timer, so stepping back beyond rayDistance closes
  // the hint after the grace of half a second.
  if (distance > rayDistance) return;
  StopCoroutine(grace_);
  grace_ = StartCoroutine(CheckOutCross());
  // The rest runs once per look: later calls only renew the timer, and the held box is judged when
  // the look begins.
  if (onCross) return;
  onCross = true;
  Box* held = HeldBox();
  if (!held) return;  // empty hands or furniture being moved: nothing to say
  SelectableUI* line = Line();
  if (held->canGive()) {
    if (line) line->OpenDescription(kOnlyEmpty);
    OpenOutline(false);
    return;
  }
  OpenOutline(true);
  if (line) line->OpenDescription(kThrowHint);
  GameManager::Instance()->info.doing = kDoingForceToGarbage;
}

eng::Task Garbage::CheckOutCross() {
  co_await eng::Wait(kLookGrace);
  grace_ = {};
  OutCross();
}

void Garbage::OutCross() {
  onCross = false;
  CloseOutline();
  if (SelectableUI* line = Line()) line->CloseDescription();
}

void Garbage::OpenOutline(bool isPositive) {
  if (outline) outline->OpenOutline(isPositive);
}

void Garbage::CloseOutline() {
  if (outline) outline->CloseOutline();
}

void GarbageMouth::Awake() {
  if (!garbage) garbage = gameObject()->GetComponentInParent<Garbage>();
}

void GarbageMouth::OnTriggerEnter(eng::Collider* other) {
  if (!garbage || !other) return;
  // A box has several colliders, so the body's object is preferred over the one collider that
  // entered.
  eng::Rigidbody* body = other->attachedRigidbody();
  garbage->ThrowAway(body ? body->gameObject() : other->gameObject());
}

}  // namespace game
