#include "game/shelves/EnterPrices.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/coin/MoneyController.h"
#include "game/core/UIManager.h"
#include "game/data/StoreChange.h"
#include "game/shelves/DataController.h"
#include "game/ui/SelectableUI.h"

namespace game {

namespace {

void Show(eng::ui::Text* t, float amount) {
  if (t) t->text = FormatAmount(amount, true);
}

// What a ticket shows is what the checkout charges, so a dragged price keeps whole cents.
float Cents(float v) { return std::round(v * 100.f) / 100.f; }

}  // namespace

void EnterPrices::Open(const MyProduct* _product) {
  if (!_product) return;
  product = *_product;
  price = product->getPrice();
  cost = product->costPrice;
  marketPrice = product->marketPrice;
  if (iconImage) iconImage->sprite = product->icon;
  if (flashButton) flashButton->interactable = true;
  if (slider) {
    slider->minValue = std::max(cost, minimumPrice);
    slider->maxValue = product->maxMarketPrice;
    // Reported even when the slider already sits there: a price stored above the maximum is
    // pulled down, and the energy shown belongs to this product, not the last one.
    slider->SetValueWithoutNotify(price);
    OnValueChanged(slider->value());
  }
  oldPrice = price;
  PlaceEnergyZone();
  Write();
  gameObject()->SetActive(true);
}

void EnterPrices::OnValueChanged(float value) {
  value = Cents(value);
  if (slider) {
    if (slider->value() != value) slider->SetValueWithoutNotify(value);
    value = slider->value();
    totalEnergy = EnergyCostForPrice(value, slider->maxValue, energyTiers);
  }
  price = value;
  Write();
}

void EnterPrices::AddPrice(float value) {
  if (!slider) return;
  slider->SetValue(slider->value() + value);
  price = slider->value();
  Write();
}

void EnterPrices::Flash() {
  if (!product || !slider) return;
  slider->maxValue = product->maxMarketPrice + kFlashRaise;
  if (flashButton) flashButton->interactable = false;  // raised once per opening
  PlaceEnergyZone();
  // The same price may cost less against the wider range.
  OnValueChanged(slider->value());
}

void EnterPrices::Write() {
  Show(costTxt, cost);
  Show(priceTxt, price);
  Show(profitTxt, profit());
  Show(marketPriceTxt, marketPrice);
  if (energyTxt) energyTxt->text = std::to_string(energyDue());
}

void EnterPrices::PlaceEnergyZone() {
  if (!slider) return;
  const float lo = slider->minValue;
  const float hi = slider->maxValue;
  const float paidAbove = hi - hi * energyTiers.paidTopShare;
  const float from = hi > lo ? std::clamp((paidAbove - lo) / (hi - lo), 0.f, 1.f) : 0.f;
  if (energyZone) {
    energyZone->anchorMin.x = from;
    energyZone->anchorMax.x = 1.f;
  }
  if (energyZoneIcon) energyZoneIcon->anchorMin.x = energyZoneIcon->anchorMax.x = (from + 1.f) / 2;
}

void EnterPrices::Save() {
  if (!product) {
    Close();
    return;
  }
  if (price == oldPrice) totalEnergy = 0;  // keeping the price is free
  UIManager* ui = UIManager::Instance();
  bool priced = false;
  {
    // The energy paid and the price written land together.
    StoreChange change;
    const bool paid = ui->energyController.SpendMoney(static_cast<float>(totalEnergy));
    // An empty wallet refuses even 0, so a free price does not ask it.
    if (paid || totalEnergy == 0) {
      const MyProduct chosen = *product;
      product.reset();
      DataController::Instance()->productPriceData.Update(chosen, price);
      priced = true;
    }
  }
  if (!priced && ui->selectableUI) {
    ui->selectableUI->CloseDescription().OpenDescription(kNotEnoughEnergy, 1.f);
  }
  Close();
}

void EnterPrices::Close() { gameObject()->SetActive(false); }

bool EnterPrices::isOpen() const { return gameObject() && gameObject()->activeInHierarchy(); }

void EnterPrices::OnEnable() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (ui->selectableUI) ui->selectableUI->CloseDescription();
  ui->SetBlocking(true);
  blocking_ = true;
}

void EnterPrices::OnDisable() {
  if (!blocking_) return;
  blocking_ = false;
  if (UIManager::HasInstance()) UIManager::Instance()->SetBlocking(false);
}

}  // namespace game
