#pragma once
// A delivery box: made hidden when an order is paid, filled with its product objects, shown when
// it arrives, and kept in the box list from then on until it is thrown away or opened into
// furniture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/catalogue/Catalogue.h"
#include "game/stock/BoxesInfo.h"
#include "game/stock/DeliveryInfo.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

class ProductBehaviour;

// The catalogue as the data controller loaded it (its groups' paths are "Products/<folder>");
// none before it exists. The shelves provide it: boxes only look products up.
const ProductDatasAll* GameCatalogue();

class Box : public eng::ComponentT<Box> {
 public:
  static constexpr const char* kTypeName = "Box";

  std::string myName;  // the template's name, stored in the box's record
  MultiFurniture multiFurniture;
  std::vector<std::string> paths;  // catalogue group paths searched in order for the product
  int id = 1;
  std::vector<eng::Link<ProductBehaviour>> productBehaviours;  // element 0 is handed out next
  std::string productPath;
  int arriveTime = 10;                             // whole seconds until it arrives
  std::vector<eng::Link<eng::GameObject>> points;  // the slots inside the box
  eng::Link<ProductBehaviour> productKeep;         // the catalogue template of the contents
  bool isDouble = false;                           // each hand-out also discards the next one
  bool canCreateEnable = true;                     // a product box; false for a furniture box
  std::shared_ptr<DeliveryInfo> deliveryInfo;      // while on its way
  std::shared_ptr<BoxesInfo> boxesInfo;            // once arrived
  // The pictures printed on the box's sides; they show the contents once the box knows them.
  std::vector<eng::Link<eng::SpriteRenderer>> labels;

  // What opening a furniture box does with the piece it made (hand it to the player to place,
  // register it with the store layout). Set by the furniture's owners; without it the piece is
  // only set free where the box stood.
  using FurnitureOpener = std::function<void(Box& box, ProductBehaviour& piece)>;
  static inline FurnitureOpener furnitureOpener;

  Box* Create(int _id, int _arriveTime);
  Box* CreateFromData(std::shared_ptr<BoxesInfo> _boxesInfo);
  Box* CreateChildObjects();
  // The fill step: one product object in every slot; the last one made, or none.
  ProductBehaviour* Create();
  void CreateFurniture();
  Box* AddToData();
  void RemoveData();
  void UpdateInfoPosition();
  Box* Open(bool isOpen);
  Box* ResetPosition();
  void FinishToTime();
  int DropTime(int drop);

  bool isArrive() const { return arriveTime <= 0; }
  int getTime() const { return arriveTime; }
  // The product handed out next, without taking it; none when the box is empty.
  ProductBehaviour* peek() const;
  bool canGive() const { return !productBehaviours.empty(); }
  int getTotalProduct() const { return static_cast<int>(productBehaviours.size()); }
  // Takes the next product out (its object stays where it is; the caller decides its fate) and
  // saves the count left.
  ProductBehaviour* give();

  // A copy is a new box: the records belong to the box they were made for.
  void OnCloned() override {
    deliveryInfo.reset();
    boxesInfo.reset();
  }

 private:
  void UpdateInfo();
  ProductBehaviour* FindProduct(const std::vector<ProductBehaviour*>& products) const;
  ProductBehaviour* MakeInSlot(std::size_t slot);
  void ShowLabels();
};

}  // namespace game
