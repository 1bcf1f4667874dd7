/*
 * Collects boxes into a cart and pays for them in one go. Add grows the list and the running total
 * together, Buy spends that total and passes the elements to the order in turn, and Clear empties
 * both. A refused payment leaves the cart as it was and shows a message that hides itself after a
 * short wait.
 */
#include "game/stock/Store.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/coin/MoneyController.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/data/StoreChange.h"
#include "game/stock/Order.h"
#include "game/ui/SelectableUI.h"

namespace game {

void Store::Awake() {
  if (buyButton) buyButton->onClick.Add(this, &Store::Buy);
  if (clearButton) clearButton->onClick.Add(this, &Store::Clear);
  ShowMessagePanel(false);
}

// The screen blocks the world while it shows, and lets it go a second after it closes.
void Store::OnEnable() { UIManager::Instance()->SetBlocking(true); }

void Store::OnDisable() {
  ShowMessagePanel(false);
  messageClose_ = {};
  if (UIManager::HasInstance()) UIManager::Instance()->SetBlocking(false);
}

// With a one-box price of 40 and an amount of 3, the total grows by 120 and the list by three
// pointers to one shared copy. An amount of 0 or less adds nothing, yet the listeners are still
// called.
void Store::Add(const StoreProduct& _product, int amount) {
  const auto record = std::make_shared<StoreProduct>(_product);
  for (int i = 0; i < amount; ++i) {
    totalPrice += record->GetTotalPrice(1);
    products.push_back(record);
  }
  if (totalPriceTxt) totalPriceTxt->text = std::to_string(totalPrice);
  onChanged.Invoke();
}

void Store::Buy() {
  UIManager* ui = UIManager::Instance();
  GameManager* gm = GameManager::Instance();
  bool paid = false;
  {
    // The money paid and the records of the boxes land together, or not at all.
    StoreChange change;
    paid = ui->moneyController.SpendMoney(static_cast<float>(totalPrice));
    if (paid && gm->order)
      for (const auto& p : products) gm->order->AddBox(*p);
  }
  if (!paid) {
    if (SelectableUI* line = ui->selectableUI)
      line->CloseDescription().OpenDescription(kNotEnoughMoney, kMessageSeconds);
    ShowMessage(kNotEnoughMoney);
    return;
  }
  Clear();
}

void Store::Clear() {
  products = {};
  totalPrice = 0;
  if (totalPriceTxt) totalPriceTxt->text = "0";
  onChanged.Invoke();
}

void Store::ShowMessagePanel(bool on) {
  eng::GameObject* g = messagePanel ? messagePanel.get()
                       : messageTxt ? messageTxt->gameObject()
                                    : nullptr;
  if (g) g->SetActive(on);
}

void Store::ShowMessage(const std::string& text) {
  if (!messageTxt) return;
  messageTxt->text = text;
  ShowMessagePanel(true);
  // A second refusal during the wait starts the time afresh; the earlier coroutine would otherwise
  // hide the new message too soon.
  StopCoroutine(messageClose_);
  messageClose_ = StartCoroutine(HideMessageLater());
}

eng::Task Store::HideMessageLater() {
  co_await eng::Wait(kMessageSeconds);
  messageClose_ = {};
  ShowMessagePanel(false);
}

}  // namespace game
