#include "game/data/Data.h"

#include <gtest/gtest.h>

#include "support/GameFixture.h"

namespace {

using game::Data;
using game::DataNames;
using testing_support::GameFixture;

class DataTest : public GameFixture {};

TEST_F(DataTest, SeedingConstructorsWriteOnlyWhenAbsent) {
  EXPECT_EQ(Data(ToString(DataNames::levelIndex), 1).value(), 1);
  Data(ToString(DataNames::levelIndex)).SetValue(7);
  Restart();
  EXPECT_EQ(Data(ToString(DataNames::levelIndex), 1).value(), 7);
  EXPECT_FLOAT_EQ(Data("money", 200.f).valueF(), 200.f);
  EXPECT_FLOAT_EQ(Data("money", 5.f).valueF(), 200.f);
}

TEST_F(DataTest, PlainHandleReadsZeroAndLeavesKeyAbsent) {
  Data exp(DataNames::expIndex);
  EXPECT_EQ(exp.value(), 0);
  EXPECT_FLOAT_EQ(exp.valueF(), 0.f);
  EXPECT_EQ(exp.stringValue(), "");
  EXPECT_FALSE(exp.hasKey());
}

TEST_F(DataTest, IsTrueMeansExactlyOne) {
  Data flag("music");
  flag.SetValue(2);
  EXPECT_FALSE(flag.isTrue());
  flag.SetValue(1);
  EXPECT_TRUE(flag.isTrue());
  Data fresh("sound");
  fresh.SetTrue(false);
  EXPECT_TRUE(fresh.hasKey());
  EXPECT_EQ(fresh.value(), 0);
}

TEST_F(DataTest, HandlesOnOneKeySeeEachOtherAndTypesStayApart) {
  Data a("storeName_x"), b("storeName_x");
  a.SetStringValue("VELMORA");
  EXPECT_EQ(b.stringValue(), "VELMORA");
  EXPECT_EQ(b.value(), 0);  // a string is not an integer
  Data f("sensivity", 150.f);
  EXPECT_EQ(f.value(), 0);
  EXPECT_FLOAT_EQ(f.valueF(), 150.f);
}

TEST(DataNamesTest, KeysAreTheMemberNames) {
  const std::pair<DataNames, const char*> table[] = {
      {DataNames::music, "music"},           {DataNames::sound, "sound"},
      {DataNames::garbageUse, "garbageUse"}, {DataNames::money, "money"},
      {DataNames::energy, "energy"},         {DataNames::levelIndex, "levelIndex"},
      {DataNames::expIndex, "expIndex"},     {DataNames::fps, "fps"},
      {DataNames::shadow, "shadow"},         {DataNames::sensivity, "sensivity"}};
  for (auto [n, key] : table) EXPECT_STREQ(ToString(n), key);
}

}  // namespace
