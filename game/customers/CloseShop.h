#pragma once
// The closed sign, shown while the shop is closed: a tap opens the shop.
#include "game/customers/ShopSign.h"

namespace game {

class CloseShop : public eng::ComponentT<CloseShop, ShopSign> {
 public:
  static constexpr const char* kTypeName = "CloseShop";
  static constexpr const char* kHint = "Tap to open the store";

  eng::Link<eng::GameObject> openObject;  // the open sign, shown when the shop opens

  void OnClick(float distance) override;

 protected:
  const char* hint() const override { return kHint; }
};

}  // namespace game
