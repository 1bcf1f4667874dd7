// Automation commands about deliveries: placing an order and the boxes it makes.
#include "app/Automation.h"
#include "app/GameApp.h"
#include "content/catalogue/CatalogueAssets.h"
#include "engine/core/World.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/data/JsonRecord.h"
#include "game/player/Player.h"
#include "game/stock/Box.h"
#include "game/stock/GarbageButton.h"
#include "game/stock/Order.h"
#include "game/stock/SelectableObject.h"
#include "game/stock/Store.h"

namespace app {

using Json = Automation::Json;

void Automation::RegisterStock() {
  static constexpr NamedCommand kCommands[] = {
      {"order", &Automation::Order},
  };
  Register(kCommands);
}

// Every box in the scene, those on their way (hidden at the delivery point) too.
Json Automation::BoxesJson(eng::World& world) {
  // A box can still be found between being destroyed and leaving the world, hence the
  // pendingDestroy check below. Without it a box that is about to vanish would be reported as
  // present.
  Json list = Json::array();
  const game::Player* player = game::Player::Instance();
  for (const game::Box* b : world.FindObjectsOfType<game::Box>(true)) {
    const eng::GameObject* g = b->gameObject();
    if (g->pendingDestroy()) continue;
    const auto* sel = g->GetComponent<game::SelectableObject>();
    // The delivery record is what tells the two states apart: a box that still has one is under
    // way, and one without it has arrived.
    const bool onItsWay = b->deliveryInfo != nullptr;
    const eng::Vec3 p = g->position();
    Json o = Json::object();
    o["name"] = g->name();
    o["template"] = b->myName;
    // A box without a productKeep link still gets an entry, with its own id and an empty product
    // name.
    o["productId"] = b->productKeep ? b->productKeep->product.id : b->id;
    o["product"] = b->productKeep ? b->productKeep->product.name : std::string();
    o["count"] = b->getTotalProduct();
    o["position"] = {{"x", game::FloatForJson(p.x)},
                     {"y", game::FloatForJson(p.y)},
                     {"z", game::FloatForJson(p.z)}};
    // A box that cannot be opened or closed counts as open, whatever isBoxOpen says, and so does
    // one with no SelectableObject at all.
    o["open"] = sel ? (!sel->canOpenClose || sel->isBoxOpen()) : true;
    o["held"] = player && sel && player->selectableObject == sel;
    o["state"] = onItsWay ? "onItsWay" : "arrived";
    // The time left is asked for only while a delivery record exists; an arrived box reports 0.
    o["secondsLeft"] = onItsWay ? b->getTime() : 0;
    o["visible"] = g->activeInHierarchy();
    list.push_back(std::move(o));
  }
  return list;
}

Json Automation::CartJson(eng::World& world) {
  const game::Store* store = world.FindObjectOfType<game::Store>(true);
  if (!store) return nullptr;
  Json ids = Json::array();
  // An empty entry becomes id 0 instead of being skipped, so the list keeps one number per cart
  // entry: products 7, null, 7 give [7, 0, 7].
  for (const auto& p : store->products) ids.push_back(p ? p->id : 0);
  Json o = Json::object();
  o["boxes"] = std::move(ids);
  o["totalPrice"] = store->totalPrice;
  o["shown"] = store->gameObject()->activeInHierarchy();
  return o;
}

Json Automation::RemoverJson(eng::World& world) {
  const game::GarbageButton* remover = world.FindObjectOfType<game::GarbageButton>(true);
  if (!remover) return nullptr;
  Json o = Json::object();
  o["charges"] = remover->stock();
  // Visibility is judged on the linked parent when there is one, and on the button's own object
  // otherwise.
  const eng::GameObject* shown =
      remover->myParent ? remover->myParent.get() : remover->gameObject();
  o["shown"] = shown->activeInHierarchy();
  const eng::GameObject* panel = remover->removerPanel.get();
  o["refillShown"] = panel && panel->activeInHierarchy();
  return o;
}

// Everything that can be refused is checked before Buy, and the reply is filled in only after Buy
// succeeds, so a failed order leaves r untouched and sets e.
bool Automation::Order(const Json& c, Json& r, std::string& e) {
  double id = 0, count = 0;
  if (!Number(c, "productId", 0, 1e9, id, e) || !Number(c, "count", 1, 100, count, e)) return false;
  // Number hands back doubles, so 2.5 passes the range check but is refused here, as the cast
  // gives 2. The upper limit of 1e9 keeps the cast within a 32-bit int.
  if (id != static_cast<int>(id) || count != static_cast<int>(count)) {
    e = "\"productId\" and \"count\" must be whole numbers";
    return false;
  }
  eng::World& world = app_.world();
  game::GameManager* gm = game::GameManager::Instance();
  if (!gm || !gm->order) {
    e = "there is no order book in this scene";
    return false;
  }
  // Both lists are searched to the end with no early exit, so when an id occurs in both, the
  // sortProduct entry wins. A missing list leaves product null and is answered like an unknown id.
  const auto* list = world.registry.Asset<game::StoreProductListSO>(content::kStoreProductListPath);
  const game::StoreProduct* product = nullptr;
  // Before the ordering screen's first sort the list is in copyProduct, after it in sortProduct.
  if (list)
    for (const auto* entries : {&list->copyProduct, &list->sortProduct})
      for (const game::StoreProductSO* so : *entries)
        if (so && so->storeProduct.id == static_cast<int>(id)) product = &so->storeProduct;
  if (!product) {
    e = "no orderable product has id " + std::to_string(static_cast<int>(id));
    return false;
  }
  const int n = static_cast<int>(count);
  if (!gm->order->Buy(*product, n)) {
    e = "not enough money: " + std::to_string(product->GetTotalPrice(n)) + " needed";
    return false;
  }
  // The price is for the whole count, worked out by the same call that the refusal above quotes.
  r["paid"] = product->GetTotalPrice(n);
  r["boxPath"] = product->boxPath;
  if (auto* ui = game::UIManager::Instance())
    r["money"] = game::FloatForJson(ui->moneyController.getTotalMoney());
  // This is the length of the order book's whole list after the purchase, not the count just
  // bought.
  r["onItsWay"] = static_cast<int>(gm->order->boxes.size());
  return true;
}

}  // namespace app
