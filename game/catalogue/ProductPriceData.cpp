/*
 * Keeps the price list in memory and its saved file in step: Load fills the entries from the save
 * system, Update changes one price, and Save writes the whole vector and then raises the change
 * event. Lookups walk the list and match by EqualProduct. The position of a match is the list id,
 * so this code only appends entries and keeps the order they were loaded in.
 */
#include "game/catalogue/ProductPriceData.h"

#include <cmath>

#include "game/catalogue/Catalogue.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameActions.h"

namespace game {

namespace {

std::unique_ptr<SaveSystem> OpenFile(JsonFileNames name) {
  auto s = std::make_unique<SaveSystem>();
  s->SetFile(name);
  return s;
}

// The finite test matters as well as the sign: infinity would pass p > 0.
bool IsPrice(float p) { return std::isfinite(p) && p > 0.f; }

}  // namespace

void ProductPriceData::Load(const ProductDatasAll* catalogue) {
  saveSystem = OpenFile(fileName);
  data = saveSystem->LoadLineData();
  // Damaged lines are skipped (and the file kept aside) by the reader.
  for (auto& p : saveSystem->LoadRecords<MyProduct>()) {
    // A stored price of 0 with a catalogue market price of 2.5 loads as 2.5. When neither market
    // price is usable the entry is still kept with its bad price, since dropping it would shift
    // the ids of all entries after it.
    if (!IsPrice(p.price)) {
      const ProductBehaviour* known = catalogue ? catalogue->FindAll(p) : nullptr;
      if (known && IsPrice(known->product.marketPrice))
        p.price = known->product.marketPrice;
      else if (IsPrice(p.marketPrice))
        p.price = p.marketPrice;
    }
    products.push_back(std::move(p));
  }
}

void ProductPriceData::AddNew(const MyProduct& _product) {
  // A record with an id other than -1 already has its place in the list.
  if (!_product.canSell || _product.myListId != -1) return;
  if (Find(_product)) return;
  products.push_back(_product);
}

int ProductPriceData::GetListId(const MyProduct& _product) const {
  if (!_product.canSell) return -1;
  for (std::size_t i = 0; i < products.size(); ++i)
    if (products[i].EqualProduct(_product)) return static_cast<int>(i);
  return -1;
}

void ProductPriceData::Update(const MyProduct& _product, float newPrice) {
  if (products.empty()) return;
  for (auto& p : products)
    if (p.EqualProduct(_product)) {
      p.price = newPrice;
      break;
    }
  Save();
}

void ProductPriceData::Save() {
  // Copying or assigning a list leaves it without file access, so a save may have to open the file
  // itself.
  if (!saveSystem) saveSystem = OpenFile(fileName);
  saveSystem->SaveData(products);
  if (GameActions* actions = GameActions::Instance()) actions->priceChanged.Invoke();
}

const MyProduct* ProductPriceData::Find(const MyProduct& _product) const {
  for (const auto& p : products)
    if (p.EqualProduct(_product)) return &p;
  return nullptr;
}

}  // namespace game
