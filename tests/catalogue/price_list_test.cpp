/*
 * Checks the saved price list that the controller owns and its link to live products. Tests write
 * the file and the templates first, then make the controller, then spawn products, which take
 * their price from the list or join it at market price. Update changes an entry, saves it and
 * raises priceChanged, and active products reload their price on that signal. A product finds its
 * entry through myListId, where -1 means it has none yet. The remaining tests cover products that
 * are not priced, lines that cannot be read and prices that make no sense.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/catalogue/ProductPriceData.h"
#include "game/data/JsonRecord.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using catalogue_test::CatalogueFixture;
using game::JsonFileNames;
using testing_support::ProductRecord;
using testing_support::WriteRawSave;
using testing_support::WriteSaveFile;

class PriceListTest : public CatalogueFixture {
 protected:
  // A live product object made from a template, as a box or shelf would make it.
  game::ProductBehaviour* Spawn(const game::ProductBehaviour* tmpl) {
    // The world owns the new object, so callers do not delete the returned pointer.
    return world->Instantiate(*tmpl->gameObject())->GetComponent<game::ProductBehaviour>();
  }
  // Called after the setup so that signals raised before it are not counted.
  void CountRaises() {
    actions->priceChanged.Add([this] { ++raised; });
  }
  int raised = 0;
};

TEST_F(PriceListTest, ANewProductSellsAtMarketPriceAndGetsItsLineWithTheNextSave) {
  WriteSaveFile(SaveFolder(), JsonFileNames::productList,
                std::vector{ProductRecord(11, "Cotton Socks", 4.f)});
  auto* tmpl = AddTemplate<game::Shoe>("Shoes", ProductRecord(1, "Sneaker", 20.f));
  auto* dc = MakeDataController({"Shoes"});
  // The template alone adds nothing; the list holds just the saved line until a product is
  // spawned.
  ASSERT_EQ(dc->productPriceData.products.size(), 1u);

  game::ProductBehaviour* shoe = Spawn(tmpl);
  EXPECT_FLOAT_EQ(shoe->product.getPrice(), 20.f);
  EXPECT_EQ(shoe->product.myListId, -1);  // listed, but its index comes with the next reload
  EXPECT_EQ(SaveLines(JsonFileNames::productList).size(), 1u);  // nothing saved yet

  dc->Save();
  const auto lines = SaveLines(JsonFileNames::productList);
  // The new product is appended, so the line that was already there keeps index 0.
  ASSERT_EQ(lines.size(), 2u);
  auto saved = game::FromJsonLine<game::MyProduct>(lines[1]);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->EqualProduct(shoe->product));
  EXPECT_FLOAT_EQ(saved->price, 20.f);
  // The save told every product to reload: it now has its entry.
  EXPECT_EQ(shoe->product.myListId, 1);
}

TEST_F(PriceListTest, ChangingAPriceReachesEveryActiveObjectOfThatProductOnly) {
  auto* sneaker = AddTemplate<game::Shoe>("Shoes", ProductRecord(1, "Sneaker", 20.f));
  auto* boot = AddTemplate<game::Shoe>("Shoes", ProductRecord(2, "Boot", 50.f));
  auto* dc = MakeDataController({"Shoes"});
  game::ProductBehaviour* a = Spawn(sneaker);
  game::ProductBehaviour* b = Spawn(sneaker);
  game::ProductBehaviour* c = Spawn(boot);
  // Saving first gives the three objects their list entries, as the previous test shows, before
  // the update is tried.
  dc->Save();
  CountRaises();

  dc->productPriceData.Update(sneaker->product, 24.5f);
  // One signal for the update, although two objects show this product.
  EXPECT_EQ(raised, 1);
  EXPECT_FLOAT_EQ(a->product.getPrice(), 24.5f);
  EXPECT_FLOAT_EQ(b->product.getPrice(), 24.5f);
  EXPECT_FLOAT_EQ(c->product.getPrice(), 50.f);
  // The sneaker was spawned before the boot, so its line is the first.
  EXPECT_FLOAT_EQ(
      game::FromJsonLine<game::MyProduct>(SaveLines(JsonFileNames::productList)[0])->price, 24.5f);

  // An inactive object hears nothing, and catches up when it becomes active again.
  b->gameObject()->SetActive(false);
  dc->productPriceData.Update(sneaker->product, 30.f);
  // Reads the stored field to show that the inactive object still holds the old 24.5.
  EXPECT_FLOAT_EQ(b->product.price, 24.5f);
  b->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(b->product.getPrice(), 30.f);
}

TEST_F(PriceListTest, UpdateOnAnEmptyListWritesNothingAndRaisesNothing) {
  WriteRawSave(SaveFolder(), JsonFileNames::productList, "");
  auto* dc = MakeDataController({});
  CountRaises();
  // Taken once the controller exists, so that it measures the update alone.
  const auto before = std::filesystem::last_write_time(SaveFolder() + "productList.json");
  dc->productPriceData.Update(ProductRecord(1, "Sneaker"), 9.f);
  EXPECT_EQ(raised, 0);
  // File times can be too coarse to show a quick rewrite, so the number of writes is checked as
  // well.
  EXPECT_EQ(dc->productPriceData.saveSystem->writeCount(), 0);
  EXPECT_EQ(std::filesystem::last_write_time(SaveFolder() + "productList.json"), before);
  EXPECT_TRUE(dc->productPriceData.products.empty());
}

TEST_F(PriceListTest, FurnitureIsNeverPricedNorListed) {
  auto* rack = AddTemplate<game::Furniture>("Furniture", ProductRecord(101, "Shoe Wall", 60.f));
  auto* dc = MakeDataController({"Furniture"});
  game::ProductBehaviour* f = Spawn(rack);
  EXPECT_FALSE(f->product.canSell);
  EXPECT_FLOAT_EQ(f->product.getPrice(), 0.f);
  EXPECT_EQ(dc->productPriceData.GetListId(f->product), -1);
  // Even an explicit request to list furniture is ignored, and the save that follows writes no
  // line for it.
  dc->productPriceData.AddNew(f->product);
  dc->Save();
  EXPECT_TRUE(dc->productPriceData.products.empty());
  EXPECT_TRUE(SaveLines(JsonFileNames::productList).empty());
}

TEST_F(PriceListTest, AProductGoneFromTheCatalogueKeepsItsLineAndPrice) {
  game::MyProduct gone = ProductRecord(7, "Retired Clog", 15.f);
  gone.price = 17.f;
  game::MyProduct kept = ProductRecord(1, "Sneaker", 20.f);
  kept.price = 22.f;
  // The retired product comes first on purpose: the sneaker's index is then 1, and dropping the
  // unknown entry would shift it to 0.
  WriteSaveFile(SaveFolder(), JsonFileNames::productList, std::vector{gone, kept});
  auto* tmpl = AddTemplate<game::Shoe>("Shoes", ProductRecord(1, "Sneaker", 20.f));
  auto* dc = MakeDataController({"Shoes"});
  game::ProductBehaviour* shoe = Spawn(tmpl);
  EXPECT_EQ(shoe->product.myListId, 1);
  EXPECT_FLOAT_EQ(shoe->product.getPrice(), 22.f);

  // Update finds the entry by the product it is given, so a record works as well as a live
  // object's product.
  dc->productPriceData.Update(kept, 25.f);
  const auto lines = SaveLines(JsonFileNames::productList);
  ASSERT_EQ(lines.size(), 2u);
  // Compared as text, so the untouched line must come back with all its fields unchanged.
  EXPECT_EQ(lines[0], game::ToJsonLine(gone));
  EXPECT_FLOAT_EQ(game::FromJsonLine<game::MyProduct>(lines[1])->price, 25.f);
}

TEST_F(PriceListTest, DamagedLinesAreSkippedAndTheFileKeptAside) {
  game::MyProduct a = ProductRecord(1, "Sneaker", 20.f);
  a.price = 21.f;
  // The first line breaks off inside a key and the second is sound.
  const std::string content = "{\"id\":3,\"name\n" + game::ToJsonLine(a) + "\n";
  WriteRawSave(SaveFolder(), JsonFileNames::productList, content);
  auto* dc = MakeDataController({});
  ASSERT_EQ(dc->productPriceData.products.size(), 1u);
  EXPECT_FLOAT_EQ(dc->productPriceData.products[0].price, 21.f);
  // Both lines of the file count in data, while products holds just the one that could be read, so
  // the two sizes differ here.
  EXPECT_EQ(dc->productPriceData.data.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "productList.json.damaged"));
}

TEST_F(PriceListTest, APriceThatIsNoPriceLoadsAsTheMarketPrice) {
  game::MyProduct sneaker = ProductRecord(1, "Sneaker", 20.f);
  game::MyProduct gone = ProductRecord(7, "Retired Clog", 15.f);
  auto withPrice = [](const game::MyProduct& p, const std::string& price) {
    std::string line = game::ToJsonLine(p);
    // The opening quote in the search keeps it from matching inside "marketPrice". The 8 is the
    // length of the search text, so at points to the first character of the value.
    const auto at = line.find("\"price\":") + 8;
    // Replaces everything up to the next comma, which requires another field to follow the price
    // in the line.
    line.replace(at, line.find(',', at) - at, price);
    return line + "\n";
  };
  // The catalogue's market price, not the line's own: the line may be as wrong as its price.
  game::MyProduct stale = sneaker;
  stale.marketPrice = -1.f;
  // Zero, a negative number and null for the sneaker, then zero for a product outside the
  // catalogue, then a small but valid price.
  WriteRawSave(SaveFolder(), JsonFileNames::productList,
               withPrice(stale, "0") + withPrice(stale, "-3.5") + withPrice(stale, "null") +
                   withPrice(gone, "0") + withPrice(sneaker, "0.01"));
  auto* tmpl = AddTemplate<game::Shoe>("Shoes", sneaker);
  auto* dc = MakeDataController({"Shoes"});
  const auto& list = dc->productPriceData.products;
  ASSERT_EQ(list.size(), 5u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(list[i].price, 20.f) << i;
  EXPECT_FLOAT_EQ(list[3].price, 15.f) << "not in the catalogue: its own market price";
  EXPECT_FLOAT_EQ(list[4].price, 0.01f) << "a low price is still a price";
  game::ProductBehaviour* shoe = Spawn(tmpl);
  // The sneaker has four entries here, and its price is not taken from the last one at 0.01.
  EXPECT_FLOAT_EQ(shoe->product.getPrice(), 20.f);  // its ticket shows
  dc->Save();
  const auto lines = SaveLines(JsonFileNames::productList);
  ASSERT_EQ(lines.size(), 5u);
  // This line held null; the save has replaced it with the repaired price.
  EXPECT_FLOAT_EQ(game::FromJsonLine<game::MyProduct>(lines[2])->price, 20.f);
}

TEST_F(PriceListTest, AMissingFileGivesAnEmptyList) {
  std::filesystem::remove(SaveFolder() + "productList.json");
  auto* dc = MakeDataController({});
  EXPECT_TRUE(dc->productPriceData.products.empty());
  // With no entries the index is -1, the same answer as for a product that is not listed.
  EXPECT_EQ(dc->productPriceData.GetListId(ProductRecord(1, "Sneaker")), -1);
}

}  // namespace
