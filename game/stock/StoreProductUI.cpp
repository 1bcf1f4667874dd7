/*
 * Fills a card from a product asset and lets its buttons set how many boxes go into the cart.
 * Create stores the asset and calls SetInfo, which copies the record into the card; the total
 * price and the object names are worked out from that copy. AddToCart hands the product and the
 * amount to the store found among the card's parents, then starts again at 1.
 */
#include "game/stock/StoreProductUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/stock/License.h"
#include "game/stock/Store.h"

namespace game {

void StoreProductUI::Awake() {
  store = gameObject()->GetComponentInParent<Store>();
  if (plusButton) plusButton->onClick.Add(this, &StoreProductUI::InvokePlus);
  if (minusButton) minusButton->onClick.Add(this, &StoreProductUI::InvokeMinus);
  if (addToCartButton) addToCartButton->onClick.Add(this, &StoreProductUI::AddToCart);
}

void StoreProductUI::Create(StoreProductSO* _storeProductSO, eng::GameObject* myParent) {
  storeProductSO = _storeProductSO;
  if (myParent) gameObject()->SetParent(myParent, false);
  // Looked up again because the new parent may lie under a store that Awake could not find from
  // the old place.
  store = gameObject()->GetComponentInParent<Store>();
  SetInfo();
}

void StoreProductUI::SetInfo() {
  if (!storeProductSO) return;
  product = storeProductSO->storeProduct;
  if (myNameTxt) myNameTxt->text = product.uI_Name;
  if (inTheBoxTxt) inTheBoxTxt->text = std::to_string(product.totalInTheBox);
  if (storageNameTxt) storageNameTxt->text = product.storageName;
  if (unitPriceTxt) unitPriceTxt->text = std::to_string(product.unitPrice);
  WriteAmount();
  if (icon) icon->sprite = product.icon;
  NameParts();
  if (license) license->SetLicense(product.licenseName);
}

void StoreProductUI::InvokePlus() {
  ++amount;
  WriteAmount();
}

void StoreProductUI::InvokeMinus() {
  // At 2 a press gives 1; at 1 it changes nothing, so the cart is never handed an amount of 0.
  if (amount <= 1) return;
  --amount;
  WriteAmount();
}

void StoreProductUI::AddToCart() {
  if (store) store->Add(StoreProduct::CopyOf(product), amount);
  amount = 1;
  WriteAmount();
}

void StoreProductUI::WriteAmount() {
  if (amountTxt) amountTxt->text = std::to_string(amount);
  if (totalPriceTxt) totalPriceTxt->text = std::to_string(product.GetTotalPrice(amount));
}

void StoreProductUI::NameParts() {
  // With the default prefix, id 11 names the card StoreCard11 and its licence text
  // StoreCard11LockText.
  const std::string base = namePrefix + std::to_string(product.id);
  gameObject()->SetName(base);
  auto name = [&](eng::Component* c, const char* suffix) {
    if (c) c->gameObject()->SetName(base + suffix);
  };
  name(plusButton.get(), "Plus");
  name(minusButton.get(), "Minus");
  name(addToCartButton.get(), "Add");
  name(amountTxt.get(), "Amount");
  name(totalPriceTxt.get(), "Price");
  name(license.get(), "Lock");
  if (license) name(license->licenseText.get(), "LockText");
}

}  // namespace game
