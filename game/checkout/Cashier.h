#pragma once
// Lets the game-wide hub open either payment panel with an amount.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class CashierBehaviour;
class GameActions;

class Cashier : public eng::ComponentT<Cashier> {
 public:
  static constexpr const char* kTypeName = "Cashier";
  eng::Link<CashierBehaviour> creditCard;
  eng::Link<CashierBehaviour> cash;

  // Raise the hub's events, when anything listens.
  static void OpenCash(float value);
  static void OpenCreditCard(float value);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCash(float value);
  void OnCard(float value);
  eng::Ref<GameActions> listeningTo_;
};

}  // namespace game
