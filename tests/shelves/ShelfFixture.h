#pragma once
// A small shop for rack and shelf tests: the services, a hint line, the player, two catalogue
// groups and the real rack templates, loaded by the DataController from the rack file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/shelves/RackTemplates.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/Player.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"
#include "game/shelves/Ticket.h"
#include "game/stock/Box.h"
#include "game/stock/SelectableObject.h"
#include "game/ui/SelectableUI.h"
#include "support/GameFixture.h"
#include "support/HintPanel.h"
#include "support/SaveFiles.h"

namespace shelves_test {

using namespace game;

using testing_support::ProductRecord;

class ShelfFixture : public testing_support::GameFixture {
 protected:
  // Racks to stand in the shop at the start, by stand id and position.
  struct Placed {
    int standId;
    eng::Vec3 position;
    std::vector<std::vector<MyProduct>> shelves = {};
  };

  void SetUp() override {
    GameFixture::SetUp();
    Catalogue();
  }
  void TearDown() override {
    physics.reset();  // before the world it belongs to
    GameFixture::TearDown();
  }

  template <class Kind>
  void AddProduct(const std::string& folder, const MyProduct& record) {
    auto g = std::make_unique<eng::GameObject>(record.name);
    g->AddComponent<Kind>()->product = record;
    world->registry.AddTemplate("Products/" + folder + "/" + record.name, std::move(g));
  }

  // Writes the rack file as an earlier run would have left it.
  void WriteRacks(const std::vector<Placed>& placed) {
    std::vector<StandData> records;
    for (const Placed& p : placed) {
      StandData d = testing_support::RackRecord(p.standId, static_cast<int>(records.size()),
                                                p.position, p.shelves);
      d.shelfsData.resize(4);
      records.push_back(d);
    }
    testing_support::WriteRackFile(SaveFolder(), records);
  }

  // The game scene's part that matters here; the racks come from the rack file.
  void Build(bool withPhysics = false) {
    if (withPhysics) physics = eng::PhysicsWorld::Create(*world);
    eng::World::ConstructionScope scope(*world);
    world->CreateObject("GameActions")->AddComponent<GameActions>();
    gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    ui = world->CreateObject("UIManager")->AddComponent<UIManager>();
    hints = testing_support::MakeHintPanel(*world, *ui);
    player = world->CreateObject("Player")->AddComponent<Player>();
    dc = world->CreateObject("DataController")->AddComponent<DataController>();
    dc->productDatasAll.productDatas = {ProductDatas{"Socks", {}}, ProductDatas{"Shoes", {}}};
    dc->racks = content::RegisterRackTemplates(*world);
  }

  void Restart() {
    physics.reset();
    GameFixture::Restart();
    Catalogue();
  }

  // A held box with `count` copies of a product; open unless told otherwise.
  Box* HoldBox(const std::string& productPath, int count, std::vector<FurnitureName> kinds,
               bool open = true) {
    eng::GameObject* g = world->CreateObject("Box");
    g->SetPosition({0.f, 1.f, -2.f});
    auto* box = g->AddComponent<Box>();
    box->multiFurniture.furnitureNames = std::move(kinds);
    auto* sel = g->AddComponent<SelectableObject>();
    sel->box = box;
    if (open) sel->InvokeOpen();
    eng::GameObject* tmpl = world->registry.Template(productPath);
    for (int i = 0; i < count && tmpl; ++i) {
      eng::GameObject* slot = world->CreateObject("Slot" + std::to_string(i), g);
      box->points.push_back(slot);
      box->productBehaviours.push_back(
          world->Instantiate(*tmpl, slot)->GetComponent<ProductBehaviour>());
    }
    player->selectableObject = sel;
    return box;
  }

  std::string RackFile() const {
    return testing_support::ReadSave(SaveFolder(), JsonFileNames::dataController);
  }

  // What the hint line shows; "" while it is hidden.
  std::string Hint() const { return hints->description.isOpen() ? hints->description.text() : ""; }

  Rack* RackAt(std::size_t i) const { return dc->insideShopRack.at(i); }
  Shelf* ShelfOf(std::size_t rack, std::size_t shelf) const {
    return RackAt(rack)->shelves.at(shelf);
  }
  std::vector<MyProduct>& Saved(std::size_t rack, std::size_t shelf) const {
    return dc->standDatas.at(rack).shelfsData.at(shelf).products;
  }
  static int Count(const Shelf& s) {
    int n = 0;
    for (const ProductBehaviour* p : s.productBehaviours) n += p != nullptr;
    return n;
  }

  std::unique_ptr<eng::PhysicsWorld> physics;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  SelectableUI* hints = nullptr;
  Player* player = nullptr;
  DataController* dc = nullptr;

 private:
  void Catalogue() {
    AddProduct<Sock>("Socks", ProductRecord(1, "Sock_Blue", 5.f));
    AddProduct<Sock>("Socks", ProductRecord(2, "Sock_Red", 7.f));
    AddProduct<Shoe>("Shoes", ProductRecord(10, "Shoe_Sneaker", 30.f));
  }
};

}  // namespace shelves_test
