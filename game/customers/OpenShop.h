#pragma once
// The open sign, shown while the shop is open: a tap closes the shop. Customers inside still
// shop and are served; only new ones stop coming in.
#include "game/customers/ShopSign.h"

namespace game {

class OpenShop : public eng::ComponentT<OpenShop, ShopSign> {
 public:
  static constexpr const char* kTypeName = "OpenShop";
  static constexpr const char* kHint = "Tap to close the store";

  eng::Link<eng::GameObject> closeObject;  // the closed sign, shown when the shop closes

  void OnClick(float distance) override;

 protected:
  const char* hint() const override { return kHint; }
};

}  // namespace game
