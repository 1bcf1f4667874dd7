#include "game/checkout/Case.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/checkout/AddProductCase.h"
#include "game/checkout/BoxStackPoint.h"
#include "game/checkout/CreateDollar.h"
#include "game/checkout/Monitor.h"
#include "game/checkout/OnCase.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Character.h"
#include "game/pointing/TryOutLine.h"
#include "game/progress/LevelController.h"

namespace game {

void Case::Awake() {
  if (!boxStackPoint) boxStackPoint = gameObject()->GetComponentInChildren<BoxStackPoint>(true);
  onCase_ = gameObject()->GetComponent<OnCase>();
  if (monitor && !monitor->myCase) monitor->myCase = this;
  // Products put on the counter become scannable items of this counter.
  opener_ = this;
  ProductBehaviour::addProductCase = [this](eng::GameObject& item, ProductBehaviour& product,
                                            CaseBoxStack* stack) {
    item.SetName(kItemName + std::to_string(nextItem_));
    // A product without a highlight of its own gets one: the player sees what is still to scan.
    if (!item.GetComponentInChildren<TryOutLine>(true)) item.AddComponent<TryOutLine>();
    auto* counterItem = item.GetComponent<AddProductCase>();
    if (!counterItem) counterItem = item.AddComponent<AddProductCase>();
    counterItem->Open(&product, dynamic_cast<BoxStackPoint*>(stack));
  };
}

void Case::OnDestroy() {
  // A counter that is gone must not be called by the next scene's products.
  if (opener_ != this) return;
  opener_ = nullptr;
  ProductBehaviour::addProductCase = nullptr;
}

void Case::OnCloned() {
  character = nullptr;
  frontWaited_ = 0.f;
  lineCharacter.clear();
  totalProductInCase = 0;
}

void Case::SetInLine(AI_Character* aI_Character) {
  if (!aI_Character) return;
  const bool inLine =
      std::any_of(lineCharacter.begin(), lineCharacter.end(),
                  [&](const eng::Ref<AI_Character>& c) { return c.get() == aI_Character; });
  if (!inLine) lineCharacter.emplace_back(aI_Character);
  UpdateLine();
}

void Case::UpdateLine() {
  // A customer removed from the scene while waiting leaves its place to the next.
  std::erase_if(lineCharacter, [](const eng::Ref<AI_Character>& c) { return !c; });
  for (std::size_t i = 0; i < lineCharacter.size(); ++i) {
    // A line longer than its places waits at the last one.
    if (stayPoints.empty()) break;
    const std::size_t place = std::min(i, stayPoints.size() - 1);
    eng::GameObject* stay = stayPoints[place].get();
    if (!stay) continue;
    // One already sent to this place keeps walking there or standing: a newcomer at the back
    // does not make the customer being served walk off again (with the card in its hand).
    if (lineCharacter[i]->linePlace == static_cast<int>(place)) continue;
    lineCharacter[i]->linePlace = static_cast<int>(place);
    lineCharacter[i]->Target(stay->position());
    lineCharacter[i]->GoTarget();
  }
}

void Case::Update() { ArriveCheck(); }

void Case::ArriveCheck() {
  if (lineCharacter.empty()) return;
  if (!lineCharacter.front()) {
    UpdateLine();
    return;
  }
  const eng::Vec3 look = lookAtPoint ? lookAtPoint->position() : gameObject()->position();
  if (lineCharacter.front()->IsArrive(kArriveDistance)) {
    frontWaited_ = 0.f;
    GiveProducts();
    lineCharacter.front()->LookAt(look);
  } else if (!character) {
    LetNearestFirst();
  }
  for (std::size_t i = 1; i < lineCharacter.size(); ++i)
    if (lineCharacter[i] && lineCharacter[i]->IsArrive(kArriveDistance))
      lineCharacter[i]->LookAt(look);
}

void Case::LetNearestFirst() {
  // One who joined first but came from further away can find the next ones already standing
  // between it and the counter, with no way past them: the one nearest the front place goes
  // first, the others keep their order.
  frontWaited_ += world().time.deltaTime;
  if (frontWaited_ < kFrontPatience || stayPoints.empty() || !stayPoints.front()) return;
  frontWaited_ = 0.f;
  const eng::Vec3 front = stayPoints.front()->position();
  const auto away = [&](const eng::Ref<AI_Character>& c) {
    const eng::Vec3 d = c->gameObject()->position() - front;
    return d.x * d.x + d.z * d.z;
  };
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < lineCharacter.size(); ++i)
    if (lineCharacter[i] && away(lineCharacter[i]) < away(lineCharacter[nearest])) nearest = i;
  if (nearest == 0) return;
  std::rotate(lineCharacter.begin(), lineCharacter.begin() + static_cast<std::ptrdiff_t>(nearest),
              lineCharacter.begin() + static_cast<std::ptrdiff_t>(nearest) + 1);
  UpdateLine();
}

void Case::GiveProducts() {
  if (character) return;
  std::erase_if(lineCharacter, [](const eng::Ref<AI_Character>& c) { return !c; });
  if (lineCharacter.empty()) return;
  character = lineCharacter.front();
  std::vector<eng::Ref<ProductBehaviour>> products;
  if (character->bag)
    for (ProductBehaviour* p : character->bag->productBehaviours)
      if (p) products.emplace_back(p);
  totalProductInCase = static_cast<int>(products.size());
  StartCoroutine(HandOver(std::move(products)));
}

eng::Task Case::HandOver(std::vector<eng::Ref<ProductBehaviour>> products) {
  std::vector<eng::GameObject*> places;
  for (eng::GameObject* p : points)
    if (p) places.push_back(p);
  for (std::size_t i = 0; i < products.size(); ++i) {
    if (i > 0) co_await eng::Wait(kHandOverGap);
    ProductBehaviour* p = products[i].get();
    if (!p) continue;
    nextItem_ = static_cast<int>(i);
    eng::GameObject* place = places.empty() ? gameObject() : places[i % places.size()];
    p->AddToCase(place, startSpawnPoint.get(), boxStackPoint.get());
  }
}

Monitor* Case::ReadProduct() {
  if (totalProductInCase == 1 && character) character->Payment();
  --totalProductInCase;
  return monitor.get();
}

void Case::GoOut() {
  if (UIManager* ui = UIManager::Instance(); ui && ui->levelController)
    ui->levelController->AddExp();
  if (leaveButton) leaveButton->gameObject()->SetActive(true);
  if (!lineCharacter.empty()) lineCharacter.erase(lineCharacter.begin());
  UpdateLine();
  if (monitor) monitor->ResetPrice();
  if (character) character->ExitCheck();
  character = nullptr;
  if (createDollar) createDollar->RemoveDollars();
  GiveProducts();
  if (GameManager* gm = GameManager::Instance()) ++gm->info.totalNps;
}

Case* Case::PlayerOnCase() { return onCase_ && onCase_->isOnCase() ? this : nullptr; }

void Case::OpenCard() {
  if (monitor) monitor->OpenCard();
}

void Case::OpenCash() {
  if (monitor) monitor->OpenCash();
}

}  // namespace game
