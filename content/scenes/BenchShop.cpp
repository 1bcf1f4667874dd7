/*
 * Builds a list of StandData records and saves it as the rack file. WriteBenchShop gathers the
 * catalogue products that KindOf recognises, gets positions from Places, and builds one template
 * per rack kind to learn its shelves and what it accepts. Saving comes last, so a missing
 * catalogue or too few places returns false with nothing written.
 */
#include "content/scenes/BenchShop.h"

#include <memory>
#include <vector>

#include "content/catalogue/CatalogueAssets.h"
#include "content/shelves/RackTemplates.h"
#include "content/shop/ShopParts.h"
#include "engine/core/World.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/data/SaveSystem.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"

namespace content {

namespace {

using game::FurnitureName;

constexpr int kRackKinds = 3;  // stand ids 1 to kRackKinds

// The kind comes from the product's runtime class; a product of no listed class gives nullopt and
// is left out of the bench.
std::optional<FurnitureName> KindOf(const game::ProductBehaviour& p) {
  if (dynamic_cast<const game::Shoe*>(&p)) return FurnitureName::shoe;
  if (dynamic_cast<const game::Sock*>(&p)) return FurnitureName::sock;
  if (dynamic_cast<const game::Flipflop*>(&p)) return FurnitureName::flipFlops;
  if (dynamic_cast<const game::Hat*>(&p)) return FurnitureName::hat;
  if (dynamic_cast<const game::Glasses*>(&p)) return FurnitureName::glasses;
  return std::nullopt;
}

struct Place {
  eng::Vec3 position;
  float yaw;
};

// Where the bench's racks stand, in order: places a player can put a rack down on.
std::vector<Place> Places(int count) {
  using namespace content::shop;
  // Zone and front wall places are added whatever the count, so the list can be longer than asked;
  // only the street rows stop at count.
  std::vector<Place> out;
  for (const RackZonePlace& z : RackZonePlaces()) out.push_back({{z.x, 0.f, z.z}, z.yaw});
  // Backs to the sections' front wall, facing in.
  for (float x : {6.5f, 8.5f, 11.5f, 13.5f}) out.push_back({{x, 0.f, kFront - 0.6f}, 0.f});
  // Rows across the street, clear of the near pavement customers walk along, facing the shop.
  for (float z = kKerb + 0.5f; static_cast<int>(out.size()) < count && z < kFarEdge - 0.4f;
       z += 1.f) {
    const float y = z < kRoadFar ? -kRoadDrop : 0.f;
    // Up to 18 racks a row, 2 apart, with x running from -17 to 17.
    for (int c = 0; c < 18 && static_cast<int>(out.size()) < count; ++c)
      out.push_back({{-17.f + 2.f * static_cast<float>(c), y, z}, 0.f});
  }
  return out;
}

}  // namespace

std::optional<int> BenchSceneRacks(std::string_view name) {
  if (name == "racks20") return 20;
  if (name == "racks200") return 200;
  return std::nullopt;
}

bool WriteBenchShop(eng::World& world, int racks, std::string* error) {
  const auto* all = world.registry.Asset<game::ProductDatasAll>(kProductDatasAllPath);
  if (!all) {
    *error = "the bench shop needs the catalogue";
    return false;
  }
  std::vector<const game::ProductBehaviour*> products;
  for (const auto& group : all->productDatas)
    for (const eng::GameObject* t : world.registry.TemplatesIn("Products/" + group.path))
      if (const auto* p = t->GetComponent<game::ProductBehaviour>(); p && KindOf(*p))
        products.push_back(p);

  const std::vector<Place> places = Places(racks);
  // The street rows end at the far edge, so a large count can run out of places.
  if (static_cast<int>(places.size()) < racks) {
    *error = "the bench shop has places for " + std::to_string(places.size()) + " racks only";
    return false;
  }
  std::vector<std::unique_ptr<eng::GameObject>> kinds;
  // These own the templates, so they must outlive the loop below, which reads racks and shelves
  // through plain pointers.
  for (int id = 1; id <= kRackKinds; ++id) kinds.push_back(BuildRackTemplate(id, 0));

  std::vector<game::StandData> records;
  std::size_t next = 0;  // products are taken in turn, so every kind shows up
  for (int i = 0; i < racks; ++i) {
    const game::Rack* rack =
        kinds[static_cast<std::size_t>(i % kRackKinds)]->GetComponent<game::Rack>();
    game::StandData d;
    d.standId = rack->standData.standId;
    d.keyId = i;
    d.position = places[static_cast<std::size_t>(i)].position;
    d.rotation = shop::Yaw(places[static_cast<std::size_t>(i)].yaw);
    for (const game::Shelf* shelf : rack->shelves) {
      game::ShelfData s;
      // One full turn through the products at most. The counter carries on across shelves and
      // racks, and rejected products use up their turn too. With no products the loop is skipped,
      // so the modulo never divides by zero.
      for (std::size_t tries = 0; tries < products.size(); ++tries) {
        const game::ProductBehaviour* p = products[next++ % products.size()];
        if (!rack->multiFurniture.EqualEnum({*KindOf(*p)})) continue;
        // One entry per shelf point: a shelf with 6 points gets the same product 6 times, a null
        // shelf none.
        s.products.assign(shelf ? shelf->points.size() : 0, p->product);
        break;
      }
      // Added even when nothing fitted, so entry n still belongs to shelf n of the rack.
      d.shelfsData.push_back(std::move(s));
    }
    records.push_back(std::move(d));
  }
  game::SaveSystem file;
  file.SetFile(game::JsonFileNames::dataController);
  file.SaveData(records);
  return true;
}

}  // namespace content
