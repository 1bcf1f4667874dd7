#pragma once
// A small shop for box and delivery tests: the services, two catalogue groups of plain product
// templates, a few box templates and the order book at a delivery point, built as the game
// scene builds them. A restart keeps the data folder and the preference store's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/Player.h"
#include "game/shelves/DataController.h"
#include "game/stock/Box.h"
#include "game/stock/Delivery.h"
#include "game/stock/NextDelivery.h"
#include "game/stock/Order.h"
#include "game/stock/SelectableObject.h"
#include "support/GameFixture.h"
#include "support/SaveFiles.h"

namespace stock_test {

using namespace game;

class StockFixture : public testing_support::GameFixture {
 protected:
  struct BoxKind {
    std::string name;
    int slots;
    std::vector<std::string> paths;
    bool isDouble = false;
    bool canCreateEnable = true;
  };

  void SetUp() override {
    GameFixture::SetUp();
    Templates();
  }
  void Restart() {
    GameFixture::Restart();
    Templates();
  }
  // A new game in the same folder: no save files, as after a first start.
  void NewGame() {
    std::filesystem::remove_all(SaveFolder());
    Restart();
  }

  // The scene: services, the data controller with its catalogue, the order book and its panels.
  void Build(float money = 1000.f, float energy = 10.f) {
    // The loading scene makes the save files the first time.
    for (JsonFileNames f : {JsonFileNames::deliveryInfo, JsonFileNames::boxList})
      if (!std::filesystem::exists(testing_support::SavePath(SaveFolder(), f)))
        testing_support::WriteRawSave(SaveFolder(), f, "");
    prefs->SetFloat("money", money);
    prefs->SetFloat("energy", energy);
    eng::World::ConstructionScope scope(*world);
    world->CreateObject("GameActions")->AddComponent<GameActions>();
    gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    ui = world->CreateObject("UIManager")->AddComponent<UIManager>();
    ui->moneyController.dataNames = DataNames::money;
    ui->energyController.dataNames = DataNames::energy;
    player = world->CreateObject("Player")->AddComponent<Player>();
    dc = world->CreateObject("DataController")->AddComponent<DataController>();
    dc->productDatasAll.productDatas = {ProductDatas{"Socks", {}}, ProductDatas{"Shoes", {}}};
    eng::GameObject* point = world->CreateObject("DeliveryPoint");
    point->SetPosition({3.f, 1.3f, -1.6f});
    order = point->AddComponent<Order>();
    for (const auto& k : kinds_) order->boxDataController.boxTemplates.push_back(Template(k.name));
    gm->order = order;

    eng::GameObject* panel = world->CreateObject("NextDeliveryPanel");
    next = panel->AddComponent<NextDelivery>();
    next->canvasGroup = panel->AddComponent<eng::ui::CanvasGroup>();
    next->timeTxt = world->CreateObject("Time", panel)->AddComponent<eng::ui::Text>();
    next->energyText = world->CreateObject("Energy", panel)->AddComponent<eng::ui::Text>();
    next->flashButton = world->CreateObject("Flash", panel)->AddComponent<eng::ui::Button>();
    next->adsButton = world->CreateObject("Ads", panel)->AddComponent<eng::ui::Button>();
    eng::GameObject* notice = world->CreateObject("Notice");
    delivery = notice->AddComponent<Delivery>();
    delivery->canvasGroup = notice->AddComponent<eng::ui::CanvasGroup>();
  }
  // Builds and plays the first frame: the order book has loaded.
  void Open(float money = 1000.f, float energy = 10.f) {
    Build(money, energy);
    world->Step(1.f / 60.f);
  }

  StoreProduct Product(int id, int arriveTime = 10, std::string boxPath = "Boxes/Sock_Box",
                       int unitPrice = 2, int totalInTheBox = 6) {
    StoreProduct p;
    p.id = id;
    p.arriveTime = arriveTime;
    p.boxPath = std::move(boxPath);
    p.unitPrice = unitPrice;
    p.totalInTheBox = totalInTheBox;
    return p;
  }

