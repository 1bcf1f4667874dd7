// Automation commands about what the shop sells.
#include "app/Automation.h"
#include "app/GameApp.h"
#include "content/catalogue/CatalogueAssets.h"
#include "engine/core/World.h"
#include "game/data/JsonRecord.h"
#include "game/shelves/DataController.h"
#include "game/shelves/ProductBehaviour.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"

namespace app {

using Json = Automation::Json;

namespace {

// The catalogue as configured at start-up: it is there in every scene.
Json ProductsJson(eng::World& world) {
  Json products = Json::array();
  // A missing catalogue asset gives an empty list, not an error.
  const auto* all = world.registry.Asset<game::ProductDatasAll>(content::kProductDatasAllPath);
  if (!all) return products;
  for (const auto& group : all->productDatas) {
    // The same path finds the templates and labels each product: a group path of "Drinks" is
    // looked up and reported as "Products/Drinks".
    const std::string path = "Products/" + group.path;
    for (const eng::GameObject* t : world.registry.TemplatesIn(path)) {
      const auto* p = t->GetComponent<game::ProductBehaviour>();
      // Templates without a product component are left out, so the list can be shorter than the
      // group.
      if (!p) continue;
      products.push_back({{"group", path},
                          {"kind", p->TypeName()},
                          {"id", p->product.id},
                          {"name", p->product.name},
                          {"costPrice", game::FloatForJson(p->product.costPrice)},
                          {"marketPrice", game::FloatForJson(p->product.marketPrice)},
                          {"maxMarketPrice", game::FloatForJson(p->product.maxMarketPrice)}});
    }
  }
  return products;
}

// Rack kinds exist once the game scene's data controller does; asking for it elsewhere would
// make one.
Json RackKindsJson() {
  Json racks = Json::array();
  if (!game::DataController::HasInstance()) return racks;
  for (const eng::GameObject* t : game::DataController::Instance()->racks) {
    // An empty slot in the rack list and an object without a Rack are both skipped.
    const auto* rack = t ? t->GetComponent<game::Rack>() : nullptr;
    if (!rack) continue;
    Json places = Json::array();
    // One entry per shelf slot, with 0 for an empty slot, so that positions match the rack's own
    // list. Shelves with 4 points, none set and 6 points give [4, 0, 6], and "shelves" is then 3.
    for (const game::Shelf* s : rack->shelves)
      places.push_back(s ? static_cast<int>(s->points.size()) : 0);
    Json accepts = Json::array();
    // Furniture names go out as text through ToString, so a reader need not know the enum's
    // numbers.
    for (game::FurnitureName f : rack->multiFurniture.furnitureNames)
      accepts.push_back(game::ToString(f));
    // The two arrays are moved in, so they must not be used after this statement.
    racks.push_back({{"standId", rack->standData.standId},
                     {"shelves", static_cast<int>(rack->shelves.size())},
                     {"placesPerShelf", std::move(places)},
                     {"accepts", std::move(accepts)}});
  }
  return racks;
}

}  // namespace

void Automation::RegisterCatalogue() {
  static constexpr NamedCommand kCommands[] = {{"catalogue", &Automation::Catalogue}};
  Register(kCommands);
}

bool Automation::Catalogue(const Json&, Json& reply, std::string&) {
  eng::World& world = app_.world();
  // Both keys are present in every scene. Before the data controller exists "racks" is an empty
  // list, while "products" comes from the registry and does not depend on that controller.
  reply["products"] = ProductsJson(world);
  reply["racks"] = RackKindsJson();
  return true;
}

}  // namespace app
