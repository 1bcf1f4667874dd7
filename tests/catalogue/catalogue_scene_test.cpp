#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "game/catalogue/ProductBehaviour.h"
#include "game/data/JsonRecord.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Shelf.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;

// The shipped catalogue and racks inside the real game scene, driven as automation drives it.
class CatalogueSceneTest : public testing_support::GameSession {
 protected:
  void StartGame() {
    Start();
    ASSERT_EQ(Send(R"({"cmd":"state"})")["scene"], 1);
  }
  std::string Saves() const { return SaveFolder(); }
};

TEST_F(CatalogueSceneTest, TheCatalogueCommandListsProductsAndRackKinds) {
  StartGame();
  const Json c = Send(R"({"cmd":"catalogue"})");
  ASSERT_EQ(c["ok"], true) << c.dump();
  std::set<std::string> groups;
  int sellable = 0;
  for (const auto& p : c["products"]) {
    groups.insert(p["group"].get<std::string>());
    if (p["kind"] != "Furniture") {
      ++sellable;
      EXPECT_LT(p["costPrice"].get<double>(), p["marketPrice"].get<double>()) << p.dump();
    }
  }
  EXPECT_GE(sellable, 16);
  EXPECT_TRUE(groups.count("Products/Shoes"));
  EXPECT_TRUE(groups.count("Products/Glasses"));
  ASSERT_EQ(c["racks"].size(), 3u) << c.dump();
  for (const auto& r : c["racks"]) {
    EXPECT_GT(r["shelves"].get<int>(), 0);
    EXPECT_EQ(r["placesPerShelf"].size(), r["shelves"].get<std::size_t>());
    EXPECT_FALSE(r["accepts"].empty());
  }
}

TEST_F(CatalogueSceneTest, ASavedRackComesBackWithItsProductsAndFullShelfList) {
  // One sock rack with two pairs of cotton socks on its first shelf and only that one shelf
  // saved, as an older file might hold it.
  // Unpriced: the prices come from the catalogue.
  const game::MyProduct socks = testing_support::ProductRecord(11, "Cotton Socks", 0.f);
  testing_support::WriteRackFile(
      Saves(), {testing_support::RackRecord(2, 0, {0.f, 0.f, 2.f}, {{socks, socks}})});
  StartGame();

  game::DataController* dc = game::DataController::Instance();
  ASSERT_EQ(dc->insideShopRack.size(), 1u);
  game::Rack* rack = dc->insideShopRack[0];
  ASSERT_FALSE(rack->shelves.empty());
  game::ProductBehaviour* top = rack->shelves[0]->getFromList();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->product.name, "Cotton Socks");
  EXPECT_FLOAT_EQ(top->product.getPrice(), 4.f);  // never priced: the market price
  EXPECT_EQ(dc->standDatas[0].shelfsData.size(), rack->shelves.size());

  const auto lines = testing_support::ReadSaveLines(Saves(), game::JsonFileNames::dataController);
  ASSERT_EQ(lines.size(), 1u);
  auto saved = game::FromJsonLine<game::StandData>(lines[0]);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->shelfsData.size(), rack->shelves.size());
  EXPECT_EQ(saved->shelfsData[0].products.size(), 2u);
}

}  // namespace
