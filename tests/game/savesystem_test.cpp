#include "game/data/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "support/GameFixture.h"
#include "support/SaveFiles.h"

namespace {

using game::JsonFileNames;
using game::SaveSystem;
using testing_support::GameFixture;

struct Inner {
  int n = 0;
  template <class V>
  void Fields(V& v) {
    v("n", n);
  }
};

// Every kind of member a saved record can have.
struct Sample {
  int id = 0;
  std::string name;
  float price = 0;
  bool canSell = true;
  eng::Vec3 pos{0.f};
  eng::Quat rot{1.f, 0.f, 0.f, 0.f};
  std::vector<int> counts;
  std::vector<Inner> inner;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("price", price);
    v("canSell", canSell);
    v("pos", pos);
    v("rot", rot);
    v("counts", counts);
    v("inner", inner);
  }
};

using testing_support::ReadText;

class SaveSystemTest : public GameFixture {
 protected:
  SaveSystem Open(JsonFileNames f) {
    EXPECT_TRUE(SaveSystem::CreateFolder());
    SaveSystem::CreateEmptyFile(f);
    SaveSystem s;
    s.SetFile(f);
    return s;
  }
};

TEST_F(SaveSystemTest, LineFormatByteForByte) {
  Sample a;
  a.id = 3;
  a.name = "Red \"Sock\"";
  a.price = 12.5f;
  a.canSell = false;
  a.pos = {1.f, -0.25f, 0.1f};
  a.rot = {0.5f, 0.5f, 0.5f, 0.5f};  // w, x, y, z
  a.counts = {1, 2};
  a.inner = {{4}, {5}};
  Sample b;
  auto s = Open(JsonFileNames::productList);
  s.SaveData(std::vector<Sample>{a, b});
  EXPECT_EQ(
      ReadText(s.path()),
      "{\"id\":3,\"name\":\"Red \\\"Sock\\\"\",\"price\":12.5,\"canSell\":false,"
      "\"pos\":{\"x\":1.0,\"y\":-0.25,\"z\":0.1},\"rot\":{\"x\":0.5,\"y\":0.5,\"z\":0.5,\"w\":0.5},"
      "\"counts\":[1,2],\"inner\":[{\"n\":4},{\"n\":5}]}\n"
      "{\"id\":0,\"name\":\"\",\"price\":0.0,\"canSell\":true,"
      "\"pos\":{\"x\":0.0,\"y\":0.0,\"z\":0.0},\"rot\":{\"x\":0.0,\"y\":0.0,\"z\":0.0,\"w\":1.0},"
      "\"counts\":[],\"inner\":[]}\n");
  auto back = s.LoadRecords<Sample>();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].name, a.name);
  EXPECT_EQ(back[0].price, a.price);
  EXPECT_EQ(back[0].pos, a.pos);
  EXPECT_EQ(back[0].rot, a.rot);
  EXPECT_EQ(back[0].inner[1].n, 5);
  EXPECT_EQ(game::ToJsonLine(back[0]), game::ToJsonLine(a));  // same record, same bytes
}

TEST_F(SaveSystemTest, OddTextAndNonFiniteNumbersStayValidJson) {
  Sample a;
  a.name = "tab\there\nnew \x01 caf\xc3\xa9 back\\slash";
  a.price = std::numeric_limits<float>::infinity();
  const std::string line = game::ToJsonLine(a);
  EXPECT_NE(line.find("\"price\":null"), std::string::npos) << line;
  EXPECT_NE(line.find("\\u0001"), std::string::npos) << line;
  auto back = game::FromJsonLine<Sample>(line);
  ASSERT_TRUE(back) << line;
  EXPECT_EQ(back->name, a.name);
  EXPECT_EQ(back->price, 0.f);  // not a number JSON can hold: read back as the default
}

