#pragma once
// What the shop sells, from assets/catalogue.json (the product templates by group) and
// assets/store_products.json (what the ordering screen offers, in the designer's order).
#include <string>

#include "game/catalogue/Catalogue.h"

namespace eng {
class World;
}

namespace content {

class AssetFile;

inline constexpr const char* kCatalogueFile = "catalogue.json";
inline constexpr const char* kStoreProductsFile = "store_products.json";
// Registry assets made by the loader.
inline constexpr const char* kStoreProductListPath =
    "Store/StoreProductListSO";                                               // StoreProductListSO
inline constexpr const char* kProductDatasAllPath = "Store/ProductDatasAll";  // ProductDatasAll

// "Products/<folder>/<name>" and "Icons/<folder>/<name>".
std::string ProductTemplatePath(const std::string& folder, const std::string& name);
std::string ProductIconPath(const std::string& folder, const std::string& name);

// Reads both files (paths below assets/), checks them and registers the product templates,
// their icons (drawn on first use), the orderable-product list and the catalogue configuration
// (also given back in `out`: the groups with their bare folder names, to be loaded by the
// DataController). On any fault nothing is registered and `error` names the file and the field.
// Only the checks of both files, registering nothing.
bool CheckCatalogueAssets(AssetFile& catalogue, AssetFile& store, std::string* error);

bool RegisterCatalogueAssets(eng::World& world, game::ProductDatasAll* out, std::string* error,
                             const std::string& catalogueFile = kCatalogueFile,
                             const std::string& storeFile = kStoreProductsFile);

}  // namespace content
