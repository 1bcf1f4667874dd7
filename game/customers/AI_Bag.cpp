/*
 * Stores a taken product by hanging its object under the bag's holder and switching it off.
 */
#include "game/customers/AI_Bag.h"

#include "engine/core/GameObject.h"
#include "game/catalogue/ProductBehaviour.h"

namespace game {

void AI_Bag::Add(ProductBehaviour* product) {
  if (!product) return;
  if (bagObject) bagObject->SetActive(true);
  productBehaviours.emplace_back(product);
  eng::GameObject* p = product->gameObject();
  if (inBagParent) p->SetParent(inBagParent.get(), false);
  // Local, so after reparenting it means the holder's origin.
  p->SetLocalPosition({0.f, 0.f, 0.f});
  p->SetActive(false);
}

}  // namespace game
