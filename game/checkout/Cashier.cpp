/*
 * Links whoever asks for a payment to the panel that takes it, by way of the GameActions hub. The
 * static calls raise an event there, and an enabled Cashier answers by turning the amount into
 * cents and opening the matching panel.
 */
#include "game/checkout/Cashier.h"

#include "game/checkout/CashierBehaviour.h"
#include "game/core/GameActions.h"

namespace game {

void Cashier::OpenCash(float value) {
  if (GameActions* a = GameActions::Instance(); a && !a->openCashHandler.empty())
    a->openCashHandler.Invoke(value);
}

void Cashier::OpenCreditCard(float value) {
  if (GameActions* a = GameActions::Instance(); a && !a->openCreditCardHandler.empty())
    a->openCreditCardHandler.Invoke(value);
}

void Cashier::OnEnable() {
  GameActions* a = GameActions::Instance();
  if (!a) return;
  a->openCreditCardHandler.Add(this, &Cashier::OnCard);
  a->openCashHandler.Add(this, &Cashier::OnCash);
  // Kept so that OnDisable takes the handlers off the very hub they were added to, whatever
  // Instance() returns by then.
  listeningTo_ = a;
}

void Cashier::OnDisable() {
  if (GameActions* a = listeningTo_.get()) {
    a->openCreditCardHandler.Remove(this, &Cashier::OnCard);
    a->openCashHandler.Remove(this, &Cashier::OnCash);
  }
  listeningTo_ = nullptr;
}

void Cashier::OnCash(float value) {
  if (cash) cash->Open(ToCents(value));
}

void Cashier::OnCard(float value) {
  if (creditCard) creditCard->Open(ToCents(value));
}

}  // namespace game
