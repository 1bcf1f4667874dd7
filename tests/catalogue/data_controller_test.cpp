/*
 * Checks how DataController turns the saved rack lines into live racks and keeps the file in step
 * with them. Each test prepares the save folder first and then calls Load, since the records are
 * read while the controller is being set up. A record is matched to a rack template by its kind,
 * and its products are looked up in the catalogue and the price list. From then on the
 * controller's records, its racks and the lines of the file have to agree, also after damaged
 * lines, added racks and moves. Moves are written while the world steps, so those tests step it
 * before reading the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/data/JsonRecord.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using catalogue_test::CatalogueFixture;
using game::JsonFileNames;
using game::StandData;
using testing_support::ProductRecord;
using testing_support::WriteRackFile;
using testing_support::WriteRawSave;
using testing_support::WriteSaveFile;

// Each line turned its own way, so that lines cannot pass for one another.
StandData Stand(int standId, int keyId, float x,
                std::vector<std::vector<game::MyProduct>> shelves) {
  // The turn follows from the key: key 0 gives 0 degrees and key 3 gives 90.
  return testing_support::RackRecord(standId, keyId, {x, 0.f, 0.f}, std::move(shelves),
                                     eng::EulerDeg(0.f, 30.f * static_cast<float>(keyId)));
}

class DataControllerTest : public CatalogueFixture {
 protected:
  // Two rack kinds with different shelf counts: kind 1 has two shelves and kind 2 has three. The
  // shelf lists in the tests below are measured against these counts.
  void SetUp() override {
    CatalogueFixture::SetUp();
    sneaker = ProductRecord(1, "Sneaker", 20.f);
    AddTemplate<game::Shoe>("Shoes", sneaker);
    rack1 = AddRackTemplate(1, 2);
    rack2 = AddRackTemplate(2, 3);
  }
  // Call this after the save files are written. Calling it again makes a second controller in the
  // same world.
  game::DataController* Load() { return MakeDataController({"Shoes"}, {rack1, rack2}); }

  game::MyProduct sneaker;
  eng::GameObject* rack1 = nullptr;
  eng::GameObject* rack2 = nullptr;
};

TEST_F(DataControllerTest, RacksAreRebuiltInRecordOrderFromTheCatalogueAndPriceList) {
  game::MyProduct listed = sneaker;
  // Set apart from the market price of 20, so the price check below can tell which of the two was
  // used.
  listed.price = 23.f;
  WriteSaveFile(SaveFolder(), JsonFileNames::productList, std::vector{listed});
  // Four records, of which the second holds a product missing from the catalogue and the third a
  // kind that has no template.
  WriteRackFile(SaveFolder(), {Stand(2, 0, 1.f, {{sneaker, sneaker}, {}, {}}),
                               Stand(1, 1, 2.f, {{ProductRecord(99, "Gone")}, {}}),
                               Stand(9, 2, 3.f, {{}}), Stand(2, 3, 4.f, {{}, {}, {sneaker}})});
  game::DataController* dc = Load();

  ASSERT_EQ(dc->standDatas.size(), 4u);
  ASSERT_EQ(dc->insideShopRack.size(), 3u);  // no rack of kind 9
  const int kinds[] = {2, 1, 2};
  // The x values skip 3, the position of the record without a rack. From there on, rack indexes
  // and record indexes differ: rack 2 belongs to record 3.
  const float xs[] = {1.f, 2.f, 4.f};
  for (std::size_t i = 0; i < 3; ++i) {
    game::Rack* r = dc->insideShopRack[i];
    EXPECT_EQ(r->standData.standId, kinds[i]);
    EXPECT_FLOAT_EQ(r->gameObject()->position().x, xs[i]);
    EXPECT_TRUE(dc->HoldsRecordOf(r));
  }
  game::Rack* first = dc->insideShopRack[0];
  ASSERT_EQ(first->shelves.size(), 3u);
  EXPECT_EQ(first->shelves[0]->productBehaviours[0]->product.name, "Sneaker");
  EXPECT_NE(first->shelves[0]->productBehaviours[1], nullptr);
  // Places beyond the saved products hold null, so the list of places is longer than the number of
  // products on it.
  EXPECT_EQ(first->shelves[0]->productBehaviours[2], nullptr);
  // The price list's 23 wins over the catalogue's market price of 20.
  EXPECT_FLOAT_EQ(first->shelves[0]->getFromList()->product.getPrice(), 23.f);
  EXPECT_TRUE(first->shelves[1]->isEmpty());
  EXPECT_FALSE(dc->insideShopRack[2]->shelves[2]->isEmpty());
  // A product gone from the catalogue: the shelf is empty, the record keeps it.
  EXPECT_TRUE(dc->insideShopRack[1]->shelves[0]->isEmpty());
  // The saved product must survive in the record although nothing stands on the shelf, or the next
  // save would drop it.
  EXPECT_EQ(dc->standDatas[1].shelfsData[0].products.size(), 1u);

  // The unmatched record stays and is written back.
  dc->Save();
  const auto lines = SaveLines(JsonFileNames::dataController);
  ASSERT_EQ(lines.size(), 4u);
  // The record of kind 9 is still the third line, so lines keep their places even where no rack
  // was built.
  EXPECT_EQ(game::FromJsonLine<StandData>(lines[2])->standId, 9);
}

TEST_F(DataControllerTest, ANewRackJoinsOnceAsTheNextLine) {
  WriteRackFile(SaveFolder(), {Stand(1, 0, 1.f, {{}, {}}), Stand(2, 1, 2.f, {{}, {}, {}}),
                               Stand(1, 2, 3.f, {{}, {}})});
  game::DataController* dc = Load();
  ASSERT_EQ(dc->insideShopRack.size(), 3u);

  dc->AddNew(dc->insideShopRack[1]);  // already in the list
  EXPECT_EQ(dc->standDatas.size(), 3u);

  // A rack made from the template in play has no record yet, unlike those built by the controller.
  auto* fresh = world->Instantiate(*rack2)->GetComponent<game::Rack>();
  fresh->gameObject()->SetPosition({7.f, 0.f, 1.f});
  // The record's position is set along with the object's, and the fourth line is later checked for
  // the same x of 7.
  fresh->standData.position = {7.f, 0.f, 1.f};
  EXPECT_FALSE(dc->HoldsRecordOf(fresh));
  dc->AddNew(fresh);
  // The second call must change nothing: the counts below allow for one new record and one new
  // rack.
  dc->AddNew(fresh);
  // Three records use keys 0 to 2, so the new rack gets 3, which is also the index of its line.
  EXPECT_EQ(fresh->standData.keyId, 3);
  EXPECT_EQ(dc->standDatas.size(), 4u);
  EXPECT_EQ(dc->insideShopRack.size(), 4u);
  EXPECT_EQ(dc->insideShopRack.back(), fresh);
  // Save is not called here, so AddNew itself has written the line.
  const auto lines = SaveLines(JsonFileNames::dataController);
  ASSERT_EQ(lines.size(), 4u);
  auto fourth = game::FromJsonLine<StandData>(lines[3]);
  EXPECT_EQ(fourth->keyId, 3);
  EXPECT_EQ(fourth->standId, 2);
  EXPECT_FLOAT_EQ(fourth->position.x, 7.f);
}

TEST_F(DataControllerTest, AShortShelfListLoadsWithTheRestEmptyAndIsWrittenBackWhole) {
  // Kind 2 has three shelves, but the record lists one.
  WriteRackFile(SaveFolder(), {Stand(2, 0, 1.f, {{sneaker}})});
  game::DataController* dc = Load();
  ASSERT_EQ(dc->insideShopRack.size(), 1u);
  game::Rack* r = dc->insideShopRack[0];
  EXPECT_EQ(dc->standDatas[0].shelfsData.size(), 3u);
  // The controller's record and the rack's own record are both filled up to three shelves.
  EXPECT_EQ(r->standData.shelfsData.size(), 3u);
  EXPECT_FALSE(r->shelves[0]->isEmpty());
  EXPECT_TRUE(r->shelves[2]->isEmpty());
  // No save was asked for, so loading has already written the completed list back.
  const auto lines = SaveLines(JsonFileNames::dataController);
  ASSERT_EQ(lines.size(), 1u);
  auto saved = game::FromJsonLine<StandData>(lines[0]);
  ASSERT_EQ(saved->shelfsData.size(), 3u);
  EXPECT_EQ(saved->shelfsData[0].products.size(), 1u);
}

TEST_F(DataControllerTest, DamagedLinesAreSkippedAndTheOthersKeepTheirOwnLines) {
  // Three lines, with the middle one cut off inside a key. The sound lines around it carry keys 0
  // and 2.
  WriteRawSave(SaveFolder(), JsonFileNames::dataController,
               game::ToJsonLine(Stand(1, 0, 1.f, {{}, {}})) +
                   "\n{\"standId\":2,\"keyId\":1,\"pos\n" +
                   game::ToJsonLine(Stand(1, 2, 3.f, {{}, {}})) + "\n");
  game::DataController* dc = Load();
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "dataController.json.damaged"));
  ASSERT_EQ(dc->standDatas.size(), 2u);
  // The third line was saved with key 2 but is now the second record, so its key becomes 1.
  // Keeping 2 would point past the end of the two remaining lines.
  EXPECT_EQ(dc->standDatas[1].keyId, 1);
  ASSERT_EQ(dc->insideShopRack.size(), 2u);

  // The second rack moves: its own line changes, not a neighbour's.
  dc->insideShopRack[1]->gameObject()->SetPosition({5.f, 0.f, 0.f});
  // The move is noticed and saved during a step, so the file is read after it.
  world->Step(1.f / 60.f);
  const auto lines = SaveLines(JsonFileNames::dataController);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(game::FromJsonLine<StandData>(lines[0])->position.x, 1.f);
  EXPECT_FLOAT_EQ(game::FromJsonLine<StandData>(lines[1])->position.x, 5.f);
}

TEST_F(DataControllerTest, AWholeNumberWrittenWithAFractionKeepsItsRack) {
  std::string line = game::ToJsonLine(Stand(2, 0, 1.f, {{sneaker}, {}, {}}));
  // The replaced text is 11 characters long and the key's text below is 9. Both counts must match
  // the search strings, or the line would no longer parse.
  line.replace(line.find("\"standId\":2"), 11, "\"standId\":2.0");
  line.replace(line.find("\"keyId\":0"), 9, "\"keyId\":0.0");
  WriteRawSave(SaveFolder(), JsonFileNames::dataController, line + "\n");
  game::DataController* dc = Load();
  ASSERT_EQ(dc->insideShopRack.size(), 1u);
  EXPECT_EQ(dc->insideShopRack[0]->standData.standId, 2);
  EXPECT_FALSE(dc->insideShopRack[0]->shelves[0]->isEmpty());
  // A whole number with a fraction part counts as sound input, so no copy is put aside.
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "dataController.json.damaged"));
  dc->Save();
  EXPECT_EQ(game::FromJsonLine<StandData>(SaveLines(JsonFileNames::dataController)[0])->standId, 2);
}

TEST_F(DataControllerTest, ADamagedLineWhoseCopyCannotBeKeptStaysInTheFile) {
  // The middle line is well-formed JSON, but its number is beyond the 2147483647 that a 32-bit int
  // can hold.
  const std::string content = game::ToJsonLine(Stand(1, 0, 1.f, {{}, {}})) +
                              "\n{\"standId\":99999999999}\n" +
                              game::ToJsonLine(Stand(2, 2, 3.f, {{}, {}, {}})) + "\n";
  WriteRawSave(SaveFolder(), JsonFileNames::dataController, content);
  // A directory under each copy name keeps a file from being written there. The first name has no
  // number and the later ones end in .1, .2 and so on.
  for (int n = 0; n < game::SaveSystem::kDamagedCopies; ++n)
    std::filesystem::create_directory(SaveFolder() + "dataController.json.damaged" +
                                      (n ? "." + std::to_string(n) : std::string()));
  game::DataController* dc = Load();
  // The game plays with the lines it could read; the file keeps all three.
  ASSERT_EQ(dc->insideShopRack.size(), 2u);
  EXPECT_EQ(testing_support::ReadSave(SaveFolder(), JsonFileNames::dataController), content);
  dc->insideShopRack[1]->gameObject()->SetPosition({5.f, 0.f, 0.f});
  world->Step(1.f / 60.f);
  // The rack has moved, but saving now would lose the unread line, so the file must stay byte for
  // byte the same.
  EXPECT_EQ(testing_support::ReadSave(SaveFolder(), JsonFileNames::dataController), content);

  // Once a copy can be kept, the next save keeps it and then writes.
  std::filesystem::remove(SaveFolder() + "dataController.json.damaged.2");
  dc->insideShopRack[1]->gameObject()->SetPosition({6.f, 0.f, 0.f});
  world->Step(1.f);  // a moving rack saves at most every so often
  std::ifstream copy(SaveFolder() + "dataController.json.damaged.2", std::ios::binary);
  // The copy holds the whole original file, including the two lines that could be read.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), content);
  const auto lines = SaveLines(JsonFileNames::dataController);
  // The unread line now lives in the copy alone, and the file is down to the two records in play.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(game::FromJsonLine<StandData>(lines[1])->position.x, 6.f);
}

TEST_F(DataControllerTest, NoFileMeansNoRacksAndARecordOutsideTheListWritesNothing) {
  std::filesystem::remove(SaveFolder() + "dataController.json");
  game::DataController* dc = Load();
  EXPECT_TRUE(dc->standDatas.empty());
  EXPECT_TRUE(dc->insideShopRack.empty());
  // The record is not one of the controller's, so saving it neither adds it to the list nor
  // creates a file.
  dc->Save(Stand(1, 0, 1.f, {{}, {}}));
  EXPECT_TRUE(dc->standDatas.empty());
  EXPECT_FALSE(std::filesystem::exists(SaveFolder() + "dataController.json"));
}

TEST_F(DataControllerTest, ASecondControllerRemovesItselfAndLoadsNothing) {
  WriteRackFile(SaveFolder(), {Stand(1, 0, 1.f, {{}, {}})});
  game::DataController* dc = Load();
  // Held through a Ref because the object is going away: the Ref tests false once it is gone,
  // where a plain pointer would dangle.
  const eng::Ref<game::DataController> second(Load());
  EXPECT_TRUE(second->standDatas.empty());
  // Still the one rack of the first controller; a second load would have doubled it.
  EXPECT_EQ(world->FindObjectsOfType<game::Rack>().size(), 1u);
  // The second controller still exists after Load, and its removal is complete after this step.
  world->Step(1.f / 60.f);
  EXPECT_EQ(game::DataController::Instance(), dc);
  EXPECT_FALSE(second);
}

}  // namespace
