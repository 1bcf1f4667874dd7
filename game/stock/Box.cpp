/*
 * Fills a box with product objects, hands them out one by one and keeps the box's saved record in
 * step. An ordered box starts in Create with an id and an arrival time, a saved one in
 * CreateFromData; both look up the catalogue template, keep it in productKeep and copy it into the
 * slots through MakeInSlot. AddToData creates the record and enters it in the store, give and
 * UpdateInfo refresh it, and RemoveData drops it along with the box.
 */
#include "game/stock/Box.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameManager.h"
#include "game/player/Player.h"
#include "game/stock/Order.h"
#include "game/stock/SelectableObject.h"

namespace game {

namespace {

// Null until both the manager and its order exist; callers then skip the saving and carry on.
BoxDataController* Store() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->order ? &gm->order->boxDataController : nullptr;
}

}  // namespace

// The first group in paths that holds the id wins, and its path is kept for the record. If none
// does, productKeep stays null and the box stays empty with its labels hidden. A furniture box is
// not filled here but in CreateFurniture.
Box* Box::Create(int _id, int _arriveTime) {
  productKeep = nullptr;
  arriveTime = _arriveTime;
  id = _id;
  if (const ProductDatasAll* all = GameCatalogue()) {
    for (const std::string& p : paths) {
      const std::vector<ProductBehaviour*>* products = all->GetProducts(p);
      ProductBehaviour* found = products ? FindProduct(*products) : nullptr;
      if (!found) continue;
      productKeep = found;
      productPath = p;
      break;
    }
  }
  ShowLabels();
  if (canCreateEnable) Create();
  return this;
}

Box* Box::CreateFromData(std::shared_ptr<BoxesInfo> _boxesInfo) {
  boxesInfo = std::move(_boxesInfo);
  if (boxesInfo) gameObject()->SetPosition(boxesInfo->myPosition);
  return CreateChildObjects();
}

Box* Box::CreateChildObjects() {
  if (!boxesInfo) return this;
  id = boxesInfo->productId;
  productPath = boxesInfo->productPath;
  productKeep = nullptr;
  if (const ProductDatasAll* all = GameCatalogue())
    if (const auto* products = all->GetProducts(boxesInfo->productPath))
      productKeep = FindProduct(*products);
  ShowLabels();
  if (!productKeep) return this;
  // The saved count is held between 0 and the number of slots: with 6 slots, 8 gives 6 and -1
  // gives 0. Without the lower bound, -1 cast to size_t would become huge and fill every slot.
  const std::size_t n =
      std::min(points.size(), static_cast<std::size_t>(std::max(0, boxesInfo->countProduct)));
  for (std::size_t i = 0; i < n; ++i)
    if (ProductBehaviour* made = MakeInSlot(i)) productBehaviours.push_back(made);
  return this;
}

// Slots without a point are skipped, so an index in productBehaviours need not equal the slot's
// index.
ProductBehaviour* Box::Create() {
  if (!productKeep) return nullptr;
  ProductBehaviour* last = nullptr;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (ProductBehaviour* made = MakeInSlot(i)) {
      productBehaviours.push_back(made);
      last = made;
    }
  }
  return last;
}

ProductBehaviour* Box::MakeInSlot(std::size_t slot) {
  eng::GameObject* parent = points[slot];
  if (!parent || !productKeep) return nullptr;
  eng::GameObject* made = world().Instantiate(*productKeep->gameObject(), parent);
  made->SetLocalPosition(eng::Vec3(0.f));
  made->SetLocalRotation(eng::Identity());
  return made->GetComponent<ProductBehaviour>();
}

void Box::ShowLabels() {
  const std::string icon = productKeep ? productKeep->product.icon : std::string();
  for (eng::SpriteRenderer* s : labels) {
    if (!s) continue;
    s->picture = icon;
    s->visible = !icon.empty();
  }
}

