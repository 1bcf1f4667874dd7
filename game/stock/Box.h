#pragma once
// A delivery box: the product objects it holds and the kinds of shelves that take them.
// Only what shelves need so far; creating, filling, saving and delivering boxes come with the
// stock work.
#include <vector>

#include "engine/core/Component.h"
#include "game/catalogue/Product.h"

namespace eng {
class GameObject;
}

namespace game {

class ProductBehaviour;

class Box : public eng::ComponentT<Box> {
 public:
  static constexpr const char* kTypeName = "Box";

  MultiFurniture multiFurniture;
  int id = 1;
  std::vector<eng::Link<ProductBehaviour>> productBehaviours;  // element 0 is handed out next
  std::vector<eng::Link<eng::GameObject>> points;              // the slots inside the box
  bool isDouble = false;  // each hand-out also discards the next one

  // The product handed out next, without taking it; none when the box is empty.
  ProductBehaviour* peek() const;
  bool canGive() const { return !productBehaviours.empty(); }
  int getTotalProduct() const { return static_cast<int>(productBehaviours.size()); }
  // Takes the next product out (its object stays where it is; the caller decides its fate).
  ProductBehaviour* give();
};

}  // namespace game
