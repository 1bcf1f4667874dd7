/*
 * Starts the game twice on one data folder, first with a healthy disk and then with one that
 * refuses writes. The rows of the preference store are copied between the two starts; after the
 * second, the values are checked in the running game and, with the disk working again, in the
 * file. The test parameter is the SQLite result code to fail with.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/platform/PrefStore.h"
#include "support/FaultyDisk.h"
#include "support/GameSession.h"

namespace {

// The whole game started on a disk that cannot take writes: what the player had stays, in the
// game and on disk.
class FaultyDiskStart : public testing_support::GameSession,
                        public ::testing::WithParamInterface<int> {
 protected:
  testing_support::FaultyDisk disk;
};

// Puts every field of an entry into its text, whatever its type, so a changed type shows up as
// well as a changed value. The order is that of All().
std::vector<std::string> Rows(const eng::PrefStore& s) {
  std::vector<std::string> out;
  for (const auto& e : s.All())
    out.push_back(e.key + "=" + std::to_string(static_cast<int>(e.type)) + ":" +
                  std::to_string(e.intValue) + "/" + std::to_string(e.floatValue) + "/" +
                  e.stringValue);
  return out;
}

TEST_P(FaultyDiskStart, EveryStoredValueIsKept) {
  Start();
  auto& prefs = game->prefs();
  ASSERT_TRUE(prefs.SetFloat("money", 1234.5f));
  ASSERT_TRUE(prefs.SetFloat("energy", 17.f));
  ASSERT_TRUE(prefs.SetInt("music", 0));
  ASSERT_TRUE(prefs.SetInt("shadow", 1));
  Stop();
  std::vector<std::string> before;
  {
    // The inner block closes this store before the game opens the same file again.
    auto s = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(s);
    before = Rows(*s);
  }

  // Read-only has a switch of its own; the other codes are handed to the failing writes.
  if (GetParam() == SQLITE_READONLY)
    disk.SetReadOnly(true);
  else
    disk.FailWrites(GetParam());
  testing::internal::CaptureStderr();
  Start();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("read-only"), std::string::npos) << said;
  const Json state = Ok(R"({"cmd":"state"})");
  EXPECT_EQ(state["money"], 1234.5);
  EXPECT_EQ(state["energy"], 17.0);
  EXPECT_EQ(game->prefs().GetInt("music"), 0);
  EXPECT_EQ(game->prefs().GetInt("shadow"), 1);
  Stop();

  // Both switches are put back, whichever one was used, before the file is compared.
  disk.FailWrites(SQLITE_OK);
  disk.SetReadOnly(false);
  auto s = eng::PrefStore::Open(dir + "/prefs.db");
  ASSERT_TRUE(s);
  EXPECT_EQ(Rows(*s), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultyDiskStart,
                         ::testing::Values(SQLITE_FULL, SQLITE_IOERR_WRITE, SQLITE_READONLY),
                         [](const auto& info) {
                           return info.param == SQLITE_FULL       ? std::string("NoSpaceLeft")
                                  : info.param == SQLITE_READONLY ? std::string("ReadOnlyMedia")
                                                                  : std::string("WriteIoError");
                         });

}  // namespace
