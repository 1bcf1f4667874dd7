/*
 * Converts goods kinds and licences to and from their names, and works out a product's selling
 * price. The price hangs on myListId: -1 means the market price, a valid index the price of that
 * list entry. LoadPrice stores the result in the record and may offer the record to the list,
 * while getPrice returns it and writes price only when it reads an entry.
 */
#include "game/catalogue/Product.h"

#include <algorithm>

#include "game/catalogue/ProductPriceData.h"

namespace game {

namespace {

constexpr std::array<const char*, 8> kFurnitureNames = {
    "none", "hat", "sock", "shoe", "flipFlops", "glasses", "bag", "furniture"};

// Indexed by enum value, so the order must follow LicenseName. The first three are spelled
// "license" and the rest "licence", and the lookup by name is exact.
constexpr std::array<const char*, kLicenseCount> kLicenseNames = {
    "license1",  "license2",  "license3",  "licence4",  "licence5",
    "licence6",  "licence7",  "licence8",  "licence9",  "licence10",
    "licence11", "licence12", "licence13", "licence14", "licence15"};

}  // namespace

const char* ToString(FurnitureName f) {
  // A negative value turns into a huge index here, so the single bound check below covers both
  // ends.
  const auto i = static_cast<std::size_t>(f);
  return i < kFurnitureNames.size() ? kFurnitureNames[i] : "";
}

std::optional<FurnitureName> FurnitureNameFrom(std::string_view name) {
  for (std::size_t i = 0; i < kFurnitureNames.size(); ++i)
    if (name == kFurnitureNames[i]) return static_cast<FurnitureName>(i);
  return std::nullopt;
}

bool MultiFurniture::EqualEnum(const std::vector<FurnitureName>& myEnums) const {
  for (FurnitureName a : furnitureNames)
    if (std::find(myEnums.begin(), myEnums.end(), a) != myEnums.end()) return true;
  return false;
}

const char* ToString(LicenseName l) {
  const auto i = static_cast<std::size_t>(l);
  return i < kLicenseNames.size() ? kLicenseNames[i] : "";
}

std::optional<LicenseName> LicenseNameFrom(std::string_view name) {
  for (std::size_t i = 0; i < kLicenseNames.size(); ++i)
    if (name == kLicenseNames[i]) return static_cast<LicenseName>(i);
  return std::nullopt;
}

float MyProduct::getPrice() {
  if (!canSell) return 0.f;
  if (myListId == -1) return marketPrice;
  ProductPriceData* list = GamePriceList();
  // An index from another list (or none at all) sells at the market price rather than at a
  // stranger's price.
  if (!list || myListId < 0 || static_cast<std::size_t>(myListId) >= list->products.size())
    return marketPrice;
  price = list->GetProduct(myListId).price;
  return price;
}

void MyProduct::LoadPrice() {
  if (!canSell) return;
  ProductPriceData* list = GamePriceList();
  if (myListId == -1) {
    // Set before AddNew, so the record offered to the list already carries the market price.
    price = marketPrice;
    if (list) list->AddNew(*this);
    return;
  }
  if (!list || myListId < 0 || static_cast<std::size_t>(myListId) >= list->products.size()) {
    price = marketPrice;
    return;
  }
  price = list->GetProduct(myListId).price;
}

// For a product on sale, passing -1 also offers the record to the price list, through LoadPrice.
MyProduct& MyProduct::SetListId(int _listId) {
  myListId = _listId;
  LoadPrice();
  return *this;
}

eng::Quat MyProduct::getRotation() const { return eng::EulerDeg(rotate); }

}  // namespace game
