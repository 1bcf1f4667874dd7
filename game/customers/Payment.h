#pragma once
// How a customer pays: a card or cash held out in the hand, tapped by the player.
#include <vector>

#include "engine/core/Component.h"
#include "game/pointing/Pointing.h"

namespace game {

class AI_Character;
class TryOutLine;
class PaymentCard;
class PaymentCash;

class Payment : public eng::ComponentT<Payment> {
 public:
  static constexpr const char* kTypeName = "Payment";
  eng::Link<AI_Character> character;
  eng::Link<PaymentCard> paymentCard;
  eng::Link<PaymentCash> paymentCash;
  // 0-50 of a draw from 0 to 99 offers the card, 51-99 the cash.
  void Open();
  void Open(int draw);
  // What the customer holds out now: "card", "cash" or "" (for reports).
  const char* offered() const;
};

// The card in the customer's hand; hidden until offered.
class PaymentCard : public eng::ComponentT<PaymentCard>, public IClickable {
 public:
  static constexpr const char* kTypeName = "PaymentCard";
  eng::Link<TryOutLine> myTryOutline;
  eng::Link<AI_Character> character;
  float rayDistance = 5.f;
  void Awake() override;
  void Open(AI_Character* c);
  void OnClick(float distance) override;
};

// The notes in the customer's hand; hidden until offered.
class PaymentCash : public eng::ComponentT<PaymentCash>, public IClickable {
 public:
  static constexpr const char* kTypeName = "PaymentCash";
  eng::Link<TryOutLine> myTryOutline;
  std::vector<eng::Link<TryOutLine>> moneyObjects;  // one per note
  eng::Link<AI_Character> character;
  float rayDistance = 5.f;
  void Awake() override;
  void Open(AI_Character* c);
  void OnClick(float distance) override;
};

}  // namespace game
