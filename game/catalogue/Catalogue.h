#pragma once
// The catalogue of product templates, grouped by folder, and the orderable products.
#include <string>
#include <vector>

#include "game/catalogue/Product.h"

namespace eng {
class GameObject;
class Registry;
}  // namespace eng

namespace game {

class ProductBehaviour;

// One group of product templates: every template in the registry folder "Products/<path>".
struct ProductDatas {
  std::string path;  // the folder name as configured; "Products/" + name once loaded
  std::vector<ProductBehaviour*> productBehaviours;  // templates (objects outside the world)

  void Load(const eng::Registry& registry);
  ProductBehaviour* Find(const MyProduct& product) const;
};

struct ProductDatasAll {
  std::vector<ProductDatas> productDatas;

  void Load(const eng::Registry& registry);
  // Groups match by their loaded path ("Products/Shoes"), not by the bare folder name.
  const std::vector<ProductBehaviour*>* GetProducts(const std::string& path) const;
  ProductBehaviour* Find(const MyProduct& product, const std::string& path) const;
  // The first group's template equal to `product`; none when no group has it.
  ProductBehaviour* FindAll(const MyProduct& product) const;
};

// An orderable product as the ordering screen offers it.
struct StoreProduct {
  LicenseName licenseName = LicenseName::license1;
  int id = 0;
  std::string name;
  std::string uI_Name;
  std::string storageName;
  std::string icon;  // registry path of the card's picture
  int unitPrice = 0;
  int totalInTheBox = 6;
  int amount = 0;
  int arriveTime = 10;  // seconds
  std::string boxPath = "Boxes/Sock_Box";

  StoreProduct() = default;
  // The cart's copy: defaults, then everything but `name`.
  static StoreProduct CopyOf(const StoreProduct& product);
  int GetTotalPrice(int _amount) const { return _amount * unitPrice * totalInTheBox; }
};

struct StoreProductSO {
  StoreProduct storeProduct;
};

struct StoreProductListSO {
  std::vector<StoreProductSO*> products;
  std::vector<StoreProductSO*> copyProduct;  // designer's order; emptied by the sort
  std::vector<StoreProductSO*> sortProduct;  // licence order, filled by the sort
  bool createdBefore = false;

  // Runs once per run: groups copyProduct by licence, keeping the configured order within one.
  void SortByLicence();
};

}  // namespace game
