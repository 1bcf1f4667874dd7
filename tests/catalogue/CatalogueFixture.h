/*
 * Builds product and rack templates in code, so that tests need no asset files. Product templates
 * go into the world's registry, where a data controller can find them by folder; rack templates
 * stay with the fixture and are handed to the controller as pointers. A test therefore adds its
 * templates first and calls MakeDataController afterwards, since the controller wakes inside that
 * call.
 */
#pragma once
// A game world with the services products and racks talk to, and small templates to load.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"
#include "support/GameFixture.h"
#include "support/SaveFiles.h"

namespace catalogue_test {

class CatalogueFixture : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeServices();
  }
  void RestartGame() {
    Restart();
    // Sets actions and manager anew, so a test has to read them again after a restart.
    MakeServices();
  }

  // A product template "Products/<folder>/<name>" of the given kind.
  template <class Kind = game::Shoe>
  game::ProductBehaviour* AddTemplate(const std::string& folder, const game::MyProduct& record) {
    auto g = std::make_unique<eng::GameObject>(record.name);
    auto* p = g->AddComponent<Kind>();
    p->product = record;
    // Whether a product can be sold follows from its kind and overrides what the record says.
    p->product.canSell = p->canSell();
    // Moving the owner does not move the object, so the returned component pointer stays good
    // while the registry holds the template.
    world->registry.AddTemplate("Products/" + folder + "/" + record.name, std::move(g));
    return p;
  }

  // A rack template of `standId` with `shelves` shelves of `places` places each.
  eng::GameObject* AddRackTemplate(int standId, int shelves, int places = 3) {
    auto g = std::make_unique<eng::GameObject>("Rack" + std::to_string(standId));
    auto* rack = g->AddComponent<game::Rack>();
    rack->standData.standId = standId;
    rack->multiFurniture.furnitureNames = {game::FurnitureName::shoe};
    for (int s = 0; s < shelves; ++s) {
      eng::GameObject* sg = g->AddChild("Shelf" + std::to_string(s));
      sg->SetLocalPosition({0.f, 0.4f * static_cast<float>(s), 0.f});
      auto* shelf = sg->AddComponent<game::Shelf>();
      shelf->rack = rack;
      shelf->myId = s;
      for (int p = 0; p < places; ++p) {
        eng::GameObject* point = sg->AddChild("Point" + std::to_string(p));
        point->SetLocalPosition({0.3f * static_cast<float>(p), 0.f, 0.f});
        shelf->points.push_back(point);
        // Points and productBehaviours run in parallel, with null marking an empty place. In the
        // same way, each shelf gets one entry in shelfsData.
        shelf->productBehaviours.push_back(nullptr);
      }
      rack->shelves.push_back(shelf);
      rack->standData.shelfsData.emplace_back();
    }
    // The vector may reallocate as it grows, but that moves just the owners, so rack pointers
    // returned earlier stay valid.
    rackTemplates.push_back(std::move(g));
    return rackTemplates.back().get();
  }

  // The data controller as the game scene makes it: configured, then woken.
  game::DataController* MakeDataController(const std::vector<std::string>& folders,
                                           std::vector<eng::GameObject*> racks = {}) {
    // Waking waits until this scope closes on return, so the folders and racks are filled in
    // before the controller looks at them.
    eng::World::ConstructionScope scope(*world);
    auto* dc = world->CreateObject("DataController")->AddComponent<game::DataController>();
    for (auto& f : folders) dc->productDatasAll.productDatas.push_back({f, {}});
    dc->racks = std::move(racks);
    return dc;
  }

  std::vector<std::string> SaveLines(game::JsonFileNames f) const {
    return testing_support::ReadSaveLines(SaveFolder(), f);
  }

  game::GameActions* actions = nullptr;
  game::GameManager* manager = nullptr;
  std::vector<std::unique_ptr<eng::GameObject>> rackTemplates;

 private:
  void MakeServices() {
    // Both services exist before either one wakes.
    eng::World::ConstructionScope scope(*world);
    actions = world->CreateObject("GameActions")->AddComponent<game::GameActions>();
    manager = world->CreateObject("GameManager")->AddComponent<game::GameManager>();
  }
};

}  // namespace catalogue_test
