#pragma once
// What the shop sells: the product record every product object carries, the kinds of goods
// racks and boxes are matched by, and the product licences.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// The kinds of goods a rack accepts and a box holds.
enum class FurnitureName {
  none = 0,
  hat = 1,
  sock = 2,
  shoe = 3,
  flipFlops = 4,
  glasses = 5,
  bag = 6,
  furniture = 7
};
const char* ToString(FurnitureName f);
std::optional<FurnitureName> FurnitureNameFrom(std::string_view name);

struct MultiFurniture {
  std::vector<FurnitureName> furnitureNames;
  // True when the two share a member; false when either is empty.
  bool EqualEnum(const std::vector<FurnitureName>& myEnums) const;
};

// Product licences; the names are the stored ownership keys and are shown to the player.
enum class LicenseName {
  license1 = 0,
  license2,
  license3,
  licence4,
  licence5,
  licence6,
  licence7,
  licence8,
  licence9,
  licence10,
  licence11,
  licence12,
  licence13,
  licence14,
  licence15
};
inline constexpr int kLicenseCount = 15;
const char* ToString(LicenseName l);
std::optional<LicenseName> LicenseNameFrom(std::string_view name);

// One product's identity, prices and counter placement. Saved in the price list and in the
// rack records, all fields in this order.
struct MyProduct {
  int id = 0;
  std::string name;
  float price = 0;  // the selling price last loaded
  float costPrice = 0;
  float marketPrice = 0;
  float maxMarketPrice = 0;
  std::string icon;         // registry path of the product's picture ("Icons/...")
  int myListId = -1;        // index in the price list; -1 for none
  eng::Vec3 localPos{0.f};  // on the checkout counter, from the counter's placing point
  eng::Vec3 scaleOnCase{1.f};
  eng::Vec3 rotate{1.f};  // Euler degrees on the counter
  bool canSell = true;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("price", price);
    v("costPrice", costPrice);
    v("marketPrice", marketPrice);
    v("maxMarketPrice", maxMarketPrice);
    v("icon", icon);
    v("myListId", myListId);
    v("localPos", localPos);
    v("scaleOnCase", scaleOnCase);
    v("rotate", rotate);
    v("canSell", canSell);
  }

  // The selling price: 0 when not for sale, marketPrice without a list entry, else the
  // entry's price (also copied into `price`).
  float getPrice();
  // Reloads `price` from the price list, offering the record to the list when it has no entry.
  void LoadPrice();
  MyProduct& SetListId(int _listId);
  int getFromListId() const { return myListId; }
  // Same id and exactly the same name (case-sensitive).
  bool EqualProduct(const MyProduct& p) const { return id == p.id && name == p.name; }
  eng::Vec3 getPositionOnCase() const { return localPos; }
  eng::Quat getRotation() const;
  float getMarketPrice() const { return marketPrice; }
  float getMaxPrice() const { return maxMarketPrice; }
  float getCostPrice() const { return costPrice; }
  const std::string& getIcon() const { return icon; }
};

}  // namespace game