  eng::GameObject* Template(const std::string& name) const {
    return world->registry.Template("Boxes/" + name);
  }
  // A box made as the order book makes one, outside the order book's line.
  Box* MakeBox(const std::string& name, int productId, int arriveTime = 10) {
    Box* box = world->Instantiate(*Template(name))->GetComponent<Box>();
    return box->Create(productId, arriveTime);
  }

  std::vector<std::string> Lines(JsonFileNames f) const {
    return testing_support::ReadSaveLines(SaveFolder(), f);
  }
  std::vector<DeliveryInfo> Pending() const {
    return Records<DeliveryInfo>(JsonFileNames::deliveryInfo);
  }
  std::vector<BoxesInfo> BoxList() const { return Records<BoxesInfo>(JsonFileNames::boxList); }
  template <class T>
  std::vector<T> Records(JsonFileNames f) const {
    std::vector<T> out;
    for (const std::string& l : Lines(f))
      if (auto r = FromJsonLine<T>(l)) out.push_back(*r);
    return out;
  }
  template <class T>
  void WriteRecords(JsonFileNames f, const std::vector<T>& records) {
    testing_support::WriteSaveFile(SaveFolder(), f, records);
  }

  // Every box in the world (hidden ones too), in no particular order.
  std::vector<Box*> Boxes() const {
    std::vector<Box*> out;
    for (Box* b : world->FindObjectsOfType<Box>(true))
      if (!b->gameObject()->pendingDestroy()) out.push_back(b);
    return out;
  }
  int Visible() const {
    int n = 0;
    for (Box* b : Boxes()) n += b->gameObject()->activeInHierarchy() ? 1 : 0;
    return n;
  }

  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  Player* player = nullptr;
  DataController* dc = nullptr;
  Order* order = nullptr;
  NextDelivery* next = nullptr;
  Delivery* delivery = nullptr;

 private:
  // Socks 11 and 12 in "Socks", a shoe 1 in "Shoes"; box kinds by name.
  void Templates() {
    AddProduct<Sock>("Socks", 11, "Cotton Socks");
    AddProduct<Sock>("Socks", 12, "Wool Socks");
    AddProduct<Shoe>("Shoes", 1, "Sneaker");
    kinds_ = {{"Sock_Box", 6, {"Products/Socks"}},
              {"Mixed_Box", 6, {"Products/Shoes", "Products/Socks"}},
              {"Double_Box", 12, {"Products/Socks"}, true},
              {"Small_Box", 2, {"Products/Socks"}}};
    for (const auto& k : kinds_) AddBoxTemplate(k);
  }
  template <class Kind>
  void AddProduct(const std::string& folder, int id, const std::string& name) {
    auto g = std::make_unique<eng::GameObject>(name);
    g->AddComponent<Kind>()->product = testing_support::ProductRecord(id, name);
    world->registry.AddTemplate("Products/" + folder + "/" + name, std::move(g));
  }
  void AddBoxTemplate(const BoxKind& k) {
    auto g = std::make_unique<eng::GameObject>(k.name);
    auto* box = g->AddComponent<Box>();
    box->myName = k.name;
    box->paths = k.paths;
    box->isDouble = k.isDouble;
    box->canCreateEnable = k.canCreateEnable;
    box->multiFurniture.furnitureNames = {FurnitureName::sock};
    for (int i = 0; i < k.slots; ++i) {
      eng::GameObject* slot = g->AddChild("Slot" + std::to_string(i));
      slot->SetLocalPosition({0.1f * static_cast<float>(i), 0.f, 0.f});
      box->points.push_back(slot);
    }
    g->AddComponent<SelectableObject>()->box = box;
    world->registry.AddTemplate("Boxes/" + k.name, std::move(g));
  }
  std::vector<BoxKind> kinds_;
};

}  // namespace stock_test
