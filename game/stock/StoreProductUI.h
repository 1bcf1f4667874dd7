#pragma once
// One product card of the ordering screen: what the product is, what a box of it costs, a
// quantity in boxes and the button that puts them into the cart.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "game/catalogue/Catalogue.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace game {

class License;
class Store;

class StoreProductUI : public eng::ComponentT<StoreProductUI> {
 public:
  static constexpr const char* kTypeName = "StoreProductUI";

  StoreProductSO* storeProductSO = nullptr;  // an asset of the registry
  eng::Link<License> license;
  eng::Link<eng::ui::Text> myNameTxt;
  eng::Link<eng::ui::Text> inTheBoxTxt;     // may be absent
  eng::Link<eng::ui::Text> storageNameTxt;  // may be absent
  eng::Link<eng::ui::Text> unitPriceTxt;
  eng::Link<eng::ui::Text> amountTxt;
  eng::Link<eng::ui::Text> totalPriceTxt;
  eng::Link<eng::ui::Image> icon;
  StoreProduct product;
  eng::Link<eng::ui::Button> addToCartButton;
  eng::Link<eng::ui::Button> plusButton;
  eng::Link<eng::ui::Button> minusButton;
  eng::Link<Store> store;
  int amount = 1;  // in boxes, never below 1
  // Cards and their controls are named after this and the product's id ("StoreCard11",
  // "StoreCard11Plus"), so that each card of the list can be told apart and pressed by name.
  std::string namePrefix = "StoreCard";

  void Create(StoreProductSO* _storeProductSO, eng::GameObject* myParent);
  void SetInfo();
  void AddToCart();
  void InvokePlus();
  void InvokeMinus();

  void Awake() override;

 private:
  void WriteAmount();
  void NameParts();
};

}  // namespace game
