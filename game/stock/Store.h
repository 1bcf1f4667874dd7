#pragma once
// The cart of the ordering screen: whole boxes added from the product cards, paid together from
// the money wallet and handed to the order book in the order they were added.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Link.h"
#include "engine/core/Multicast.h"
#include "game/catalogue/Catalogue.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace game {

class Store : public eng::ComponentT<Store> {
 public:
  static constexpr const char* kTypeName = "Store";
  static constexpr float kMessageSeconds = 1.f;
  static constexpr const char* kNotEnoughMoney = "Not Enough Money";

  eng::Link<eng::ui::Button> buyButton;
  eng::Link<eng::ui::Button> clearButton;
  eng::Link<eng::ui::Text> totalPriceTxt;
  int totalPrice = 0;
  // One element per box; n boxes of one product share one copy of its record.
  std::vector<std::shared_ptr<StoreProduct>> products;
  // The screen covers the hint line: a message shown there is shown here as well, for the same
  // time (optional).
  eng::Link<eng::ui::Text> messageTxt;
  eng::Link<eng::GameObject> messagePanel;  // shown with the message; the text's own if none
  // Raised whenever the cart changed (added, bought, cleared).
  eng::Multicast<> onChanged;

  void Add(const StoreProduct& _product, int amount);
  void Buy();
  void Clear();
  // Nothing of its own: the tabs open the bank page.
  void OpenBank() {}

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned() override {
    onChanged.Clear();
    products.clear();
    totalPrice = 0;
  }

 private:
  void ShowMessage(const std::string& text);
  void ShowMessagePanel(bool on);
  eng::Task HideMessageLater();
  eng::CoroutineId messageClose_;
};

}  // namespace game
