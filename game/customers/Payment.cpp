/*
 * Chooses card or cash for a customer, shows the chosen object and, once the player taps it within
 * rayDistance, opens the matching payment screen and hides it again. No separate state records the
 * offer: the active flag of the card or cash object is the offer, which is what offered() reads
 * back.
 */
#include "game/customers/Payment.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Animator.h"
#include "game/core/GameManager.h"
#include "game/customers/AI_Character.h"
#include "game/customers/AI_Controller.h"
#include "game/customers/CheckoutLine.h"
#include "game/pointing/TryOutLine.h"

namespace game {

void Payment::Open() { Open(world().random.Range(0, 100)); }

// An unset link means nothing is offered, with no fallback to the other kind: draw 50 without a
// card shows nothing, even when the cash is set.
void Payment::Open(int draw) {
  // 51 in 100 pay by card.
  if (draw <= 50) {
    if (paymentCard) paymentCard->Open(character.get());
  } else if (paymentCash) {
    paymentCash->Open(character.get());
  }
}

// The card is asked first, so it is the answer if both objects are active.
const char* Payment::offered() const {
  if (paymentCard && paymentCard->gameObject()->activeSelf()) return "card";
  if (paymentCash && paymentCash->gameObject()->activeSelf()) return "cash";
  return "";
}

void PaymentCard::Awake() {
  if (GameManager* gm = GameManager::Instance()) rayDistance = gm->info.raycastDistance;
}

void PaymentCard::Open(AI_Character* c) {
  gameObject()->SetActive(true);
  if (myTryOutline) myTryOutline->OpenOutline(true);
  character = c;
}

void PaymentCard::OnClick(float distance) {
  if (distance > rayDistance) return;
  if (AI_Controller* ai = AI_Controller::Instance(); ai && ai->my_Case) ai->my_Case->OpenCard();
  // Ends the pose of holding out the money.
  if (character && character->animator) character->animator->SetTrigger("Idle");
  gameObject()->SetActive(false);
}

void PaymentCash::Awake() {
  if (GameManager* gm = GameManager::Instance()) rayDistance = gm->info.raycastDistance;
}

void PaymentCash::Open(AI_Character* c) {
  gameObject()->SetActive(true);
  if (myTryOutline) myTryOutline->OpenOutline(true);
  character = c;
  for (auto& note : moneyObjects) {
    if (!note) continue;
    note->gameObject()->SetActive(true);
    note->OpenOutline(true);
  }
}

void PaymentCash::OnClick(float distance) {
  if (distance > rayDistance) return;
  if (AI_Controller* ai = AI_Controller::Instance(); ai && ai->my_Case) ai->my_Case->OpenCash();
  if (character && character->animator) character->animator->SetTrigger("Idle");
  gameObject()->SetActive(false);
  // The notes were activated one by one in Open, so each is darkened and hidden the same way.
  for (auto& note : moneyObjects) {
    if (!note) continue;
    note->CloseOutline();
    note->gameObject()->SetActive(false);
  }
}

}  // namespace game
