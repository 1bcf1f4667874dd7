#pragma once
// One level of a rack: a row of places that all hold the same product.
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "game/pointing/Pointing.h"

namespace eng {
class GameObject;
}

namespace game {

class Rack;
class Ticket;
class TryOutLine;
class ProductBehaviour;
class Box;

class Shelf : public eng::ComponentT<Shelf>, public IOnCross, public IOutline {
 public:
  static constexpr const char* kTypeName = "Shelf";

  eng::Link<Rack> rack;
  int myId = 0;  // index in the rack's shelves and record
  std::vector<eng::Link<ProductBehaviour>> productBehaviours;  // the places; null where empty
  std::vector<eng::Link<eng::GameObject>> points;              // each place's point
  std::vector<eng::Link<TryOutLine>> outlines;
  float rayDistance = 5;
  eng::Link<Ticket> ticket;

  bool isEmpty() const;
  // The product at the highest occupied place; none when empty.
  ProductBehaviour* getFromList() const;
  void SetTicket(Ticket* _ticket);
  // Restores `total` copies of a template (at most one per place).
  void OnLoad(ProductBehaviour* _productBehaviour, int total);
  // Hands out the top product (the rack removes its saved copy).
  ProductBehaviour* Give();
  // Places one product from a carried box; false when full, the box is empty, or the product
  // differs from what the shelf holds.
  bool Add(Box* box);

  // Its look has not ended yet (the grace time after the last frame the view met it runs).
  bool isLookedAt() const { return static_cast<bool>(grace_); }

  void OnCross(float distance) override;
  eng::Task CheckOutCross() override;
  void OutCross() override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;

  void Awake() override;
  void OnCloned() override { grace_ = {}; }

 private:
  bool isFull() const;
  // A copy of the box's product takes place `place` and flies there; the original goes.
  void Place(ProductBehaviour& given, std::size_t place);
  eng::CoroutineId grace_;
};

}  // namespace game
