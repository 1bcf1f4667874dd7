/*
 * Keeps the boxes on the counter stacked without gaps. Awake makes places if there are none and
 * spaces them upwards; adding or removing a product runs Sort, which puts box i back on place i.
 * The order of the products vector therefore decides where each box stands.
 */
#include "game/checkout/BoxStackPoint.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/checkout/AddProductCase.h"

namespace game {

void BoxStackPoint::Awake() {
  if (points.empty())
    for (int i = 0; i < placeCount; ++i)
      points.emplace_back(world().CreateObject("StackPoint" + std::to_string(i), gameObject()));
  // With a distance of 0.14, place 0 is at the base and place 3 at height 0.42.
  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i])
      points[i]->SetLocalPosition({0.f, distanceOfPoints * static_cast<float>(i), 0.f});
}

// With 3 boxes on 8 places this gives index 3, the first free one; with 9 boxes the index stops at
// 7.
eng::GameObject* BoxStackPoint::getLastPoint() {
  if (points.empty()) return gameObject();
  // More boxes than places pile onto the top place rather than past the end of the column.
  return points[std::min(products.size(), points.size() - 1)].get();
}

void BoxStackPoint::AddProduct(AddProductCase* p) {
  products.emplace_back(p);
  Sort();
}

void BoxStackPoint::RemoveProduct(AddProductCase* p) {
  std::erase_if(products, [p](const eng::Ref<AddProductCase>& q) { return q.get() == p; });
  Sort();
}

void BoxStackPoint::Sort() {
  // Boxes destroyed elsewhere read as null and must go before the loop, which uses every entry
  // unchecked.
  std::erase_if(products, [](const eng::Ref<AddProductCase>& q) { return !q; });
  for (std::size_t i = 0; i < products.size(); ++i) {
    eng::GameObject* place =
        points.empty() ? gameObject() : points[std::min(i, points.size() - 1)].get();
    eng::GameObject* box = products[i]->gameObject();
    box->SetParent(place, false);
    box->SetLocalPosition({0.f, 0.f, 0.f});
  }
}

}  // namespace game
