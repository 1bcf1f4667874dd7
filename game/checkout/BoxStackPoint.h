#pragma once
// The column of places on the counter for boxed products: boxes always fill the lowest places,
// in the order they came.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/catalogue/ProductBehaviour.h"

namespace game {

class AddProductCase;

class BoxStackPoint : public eng::ComponentT<BoxStackPoint>, public CaseBoxStack {
 public:
  static constexpr const char* kTypeName = "BoxStackPoint";

  float distanceOfPoints = 0.14f;
  int placeCount = 8;                              // places made when the scene gives none
  std::vector<eng::Ref<AddProductCase>> products;  // bottom first
  std::vector<eng::Link<eng::GameObject>> points;  // bottom first

  // The place just above the top box (the top place when every place is taken).
  eng::GameObject* getLastPoint() override;
  eng::GameObject* stackObject() override { return gameObject(); }
  void AddProduct(AddProductCase* p);
  void RemoveProduct(AddProductCase* p);

  void Awake() override;

 private:
  void Sort();
};

}  // namespace game
