#pragma once
// Builds the product cards of one page of the ordering screen: the card placed in the scene
// shows the first product, copies of it the others, in licence order.
#include "engine/core/Component.h"
#include "engine/core/Link.h"

namespace game {

class StoreProductUI;
struct StoreProductListSO;

class StoreProductUIController : public eng::ComponentT<StoreProductUIController> {
 public:
  static constexpr const char* kTypeName = "StoreProductUIController";

  eng::Link<StoreProductUI> storeProduct;
  StoreProductListSO* products = nullptr;  // an asset of the registry

  void Create();
  void Awake() override { Create(); }
};

}  // namespace game