TEST_F(SaveSystemTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  auto r = game::FromJsonLine<Sample>(R"({"name":"x","extra":5,"price":"oops","id":2})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->id, 2);
  EXPECT_EQ(r->name, "x");
  EXPECT_EQ(r->price, 0.f);
  EXPECT_TRUE(r->canSell);
}

TEST_F(SaveSystemTest, FileNamesAndEmptyLists) {
  auto s = Open(JsonFileNames::dataController);
  EXPECT_EQ(s.fileName(), "dataController.json");
  EXPECT_EQ(s.SaveFolder(), SaveFolder());
  EXPECT_TRUE(s.LoadLineData().empty());
  s.SaveData(std::vector<Sample>{});
  EXPECT_EQ(ReadText(s.path()), "");
  std::filesystem::remove(s.path());
  EXPECT_TRUE(s.LoadLineData().empty());  // a deleted file reads as an empty list
  EXPECT_STREQ(ToString(JsonFileNames::boxList), "boxList");
  EXPECT_STREQ(ToString(JsonFileNames::deliveryInfo), "deliveryInfo");
}

TEST_F(SaveSystemTest, SameContentIsNotRewritten) {
  auto s = Open(JsonFileNames::dataController);
  std::vector<Sample> list(3);
  s.SaveData(list);
  const std::string first = ReadText(s.path());
  for (int i = 0; i < 10; ++i) s.SaveData(list);
  EXPECT_EQ(s.writeCount(), 1);
  EXPECT_EQ(ReadText(s.path()), first);
  list[1].id = 9;
  s.SaveData(list);
  EXPECT_EQ(s.writeCount(), 2);
}

TEST_F(SaveSystemTest, DamagedLinesAreSkippedAndTheFileKept) {
  auto s = Open(JsonFileNames::boxList);
  const std::string damaged =
      "{\"id\":1}\nnot json at all\n[1,2]\n{\"id\":2,\"name\":\"b\"}\n{\"id\":";
  testing_support::WriteRawSave(SaveFolder(), JsonFileNames::boxList, damaged);
  auto list = s.LoadRecords<Sample>();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, 1);
  EXPECT_EQ(list[1].name, "b");
  EXPECT_EQ(ReadText(s.path() + ".damaged"), damaged);
  s.SaveData(list);  // the rewrite keeps only good lines; the damaged copy stays
  EXPECT_EQ(ReadText(s.path() + ".damaged"), damaged);
  EXPECT_EQ(s.LoadRecords<Sample>().size(), 2u);
}

TEST_F(SaveSystemTest, FailedWriteKeepsOldFileAndGameGoesOn) {
  auto s = Open(JsonFileNames::productList);
  std::vector<Sample> one(1);
  s.SaveData(one);
  const std::string before = ReadText(s.path());
  // A folder where the temporary file must go makes every write fail, even for root.
  std::filesystem::create_directory(s.path() + ".tmp");
  testing::internal::CaptureStderr();
  one[0].id = 5;
  s.SaveData(one);
  one[0].id = 6;
  s.SaveData(one);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(s.lastWriteOk());
  EXPECT_EQ(ReadText(s.path()), before);
  // Reported once, not at every save.
  EXPECT_NE(err.find("productList.json"), std::string::npos);
  EXPECT_EQ(err.find("productList.json"), err.rfind("productList.json"));
  std::filesystem::remove(s.path() + ".tmp");
  s.SaveData(one);
  EXPECT_TRUE(s.lastWriteOk());
  EXPECT_EQ(s.LoadRecords<Sample>()[0].id, 6);
}

TEST_F(SaveSystemTest, MakingTheFolderAndFilesLeavesExistingFilesAlone) {
  ASSERT_TRUE(SaveSystem::CreateFolder());
  EXPECT_TRUE(std::filesystem::is_directory(SaveFolder()));
  testing_support::WriteRawSave(SaveFolder(), JsonFileNames::boxList, "{\"id\":1}\n");
  EXPECT_TRUE(SaveSystem::CreateFolder());
  SaveSystem::CreateEmptyFile(JsonFileNames::boxList);
  SaveSystem again("boxList");
  EXPECT_EQ(ReadText(SaveFolder() + "boxList.json"), "{\"id\":1}\n");
  SaveSystem::CreateEmptyFile(JsonFileNames::deliveryInfo);
  EXPECT_EQ(ReadText(SaveFolder() + "deliveryInfo.json"), "");
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "deliveryInfo.json"));
}

}  // namespace
