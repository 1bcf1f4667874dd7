#pragma once
// A product the player can see: in a box, on a shelf, in a bag or on the counter.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/catalogue/Product.h"

namespace eng {
class AudioClip;
class GameObject;
}  // namespace eng

namespace game {

class GameActions;
class ProductBehaviour;

// The checkout's stack of on-counter stand-ins (a shoe shown as its shoe box). The checkout
// counter implements it; a product only needs the stack's object and its next free place.
class CaseBoxStack {
 public:
  virtual ~CaseBoxStack() = default;
  virtual eng::GameObject* stackObject() = 0;
  virtual eng::GameObject* getLastPoint() = 0;
};

class ProductBehaviour : public eng::ComponentT<ProductBehaviour> {
 public:
  static constexpr const char* kTypeName = "ProductBehaviour";

  MyProduct product;                     // this object's own copy of the template's record
  eng::AudioClip* placeSound = nullptr;  // played when a flight onto a place ends
  // Templates that stand for it on the counter.
  std::vector<eng::Link<eng::GameObject>> onCaseObject;
  eng::Link<eng::GameObject> onCaseTransform;  // the stand-in made at the counter, or none

  ProductBehaviour() = default;
  // A copy starts still: no flight running and no price subscription (those belong to the
  // live object it was copied from).
  ProductBehaviour(const ProductBehaviour& o);

  virtual bool canSell() const { return true; }

  // Gives an object on the counter its tappable counter-item behaviour, scanning `product`.
  // The checkout's counter item sets it; while it is empty, products still fly onto the counter
  // but cannot be scanned.
  using CounterItemOpener =
      std::function<void(eng::GameObject& item, ProductBehaviour& product, CaseBoxStack* boxStack)>;
  static inline CounterItemOpener addProductCase;

  // Puts the product on the checkout counter (myParent: its counter place; spawnPoint: where
  // the flight starts; boxStack: the checkout's stack, for products shown by a stand-in).
  void AddToCase(eng::GameObject* myParent, eng::GameObject* spawnPoint,
                 CaseBoxStack* boxStack = nullptr);
  // Flies moveObject (this object when none) into parent: rise, fly, snap, place sound.
  void MoveAnim(eng::GameObject* parent, eng::GameObject* moveObject = nullptr);
  // True while a flight (onto a place or onto the counter) is under way.
  bool isFlying() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void UpdatePrice();
  void AddCase(eng::GameObject* myTransform, eng::GameObject* myParent,
               CaseBoxStack* boxStackPoint);
  void MoveCase(eng::GameObject* parent, eng::GameObject* myTransform);

 private:
  eng::Task PlaceFlight(eng::GameObject* target, eng::GameObject* parent);
  eng::Task CounterFlight(eng::GameObject* target, eng::GameObject* parent);
  eng::CoroutineId flight_;
  eng::Ref<GameActions> listeningTo_;  // whose priceChanged this object is on, if any
};

// The product kinds. They add nothing but their kind, except that furniture is not sold.
class Shoe : public eng::ComponentT<Shoe, ProductBehaviour> {
 public:
  static constexpr const char* kTypeName = "Shoe";
};
class Sock : public eng::ComponentT<Sock, ProductBehaviour> {
 public:
  static constexpr const char* kTypeName = "Sock";
};
class Flipflop : public eng::ComponentT<Flipflop, ProductBehaviour> {
 public:
  static constexpr const char* kTypeName = "Flipflop";
};
class Hat : public eng::ComponentT<Hat, ProductBehaviour> {
 public:
  static constexpr const char* kTypeName = "Hat";
};
class Glasses : public eng::ComponentT<Glasses, ProductBehaviour> {
 public:
  static constexpr const char* kTypeName = "Glasses";
};
class Furniture : public eng::ComponentT<Furniture, ProductBehaviour> {
 public:
  static constexpr const char* kTypeName = "Furniture";
  bool canSell() const override { return false; }
};

}  // namespace game
