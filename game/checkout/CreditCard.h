#pragma once
// The card terminal's keypad: the player keys in the sale's total and accepts.
#include <optional>
#include <string>
#include <vector>

#include "game/checkout/CashierBehaviour.h"

namespace eng {
class AudioClip;
class GameObject;
class TextMesh;
namespace ui {
class Text;
}
}  // namespace eng

namespace game {

class CreditCard : public eng::ComponentT<CreditCard, CashierBehaviour> {
 public:
  static constexpr const char* kTypeName = "CreditCard";

  eng::AudioClip* buttonSound = nullptr;  // every key but accept
  eng::AudioClip* acceptSound = nullptr;
  eng::AudioClip* errorSound = nullptr;
  std::string priceText;  // keyed so far
  // Every place the keyed amount shows: the monitor's card screen and the keypad's display.
  std::vector<eng::Link<eng::TextMesh>> priceTxtMeshs;
  std::vector<eng::Link<eng::ui::Text>> priceTexts;
  char16_t myDot = u'.';             // what the separator key types
  eng::Link<eng::GameObject> panel;  // the keypad; shown while a card sale is open

  void Open(Cents price) override;
  void Write(const std::string& value);
  void Dot();
  void Remove() override;
  void Enter() override;
  void WriteTexts() override;

  // The keyed text as an amount: none when it is no number (empty, a lone separator, two
  // separators); otherwise its value, and whether it is a whole number of cents.
  struct Keyed {
    Cents cents = 0;
    bool wholeCents = true;
  };
  static std::optional<Keyed> Read(const std::string& text, char dot);

  void Awake() override;
};

}  // namespace game
