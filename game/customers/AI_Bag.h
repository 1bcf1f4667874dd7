#pragma once
// The shopping bag a customer carries: hidden until the first product goes in.
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class ProductBehaviour;

class AI_Bag : public eng::ComponentT<AI_Bag> {
 public:
  static constexpr const char* kTypeName = "AI_Bag";

  eng::Link<eng::GameObject> bagObject;    // the bag model
  eng::Link<eng::GameObject> inBagParent;  // products are parked under it, hidden
  std::vector<eng::Link<ProductBehaviour>> productBehaviours;

  int totalProduct() const { return static_cast<int>(productBehaviours.size()); }
  // Shows the bag and parks the product in it, hidden; none does nothing.
  void Add(ProductBehaviour* product);
};

}  // namespace game
