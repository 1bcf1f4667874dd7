#include "game/stock/Box.h"

#include "engine/core/World.h"
#include "game/catalogue/ProductBehaviour.h"

namespace game {

ProductBehaviour* Box::peek() const {
  return productBehaviours.empty() ? nullptr : productBehaviours.front();
}

ProductBehaviour* Box::give() {
  if (productBehaviours.empty()) return nullptr;
  ProductBehaviour* out = productBehaviours.front();
  productBehaviours.erase(productBehaviours.begin());
  if (isDouble && !productBehaviours.empty()) {
    ProductBehaviour* pair = productBehaviours.front();
    productBehaviours.erase(productBehaviours.begin());
    if (pair && pair->gameObject()) world().Destroy(pair->gameObject());
  }
  return out;
}

}  // namespace game