void Box::CreateFurniture() {
  if (canCreateEnable) return;
  ProductBehaviour* piece = Create();
  if (piece) {
    // The piece leaves the box before the box goes.
    piece->gameObject()->SetParent(nullptr, true);
    if (furnitureOpener) furnitureOpener(*this, *piece);
  }
  // The hands now hold the piece, not the box, and no drop is told.
  if (Player* player = Player::Instance()) {
    // The hands are emptied only if they hold this very box; anything else being carried is left
    // alone.
    SelectableObject* sel = gameObject()->GetComponent<SelectableObject>();
    if (sel && player->selectableObject == sel) player->selectableObject = nullptr;
  }
  RemoveData();
}

// The record is a snapshot of the count and position at this moment, so the box must already be
// filled and in place. A box without a known product gets no record.
Box* Box::AddToData() {
  if (!productKeep) return this;
  boxesInfo = std::make_shared<BoxesInfo>(myName, productKeep->product.id, getTotalProduct(),
                                          gameObject()->position(), productPath);
  if (BoxDataController* store = Store()) store->AddNew(this);
  return this;
}

// The store finds the entry through this box's boxesInfo, so the record is removed before the
// object is destroyed.
void Box::RemoveData() {
  if (GameManager* gm = GameManager::Instance()) gm->info.doing = kDoingDestroyBox;
  if (BoxDataController* store = Store()) store->Remove(this);
  world().Destroy(gameObject());
}

void Box::UpdateInfoPosition() {
  if (!boxesInfo || !gameObject() || gameObject()->pendingDestroy()) return;
  boxesInfo->myPosition = gameObject()->position();
}

void Box::UpdateInfo() {
  if (!boxesInfo) return;
  // False because give has already written the new count into the record; true would take one more
  // off.
  if (BoxDataController* store = Store())
    store->UpdateInfo(boxesInfo, gameObject()->position(), false);
}

ProductBehaviour* Box::FindProduct(const std::vector<ProductBehaviour*>& products) const {
  for (ProductBehaviour* p : products)
    if (p && p->product.id == id) return p;
  return nullptr;
}

// Takes the box off the delivery list whatever isOpen says; the flag only shows or hides the
// object.
Box* Box::Open(bool isOpen) {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->order) gm->order->DeleteDelivery(this);
  gameObject()->SetActive(isOpen);
  return this;
}

// Lands at a random point within one unit of the parent, or of the world origin without a parent.
Box* Box::ResetPosition() {
  eng::GameObject* parent = gameObject()->parent();
  const eng::Vec3 origin = parent ? parent->position() : eng::Vec3(0.f);
  gameObject()->SetPosition(origin + world().random.InsideUnitSphere());
  return this;
}

// The times are zeroed first because CheckArrive runs at once and isArrive reads arriveTime.
void Box::FinishToTime() {
  arriveTime = 0;
  if (deliveryInfo) deliveryInfo->time = 0;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->order) gm->order->CheckArrive();
}

// Stops at zero and mirrors the result into the delivery record: 10 less 3 leaves 7, 2 less 5
// leaves 0.
int Box::DropTime(int drop) {
  arriveTime = std::max(arriveTime - drop, 0);
  if (deliveryInfo) deliveryInfo->time = arriveTime;
  return arriveTime;
}

ProductBehaviour* Box::peek() const {
  return productBehaviours.empty() ? nullptr : productBehaviours.front().get();
}

// A double box holding 6 returns the first, destroys the second and records 4. If only one is
// left, it is returned without a partner. The count is written after both removals, so the saved
// number matches the objects left.
ProductBehaviour* Box::give() {
  if (productBehaviours.empty()) return nullptr;
  ProductBehaviour* out = productBehaviours.front();
  productBehaviours.erase(productBehaviours.begin());
  if (isDouble && !productBehaviours.empty()) {
    ProductBehaviour* pair = productBehaviours.front();
    productBehaviours.erase(productBehaviours.begin());
    if (pair && pair->gameObject()) world().Destroy(pair->gameObject());
  }
  if (boxesInfo) boxesInfo->countProduct = getTotalProduct();
  UpdateInfo();
  return out;
}

}  // namespace game
