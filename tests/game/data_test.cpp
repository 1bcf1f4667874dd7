/*
 * Checks the typed handles on preference keys: seeding, missing keys, flags, mixed types and a
 * disk that refuses writes. Handles on the same key share one value, so a test may make a new one
 * wherever it needs to. Restart then separates what reached the store from what was only held in
 * memory.
 */
#include "game/data/Data.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "support/FaultyDisk.h"
#include "support/GameFixture.h"

namespace {

using game::Data;
using game::DataNames;
using testing_support::GameFixture;

class DataTest : public GameFixture {};

// The second argument is a default, stored only for a missing key: once 7 is saved, asking again
// with 1 still gives 7.
TEST_F(DataTest, SeedingConstructorsWriteOnlyWhenAbsent) {
  EXPECT_EQ(Data(ToString(DataNames::levelIndex), 1).value(), 1);
  Data(ToString(DataNames::levelIndex)).SetValue(7);
  Restart();
  EXPECT_EQ(Data(ToString(DataNames::levelIndex), 1).value(), 7);
  EXPECT_FLOAT_EQ(Data("money", 200.f).valueF(), 200.f);
  EXPECT_FLOAT_EQ(Data("money", 5.f).valueF(), 200.f);
}

// hasKey is asked last, after three reads, so a read that quietly created the key would show.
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

// The store opens through a disk that can be made to fail.
class DataOnFaultyDisk : public GameFixture {
 protected:
  testing_support::FaultyDisk disk;
};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A write that succeeds ends a spell: 230 is stored, so the failures at 240 and 250 earn a new
// message. Failed values still show in the running game, hence 250 before the restart and 230
// after it.
TEST_F(DataOnFaultyDisk, FailedWritesAreReportedOncePerSpellOfFailures) {
  Data money("money", 200.f);
  testing::internal::CaptureStderr();
  disk.FailWrites(SQLITE_FULL);
  money.SetValueF(210.f);
  money.SetValueF(220.f);
  disk.FailWrites(SQLITE_OK);
  money.SetValueF(230.f);
  const std::string first = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(first, "could not be written"), 1u) << first;
  // The first newline is also the last character, so the message is one line. Empty text would
  // pass here too, as both sides wrap to the same value; the count above rules that out.
  EXPECT_EQ(first.find('\n'), first.size() - 1) << first;

  testing::internal::CaptureStderr();
  disk.FailWrites(SQLITE_IOERR_WRITE);
  money.SetValueF(240.f);
  money.SetValueF(250.f);
  disk.FailWrites(SQLITE_OK);
  const std::string second = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(second, "could not be written"), 1u) << second;
  EXPECT_FLOAT_EQ(money.valueF(), 250.f);
  Restart();
  EXPECT_FLOAT_EQ(money.valueF(), 230.f);
}

// These strings serve as stored keys, so changing one would cut the game off from values saved
// under it.
TEST(DataNamesTest, KeysAreTheMemberNames) {
  const std::pair<DataNames, const char*> table[] = {
      {DataNames::music, "music"},           {DataNames::sound, "sound"},
      {DataNames::garbageUse, "garbageUse"}, {DataNames::money, "money"},
      {DataNames::energy, "energy"},         {DataNames::levelIndex, "levelIndex"},
      {DataNames::expIndex, "expIndex"},     {DataNames::fps, "fps"},
      {DataNames::shadow, "shadow"},         {DataNames::sensivity, "sensivity"},
      {DataNames::showFps, "showFps"}};
  for (auto [n, key] : table) EXPECT_STREQ(ToString(n), key);
}

}  // namespace
