#pragma once
// The price list: one entry per product ever seen for sale; an entry's index is the myListId of
// every equal product record.
#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/Product.h"
#include "game/data/SaveSystem.h"

namespace game {

struct ProductDatasAll;

struct ProductPriceData {
  JsonFileNames fileName = JsonFileNames::productList;
  std::vector<MyProduct> products;
  std::unique_ptr<SaveSystem> saveSystem;
  std::vector<std::string> data;

  ProductPriceData() = default;
  // A copy has the entries but opens its own access to the file.
  ProductPriceData(const ProductPriceData& o)
      : fileName(o.fileName), products(o.products), data(o.data) {}
  ProductPriceData& operator=(const ProductPriceData& o) {
    fileName = o.fileName;
    products = o.products;
    data = o.data;
    saveSystem.reset();
    return *this;
  }

  // Reads the list. A selling price that is not a finite positive number (0, below 0, null)
  // loads as the product's market price in `catalogue` (else the entry's own), so that its
  // ticket shows and the player can set it again.
  void Load(const ProductDatasAll* catalogue = nullptr);
  void AddNew(const MyProduct& _product);
  // -1 when not for sale or not listed.
  int GetListId(const MyProduct& _product) const;
  const MyProduct& GetProduct(int id) const { return products.at(static_cast<std::size_t>(id)); }
  // Sets the price of the equal entry and saves; nothing at all on an empty list.
  void Update(const MyProduct& _product, float newPrice);
  // Writes the list, then raises GameActions::priceChanged.
  void Save();

 private:
  const MyProduct* Find(const MyProduct& _product) const;
};

// The game's price list: the data controller's (asking makes one when the scene has none);
// none without a world. Defined with the controller (shelves/), so that products, which sit
// below the shelves, need not include it.
ProductPriceData* GamePriceList();

}  // namespace game
