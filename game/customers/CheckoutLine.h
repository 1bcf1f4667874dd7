#pragma once
// What customers need of the checkout counter. The counter implements it; customers sit below
// the checkout in the folders, so they know it only as this.
namespace game {

class AI_Character;

class CheckoutLine {
 public:
  virtual ~CheckoutLine() = default;
  // A customer who has finished shopping joins the end of the line (once).
  virtual void SetInLine(AI_Character* character) = 0;
  // The player took the customer's card or cash: the monitor opens that payment screen.
  virtual void OpenCard() = 0;
  virtual void OpenCash() = 0;
};

}  // namespace game
