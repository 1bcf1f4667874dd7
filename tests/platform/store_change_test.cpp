// A change that spans the preference store and save files: both land, or neither.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/PrefStore.h"
#include "support/TempDir.h"

namespace {

using eng::PrefStore;
namespace files = eng::files;

// The fixture keeps one store open on a folder laid out like the data folder, with prefs.db at the
// top and saves under Resources/Saves. The SQL helpers use a connection of their own, so they see
// what is committed in the file and not what the store holds in memory.
class StoreChange : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = folder.path();
    ASSERT_FALSE(dir.empty());
    std::filesystem::create_directories(dir + "/Resources/Saves");
    store = PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store);
  }
  void TearDown() override { store.reset(); }
  std::string Saves(const std::string& name) const { return dir + "/Resources/Saves/" + name; }
  // The marker keeps a missing file apart from an empty one, which would read as "".
  std::string Read(const std::string& path) const {
    return files::ReadAll(path).value_or("<none>");
  }
  // What a kill right after the commit leaves: the record, and the old file.
  void PlantRecord(const std::string& rel, const std::string& content) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/prefs.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // The table already exists because SetUp has opened the store once. Bound parameters carry
    // path and content as they are, with no quoting.
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO pending_files VALUES(?1, ?2)", -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(s, 1, rel.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, 2, content.data(), static_cast<int>(content.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  // Starts at -1 so that a failed query cannot pass for an empty table, which gives 0.
  int Records() const {
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/prefs.db").c_str(), &db);
    sqlite3_stmt* s = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM pending_files", -1, &s, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
  }

  testing_support::TempDir folder{"store-change"};
  std::string dir;
  std::unique_ptr<PrefStore> store;
};

TEST_F(StoreChange, ValuesAndFilesLandTogetherAndNestedChangesCommitOnce) {
  store->BeginChange();
  EXPECT_TRUE(store->SetFloat("energy", 19.f));
  store->BeginChange();
  store->StageFile(Saves("productList.json"), "first\n");
  store->StageFile(Saves("productList.json"), "second\n");  // the last content counts
  EXPECT_TRUE(store->CommitChange());
  // The inner commit answers true without having written anything. Only when the outermost change
  // commits do the value and the file go out.
  EXPECT_EQ(Read(Saves("productList.json")), "<none>");  // the inner one waits for the outer
  EXPECT_TRUE(store->inChange());
  EXPECT_TRUE(store->CommitChange());
  EXPECT_FALSE(store->inChange());
  EXPECT_EQ(Read(Saves("productList.json")), "second\n");
  // The record is gone once its file is written, so the next start has nothing to repeat.
  EXPECT_EQ(Records(), 0);
  store = PrefStore::Open(dir + "/prefs.db");
  EXPECT_EQ(store->GetFloat("energy"), 19.f);
}

TEST_F(StoreChange, ARecordLeftByAKillIsWrittenOutAtTheNextStart) {
  ASSERT_TRUE(files::WriteAtomic(Saves("productList.json"), "old\n"));
  store.reset();
  // The path is relative to the folder that holds prefs.db, and the store is closed before the row
  // is added from outside.
  PlantRecord("Resources/Saves/productList.json", "new\n");
  std::string notice;
  store = PrefStore::Open(dir + "/prefs.db", &notice);
  ASSERT_TRUE(store);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(Read(Saves("productList.json")), "new\n");
  EXPECT_EQ(Records(), 0);
}

TEST_F(StoreChange, RecordsNamingPlacesOutsideTheDataFolderAreNeverWritten) {
  store.reset();
  // A sibling of the temporary folder, reached once through ".." and once by its absolute path.
  // The other two records hold a "." step and an empty path. "Resources/./x" would end up inside
  // the folder and is refused all the same.
  const std::string outside = dir + "-outside";
  for (const std::string& rel :
       {std::string("../") + std::filesystem::path(outside).filename().string(), outside,
        std::string("Resources/./x"), std::string("")})
    PlantRecord(rel, "evil\n");
  store = PrefStore::Open(dir + "/prefs.db");
  ASSERT_TRUE(store);
  EXPECT_FALSE(files::Exists(outside));
  EXPECT_FALSE(files::Exists(dir + "/Resources/x"));
  // Refused records are deleted as well, so they do not come back at each start.
  EXPECT_EQ(Records(), 0);
}

TEST_F(StoreChange, AFileThatCannotBeWrittenIsWrittenAtTheNextStartUnlessALaterSaveWasWhole) {
  // A folder where the file should be: the write fails after the commit.
  std::filesystem::create_directories(Saves("boxList.json"));
  store->BeginChange();
  store->SetInt("money", 5);
  store->StageFile(Saves("boxList.json"), "box\n");
  // False here does not mean that the change was undone. The database part is committed, money is
  // 5 after the reopen, and the record stays behind so that the file can be written later.
  EXPECT_FALSE(store->CommitChange());
  EXPECT_FALSE(store->lastError().empty());
  EXPECT_EQ(Records(), 1);
  std::filesystem::remove(Saves("boxList.json"));
  store = PrefStore::Open(dir + "/prefs.db");
  EXPECT_EQ(Read(Saves("boxList.json")), "box\n");
  EXPECT_EQ(store->GetInt("money"), 5);

  // The same failure, then a whole save of the file outside any change: the older record must
  // not come back over it.
  std::filesystem::remove(Saves("boxList.json"));
  std::filesystem::create_directories(Saves("boxList.json"));
  store->BeginChange();
  store->StageFile(Saves("boxList.json"), "stale\n");
  EXPECT_FALSE(store->CommitChange());
  std::filesystem::remove(Saves("boxList.json"));
  ASSERT_TRUE(files::WriteAtomic(Saves("boxList.json"), "newer\n"));
  // WriteAtomic goes past the store, so the store has to be told that the file is whole again.
  // Without this call the record would survive and the next Open would put "stale" over "newer".
  store->FileWritten(Saves("boxList.json"));
  store = PrefStore::Open(dir + "/prefs.db");
  EXPECT_EQ(Read(Saves("boxList.json")), "newer\n");
}

// With no database file there is no record for a later start to find, so the file has to be on
// disk by the time CommitChange returns true.
TEST_F(StoreChange, AStoreInMemoryStillWritesTheFiles) {
  auto memory = PrefStore::OpenInMemory();
  memory->BeginChange();
  memory->SetFloat("energy", 3.f);
  memory->StageFile(Saves("productList.json"), "x\n");
  EXPECT_TRUE(memory->CommitChange());
  EXPECT_EQ(memory->GetFloat("energy"), 3.f);
  EXPECT_EQ(Read(Saves("productList.json")), "x\n");
}

}  // namespace
