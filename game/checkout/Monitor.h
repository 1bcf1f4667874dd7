#pragma once
// The checkout's screen: the running total while products are scanned (the take screen), then
// the card or the cash screen until the sale closes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/coin/Cents.h"

namespace eng {
class AudioClip;
class GameObject;
class TextMesh;
}  // namespace eng

namespace game {

class Case;
class CashierBehaviour;

// The colours of the given amount: not yet the change, and the change to the cent.
struct TextureColor {
  eng::Vec4 falseColor{0.93f, 0.33f, 0.27f, 1.f};
  eng::Vec4 trueColor{0.35f, 0.85f, 0.45f, 1.f};
};

class Monitor : public eng::ComponentT<Monitor> {
 public:
  static constexpr const char* kTypeName = "Monitor";

  eng::AudioClip* clickSound = nullptr;  // each scanned product
  Cents totalPrice = 0;                  // the sale's total
  eng::Link<Case> myCase;
  eng::Link<CashierBehaviour> cash;
  eng::Link<CashierBehaviour> card;
  eng::Link<eng::TextMesh> receivedTxt;
  eng::Link<eng::TextMesh> changeTxt;
  eng::Link<eng::TextMesh> givingTxt;
  std::vector<eng::Link<eng::TextMesh>> totalPriceTxts;
  TextureColor textureColor;
  eng::Link<eng::GameObject> takeScreen;
  eng::Link<eng::GameObject> cardScreen;
  eng::Link<eng::GameObject> cashScreen;

  // One scanned product's price.
  void AddPrice(Cents value);
  // The sale closed: back to the take screen, the total kept on it until the next scan.
  void ResetPrice();
  // The player took the card or the cash: the payment screen and its panel open.
  void OpenCard();
  void OpenCash();
  void Write(Cents received, Cents changeValue, Cents givingValue);
  void SetGivingColor(bool isTrue);
  void WriteTotalPrices();

  // Which screen shows: "take", "card" or "cash" (for reports).
  const char* screen() const;
};

}  // namespace game
