/*
 * Keeps a sale's running total and swaps the three screens by showing one and hiding another.
 * AddPrice sums the scans, then OpenCard or OpenCash hands the total to its payment panel and
 * replaces the take screen, and ResetPrice brings that screen back. Links that are unset are
 * skipped.
 */
#include "game/checkout/Monitor.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioManager.h"
#include "game/checkout/Case.h"
#include "game/checkout/CashierBehaviour.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

void Play(eng::AudioClip* clip) {
  if (GameManager* gm = GameManager::Instance(); gm && gm->audioManager)
    gm->audioManager->PlaySound(clip);
}

void Show(eng::GameObject* screen, bool on) {
  if (screen) screen->SetActive(on);
}

void HideLeaveButton(Case* c) {
  if (c && c->leaveButton) c->leaveButton->gameObject()->SetActive(false);
}

}  // namespace

void Monitor::AddPrice(Cents value) {
  Play(clickSound);
  totalPrice += value;
  WriteTotalPrices();
}

void Monitor::WriteTotalPrices() {
  const std::string s = FormatCents(totalPrice);
  for (eng::TextMesh* t : totalPriceTxts)
    if (t) t->text = s;
}

void Monitor::ResetPrice() {
  // Only the number is zeroed; WriteTotalPrices is not called, so the texts hold the old total
  // until AddPrice rewrites them.
  totalPrice = 0;
  Show(takeScreen, true);
  Show(cardScreen, false);
  Show(cashScreen, false);
}

void Monitor::OpenCard() {
  HideLeaveButton(myCase.get());
  if (card) card->Open(totalPrice);
  Show(takeScreen, false);
  Show(cardScreen, true);
}

void Monitor::OpenCash() {
  HideLeaveButton(myCase.get());
  if (cash) {
    cash->AddMonitor(this);
    cash->Open(totalPrice);
  }
  Show(takeScreen, false);
  Show(cashScreen, true);
}

void Monitor::Write(Cents received, Cents changeValue, Cents givingValue) {
  if (receivedTxt) receivedTxt->text = FormatCents(received);
  if (changeTxt) changeTxt->text = FormatCents(changeValue);
  if (givingTxt) givingTxt->text = FormatCents(givingValue);
}

void Monitor::SetGivingColor(bool isTrue) {
  if (givingTxt) givingTxt->color = isTrue ? textureColor.trueColor : textureColor.falseColor;
}

// Derived from which objects are active, not from a stored state. The card screen is tested first,
// and "take" is the answer whenever neither payment screen is active, even if the take screen is
// hidden as well.
const char* Monitor::screen() const {
  if (cardScreen && cardScreen->activeSelf()) return "card";
  if (cashScreen && cashScreen->activeSelf()) return "cash";
  return "take";
}

}  // namespace game
