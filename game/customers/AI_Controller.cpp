/*
 * Runs an endless coroutine that clones a random template character every few seconds and sends it
 * either to the shop's racks or straight past. The characters raise and lower shopInCounter
 * themselves; here it is only read, to decide whether the next one may enter. Those leaving ask
 * here for an exit.
 */
#include "game/customers/AI_Controller.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/customers/AI_Character.h"
#include "game/customers/CharacterDress.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Rack.h"

namespace game {

eng::Vec3 AI_Controller::getExitPosition() {
  if (exitPositions.empty()) return outPosition ? outPosition->position() : eng::Vec3(0.f);
  const int i = world().random.Range(0, static_cast<int>(exitPositions.size()));
  return exitPositions[i] ? exitPositions[i]->position() : eng::Vec3(0.f);
}

void AI_Controller::Start() { StartCoroutine(Spawning()); }

// Takes the largest outfit count of any template, so a template with fewer can be handed an id it
// lacks; its SetCombine then picks at random.
void AI_Controller::FindMaxCountId() {
  for (auto& t : aI_Characters) {
    if (!t || !t->characterDress) continue;
    const int n = static_cast<int>(t->characterDress->combines.size());
    if (n > maxCharacterCombineCount) maxCharacterCombineCount = n;
  }
}

eng::Task AI_Controller::Spawning() {
  FindMaxCountId();
  for (;;) {
    const float wait =
        isShopOpen ? world().random.Range(3.f, 7.f) : world().random.Range(7.f, 13.f);
    co_await eng::Wait(wait);
    CreateAI();
  }
}

void AI_Controller::CreateAI() { CreateAI(world().random.Range(0, 100)); }

void AI_Controller::CreateAI(int r) {
  // Outfit ids go round in turn: with a largest count of 3 they run 0, 1, 2, 0. A failed creation
  // does not use up an id.
  if (activeCharacterCombineCount == maxCharacterCombineCount) activeCharacterCombineCount = 0;
  const bool dayTime = GameManager::Instance()->info.isDayTime;
  // 71 of the 100 draws (0 to 70) pass.
  const bool enters = !shopInCounter.isFull() && isShopOpen && r <= 70 && dayTime;
  AI_Character* c = CreateRandomAI();
  if (!c) return;
  if (enters)
    c->FindTargetRack(ShopRacks());
  else
    c->DontMoveShop(outPosition ? outPosition->position() : eng::Vec3(0.f));
  ++activeCharacterCombineCount;
}

std::vector<Rack*> AI_Controller::ShopRacks() {
  std::vector<Rack*> racks;
  // With an empty list FindTargetRack turns the character into a passer-by.
  if (!DataController::HasInstance()) return racks;
  for (auto& rack : DataController::Instance()->insideShopRack)
    if (rack) racks.push_back(rack.get());
  return racks;
}

AI_Character* AI_Controller::CreateRandomAI() {
  if (aI_Characters.empty()) return nullptr;
  AI_Character* t =
      aI_Characters[world().random.Range(0, static_cast<int>(aI_Characters.size()))].get();
  if (!t) return nullptr;
  const eng::Vec3 at = startPos ? startPos->position() : eng::Vec3(0.f);
  eng::GameObject* made = world().Instantiate(*t->gameObject(), at, eng::Identity());
  made->SetName(t->gameObject()->name() + std::to_string(++totalSpawned));
  made->SetActive(true);
  auto* c = made->GetComponent<AI_Character>();
  if (c) c->SetCombine(activeCharacterCombineCount);
  return c;
}

}  // namespace game
