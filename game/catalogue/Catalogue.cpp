/*
 * Fills groups of product templates from the registry, looks templates up in them, and puts the
 * orderable products into licence order. Lookups scan in order and return the first match, or null
 * when there is none. Load has to run first, since it both fills the groups and rewrites the paths
 * they are found by.
 */
#include "game/catalogue/Catalogue.h"

#include "engine/core/Registry.h"
#include "game/catalogue/ProductBehaviour.h"

namespace game {

void ProductDatas::Load(const eng::Registry& registry) {
  // The prefix goes into path itself: "Shoes" becomes "Products/Shoes". Each call adds it again,
  // so this holds for a single Load per group.
  path = "Products/" + path;
  productBehaviours.clear();
  for (eng::GameObject* t : registry.TemplatesIn(path))
    if (auto* p = t->GetComponent<ProductBehaviour>()) productBehaviours.push_back(p);
}

ProductBehaviour* ProductDatas::Find(const MyProduct& product) const {
  for (ProductBehaviour* p : productBehaviours)
    if (p && p->product.EqualProduct(product)) return p;
  return nullptr;
}

void ProductDatasAll::Load(const eng::Registry& registry) {
  for (auto& group : productDatas) group.Load(registry);
}

const std::vector<ProductBehaviour*>* ProductDatasAll::GetProducts(const std::string& path) const {
  for (const auto& group : productDatas)
    if (group.path == path) return &group.productBehaviours;
  return nullptr;
}

ProductBehaviour* ProductDatasAll::Find(const MyProduct& product, const std::string& path) const {
  // The first group with this path settles the answer, even when it lacks the product.
  for (const auto& group : productDatas)
    if (group.path == path) return group.Find(product);
  return nullptr;
}

ProductBehaviour* ProductDatasAll::FindAll(const MyProduct& product) const {
  for (const auto& group : productDatas)
    if (ProductBehaviour* p = group.Find(product)) return p;
  return nullptr;
}

StoreProduct StoreProduct::CopyOf(const StoreProduct& product) {
  StoreProduct s;
  s.licenseName = product.licenseName;
  s.id = product.id;
  s.uI_Name = product.uI_Name;
  s.storageName = product.storageName;
  s.icon = product.icon;
  s.unitPrice = product.unitPrice;
  s.totalInTheBox = product.totalInTheBox;
  s.amount = product.amount;
  s.arriveTime = product.arriveTime;
  s.boxPath = product.boxPath;
  return s;
}

void StoreProductListSO::SortByLicence() {
  if (createdBefore) return;
  createdBefore = true;
  // Taken before the sort empties copyProduct, so products keeps the configured order.
  products.insert(products.end(), copyProduct.begin(), copyProduct.end());
  // One pass empties the list when every licence is a member; a value outside the members
  // would otherwise keep the loop going for ever, so such an entry goes last.
  for (int v = 0; v < kLicenseCount; ++v) {
    // After an erase the next entry slides into index i, so i only advances past entries that
    // stay. Entries A, B, C with licence values 2, 0, 2 come out as B, A, C.
    for (std::size_t i = 0; i < copyProduct.size();) {
      StoreProductSO* so = copyProduct[i];
      if (so && static_cast<int>(so->storeProduct.licenseName) == v) {
        sortProduct.push_back(so);
        copyProduct.erase(copyProduct.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
  // Null entries are dropped here, though products still holds them.
  for (StoreProductSO* so : copyProduct)
    if (so) sortProduct.push_back(so);
  copyProduct.clear();
}

}  // namespace game
