#pragma once
// The one source of people in the street and in the shop, and the open flag.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"

namespace eng {
class GameObject;
}

namespace game {

class AI_Character;
class CheckoutLine;
class Rack;

// The customers inside the shop, and how many may be.
struct AI_ShopInCounter {
  int maxAI = 4;
  int totalAI = 0;
  void Add() { ++totalAI; }
  void Remove() {
    if (totalAI > 0) --totalAI;
  }
  // At the limit or past it (the limit may be lowered while the shop is full).
  bool isFull() const { return totalAI >= maxAI; }
};

class AI_Controller : public eng::ComponentT<AI_Controller, Singleton<AI_Controller>> {
 public:
  static constexpr const char* kTypeName = "AI_Controller";

  eng::Link<eng::GameObject> startPos;
  eng::Link<eng::GameObject> outPosition;
  CheckoutLine* my_Case = nullptr;  // the checkout counter (set by the scene)
  AI_ShopInCounter shopInCounter;
  std::vector<eng::Link<AI_Character>> aI_Characters;  // templates
  std::vector<eng::Link<eng::GameObject>> exitPositions;
  bool isShopOpen = false;
  int maxCharacterCombineCount = 0;
  int activeCharacterCombineCount = 0;
  int totalSpawned = 0;  // characters made since the scene started (names them)

  eng::Vec3 getExitPosition();
  void Start() override;

  // One new character, for the draw `r` (0 to 99): a customer for 70 or less while the shop is
  // open, has room and it is day, else a passer-by. The spawning loop draws r itself.
  void CreateAI(int r);
  // The racks customers choose from: those standing in the shop.
  static std::vector<Rack*> ShopRacks();

 private:
  eng::Task Spawning();
  void CreateAI();
  AI_Character* CreateRandomAI();
  void FindMaxCountId();
};

}  // namespace game
