#pragma once
// The change panel of a cash sale: the customer hands over a whole amount, the player lays
// out the change in notes and coins, and accepts when it is right to the cent.
#include <vector>

#include "game/checkout/CashierBehaviour.h"

namespace eng {
class AudioClip;
class GameObject;
}  // namespace eng

namespace game {

class Dollar;

class Cash : public eng::ComponentT<Cash, CashierBehaviour> {
 public:
  static constexpr const char* kTypeName = "Cash";

  eng::AudioClip* cashSound = nullptr;    // the panel opens
  eng::AudioClip* dollarSound = nullptr;  // a note laid down
  eng::AudioClip* coinSound = nullptr;    // a coin laid down
  eng::AudioClip* bipSound = nullptr;     // taking back or clearing
  eng::AudioClip* acceptSound = nullptr;
  eng::AudioClip* errorSound = nullptr;
  Cents receivedPrice = 0;  // what the customer handed over
  Cents givingPrice = 0;    // what the player has laid out so far
  std::vector<int> dollarValueList{1, 5, 10, 20, 50, 100};
  eng::Link<eng::GameObject> panel;  // the panel's buttons; shown while a cash sale is open

  Cents changePrice() const { return receivedPrice - totalPrice; }
  bool isRight() const { return givingPrice == changePrice(); }

  void Open(Cents price) override;
  void Enter() override;
  void Remove() override;
  void WriteTexts() override {}
  // A note or coin button, with its template.
  void AddDollar(const Dollar* dollar);
  void Back();
  void DollarSound();
  void CoinSound();
  void Add(Cents value) { givingPrice += value; }

  // What the customer hands over for `price` with a draw r of 0 to 99: the whole part plus r,
  // and one more when that is still below the price.
  static Cents Received(Cents price, int r);

  void Awake() override;

 private:
  void Show();  // received, change and given on the monitor, and the given amount's colour
};

}  // namespace game
