/*
 * Drives the preference store through its public calls, on an in-memory store and on database
 * files in a temporary folder. A typical test fills a store, closes it, changes the file or the
 * disk beneath it, reopens it and compares values, lastError and the notice that Open fills in.
 * Three outcomes are told apart: an unusable file is moved aside for a fresh store, a bad row
 * costs its own key, and a store that cannot be written stays readable and keeps new values for
 * the run. Tables of damages, rows and disk faults feed the parameterized tests. Stores are closed
 * before file bytes are compared.
 */
#include "engine/platform/PrefStore.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "support/FaultyDisk.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace {

using eng::PrefStore;
using eng::PrefType;
namespace files = eng::files;

// Raw SQL on a file, for planting content the store itself would never write.
void Sql(const std::string& path, const std::string& sql) {
  // sqlite3_open creates a missing file, so this also builds whole foreign databases from nothing.
  // A failed ASSERT returns from this helper alone; the calling test goes on unless it checks
  // HasFatalFailure itself.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
  // SQLite allocated the message, so SQLite must free it. On success err is still null, which
  // sqlite3_free accepts.
  sqlite3_free(err);
  sqlite3_close(db);
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::to_string().
std::string Numbered(std::string prefix, size_t i) { return prefix.append(std::to_string(i)); }

// ASSERT macros return without a value, so they need a void function around them. The std::string
// carries its own length, which lets callers pass bytes with zeros inside.
void WriteBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(files::WriteAtomic(path, bytes));
}

// Each test gets a new fixture object and with it a folder of its own. The order of the members
// matters: dir_ is built from folder_ and path_ from dir_, and initialisers run in the order of
// declaration.
class PrefStoreFile : public ::testing::Test {
 protected:
  // With an empty dir_, path_ would be "/prefs.db" at the root of the file system. A fatal failure
  // here keeps the test body from running at all.
  void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary folder"; }

  // In s = Reopen() the new store is opened before the old one is destroyed. Tests that need the
  // file closed in between therefore call s.reset() or leave a scope first.
  std::unique_ptr<PrefStore> Reopen(std::string* notice = nullptr) {
    return PrefStore::Open(path_, notice);
  }

  testing_support::TempDir folder_{"prefstore"};
  std::string dir_ = folder_.path();
  std::string path_ = dir_ + "/prefs.db";
};

// A missing key and a stored 0 look the same through GetInt. HasKey and TypeOf are what tell them
// apart.
TEST(PrefStore, AbsentKeyReadsDefaults) {
  auto s = PrefStore::OpenInMemory();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->HasKey("missing"));
  EXPECT_EQ(s->GetInt("missing"), 0);
  EXPECT_EQ(s->GetFloat("missing"), 0.0f);
  EXPECT_EQ(s->GetString("missing"), "");
  EXPECT_EQ(s->TypeOf("missing"), std::nullopt);
  EXPECT_TRUE(s->All().empty());
}

// Getters do not convert between types: 2.5 read as an int gives 0 and not 2, and the text "7"
// read as an int gives 0 as well.
TEST(PrefStore, KeyHoldsOneTypeAndOverwriteReplacesIt) {
  auto s = PrefStore::OpenInMemory();
  ASSERT_TRUE(s);

  ASSERT_TRUE(s->SetFloat("k", 2.5f));
  EXPECT_EQ(s->TypeOf("k"), PrefType::Float);
  EXPECT_EQ(s->GetFloat("k"), 2.5f);
  EXPECT_EQ(s->GetInt("k"), 0);
  EXPECT_EQ(s->GetString("k"), "");

  ASSERT_TRUE(s->SetInt("k", 7));
  EXPECT_EQ(s->TypeOf("k"), PrefType::Int);
  EXPECT_EQ(s->GetInt("k"), 7);
  EXPECT_EQ(s->GetFloat("k"), 0.0f);

  ASSERT_TRUE(s->SetString("k", "7"));
  EXPECT_EQ(s->TypeOf("k"), PrefType::String);
  EXPECT_EQ(s->GetString("k"), "7");
  EXPECT_EQ(s->GetInt("k"), 0);

  // Three writes of three types under one key leave one entry, so changing the type replaces the
  // row and does not add another.
  EXPECT_EQ(s->All().size(), 1u);
  EXPECT_TRUE(s->lastError().empty());
}

TEST_F(PrefStoreFile, ValuesAndTypesSurviveReopenSortedByKey) {
  {
    // The string starts out non-empty to prove that a clean Open clears it. An Open that left it
    // alone would still hold "stale".
    std::string notice = "stale";
    auto s = Reopen(&notice);
    ASSERT_TRUE(s);
    EXPECT_EQ(notice, "");
    ASSERT_TRUE(s->SetInt("b.count", -3));
    ASSERT_TRUE(s->SetFloat("a.volume", 0.25f));
    ASSERT_TRUE(s->SetString("c.name", "Ann"));
    // Five writes make four entries. The int 1 has to be gone after the reopen, or d.changed would
    // have two types.
    ASSERT_TRUE(s->SetInt("d.changed", 1));
    ASSERT_TRUE(s->SetString("d.changed", "now text"));
  }
  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s);
  EXPECT_EQ(notice, "");
  const auto all = s->All();
  // The keys were written in the order b, a, c, d and are expected as a, b, c, d, so the indexes
  // below also check the sorting.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].key, "a.volume");
  EXPECT_EQ(all[0].type, PrefType::Float);
  EXPECT_EQ(all[0].floatValue, 0.25f);
  EXPECT_EQ(all[1].key, "b.count");
  EXPECT_EQ(all[1].type, PrefType::Int);
  EXPECT_EQ(all[1].intValue, -3);
  EXPECT_EQ(all[2].key, "c.name");
  EXPECT_EQ(all[2].stringValue, "Ann");
  EXPECT_EQ(all[3].key, "d.changed");
  EXPECT_EQ(all[3].type, PrefType::String);
  EXPECT_EQ(s->GetInt("d.changed"), 0);
  EXPECT_EQ(s->GetString("d.changed"), "now text");
}

TEST_F(PrefStoreFile, ExtremeNumbersRoundTripBitExactThroughDisk) {
  using FL = std::numeric_limits<float>;
  // Values that a detour through decimal text or a careless cast would spoil: a negative zero, the
  // smallest denormal, both infinities, and the neighbour of 1 that differs in the last bit.
  // 16777217 is 2^24 + 1, which no float can hold, so the vector already contains 16777216.
  const std::vector<float> floats = {
      0.1f,       -0.0f,        1.0f / 3.0f,    FL::denorm_min(), FL::min(),
      FL::max(),  FL::lowest(), FL::infinity(), -FL::infinity(),  std::nextafter(1.0f, 2.0f),
      16777217.0f};
  const std::vector<int> ints = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                 -1, 0};
  {
    auto s = Reopen();
    ASSERT_TRUE(s);
    for (size_t i = 0; i < floats.size(); ++i)
      ASSERT_TRUE(s->SetFloat(Numbered("f", i), floats[i]));
    for (size_t i = 0; i < ints.size(); ++i) ASSERT_TRUE(s->SetInt(Numbered("i", i), ints[i]));
    // SQLite turns a NaN bound as a number into NULL, so this value needs its own check. It stays
    // out of the list because the bits of a NaN are not expected to survive, just its type and its
    // being NaN.
    ASSERT_TRUE(s->SetFloat("nan", FL::quiet_NaN()));
  }
  auto s = Reopen();
  ASSERT_TRUE(s);
  for (size_t i = 0; i < floats.size(); ++i) {
    const float got = s->GetFloat(Numbered("f", i));
    // Comparing bits catches what == would let pass: -0.0f equals 0.0f by value, but the sign bit
    // differs.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]))
        << "value " << floats[i] << " read back as " << got;
  }
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(s->GetInt(Numbered("i", i)), ints[i]);
  EXPECT_EQ(s->TypeOf("nan"), PrefType::Float);
  EXPECT_TRUE(std::isnan(s->GetFloat("nan")));
}

TEST_F(PrefStoreFile, AwkwardTextRoundTripsAsKeyAndValue) {
  // Each text serves as a key and as part of a value, so quotes, parameter marks and SQL must
  // reach the database as plain data. The string with a zero inside is given its length, 3 + 1 + 6
  // = 10, because the literal alone would end at "nul". The empty text is a valid key too.
  const std::vector<std::string> texts = {
      "it's",
      "\"double\" and 'single' quotes",
      "x'); DROP TABLE prefs; --",
      "?1 :name @p $v %s",
      "ключ · 日本語 · 🎮",
      "",
      std::string("nul\0inside", 10),
      std::string(200000, 'z'),
  };
  {
    auto s = Reopen();
    ASSERT_TRUE(s);
    for (const auto& t : texts) ASSERT_TRUE(s->SetString(t, t + "|value")) << s->lastError();
  }
  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(s->All().size(), texts.size());
  // The label is cut to 40 bytes, or a failure on the last text would print 200000 characters.
  for (const auto& t : texts) EXPECT_EQ(s->GetString(t), t + "|value") << t.substr(0, 40);
}

// Each case leaves a file at the store's path that must be judged unusable.
struct Damage {
  // The name becomes the suffix of the test name, so it may hold letters and digits but no spaces.
  // The lambdas in the table capture nothing, which is what lets them convert to a plain function
  // pointer.
  const char* name;
  void (*plant)(const std::string& path);
};

// GoogleTest finds this by the argument's type and prints the name. Without it, a failing case
// would show the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// PrefStoreFile already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PrefStoreDamage : public PrefStoreFile, public ::testing::WithParamInterface<Damage> {};

const Damage kDamages[] = {
    {"Garbage",
     [](const std::string& p) { WriteBytes(p, "this is not a database at all\n\x01\x02\xff"); }},
    {"SqliteHeaderThenGarbage",
     [](const std::string& p) {
       // The signature of an SQLite file is 16 bytes including its closing zero, hence the
       // explicit length. The file passes a look at the signature and fails on what follows.
       WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(4000, '\x7f'));
     }},
    {"CorruptPage",
     [](const std::string& p) {
       {
         // The inner scope closes the store before its bytes are read, so that the rows are in the
         // main file and not in the write-ahead log.
         auto s = PrefStore::Open(p);
         ASSERT_TRUE(s);
         for (int i = 0; i < 50; ++i) ASSERT_TRUE(s->SetInt(Numbered("key", i), i));
       }
       auto bytes = files::ReadAll(p);
       ASSERT_TRUE(bytes);
       // Page 1 fills bytes 0 to 4095, so page 2 starts at 4096. The size check makes sure that
       // bytes 4096 to 4295 exist before they are overwritten. The first of them holds the page
       // type, and 0xee is no type SQLite knows.
       ASSERT_GT(bytes->size(), 4096u + 200u);
       for (size_t i = 4096; i < 4096 + 200; ++i) (*bytes)[i] = '\xee';  // page 2: the table
       WriteBytes(p, *bytes);
     }},
    {"OtherDatabase",
     [](const std::string& p) {
       // A healthy database that belongs to something else. It counts as unusable here because it
       // lacks the expected table, not because SQLite cannot read it.
       Sql(p, "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB)");
     }},
    {"WrongTableShape",
     [](const std::string& p) { Sql(p, "CREATE TABLE prefs(key TEXT, value TEXT)"); }},
};

TEST_P(PrefStoreDamage, FileIsKeptAsideAndAFreshStoreWorks) {
  GetParam().plant(path_);
  // An ASSERT that fails inside plant leaves the lambda alone, so the test has to stop itself
  // here.
  if (HasFatalFailure()) return;
  const auto original = files::ReadAll(path_);
  ASSERT_TRUE(original);

  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s) << notice;
  EXPECT_NE(notice.find(path_ + ".damaged"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
  EXPECT_TRUE(s->All().empty());
  // The copy must match byte for byte: the damaged file is moved as it was, with no attempt to
  // repair it first.
  EXPECT_EQ(files::ReadAll(path_ + ".damaged"), original);

  ASSERT_TRUE(s->SetInt("fresh", 5)) << s->lastError();
  s.reset();
  // The second start has to be silent. The .damaged file still lies in the folder, but damage is
  // reported once, at the start that found it.
  notice = "stale";
  s = Reopen(&notice);
  ASSERT_TRUE(s);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(s->GetInt("fresh"), 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefStoreDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  WriteBytes(path_, "first garbage");
  // The store returned here is a temporary and is destroyed at the end of the statement, so the
  // file is closed before the second garbage replaces it.
  ASSERT_TRUE(Reopen());
  WriteBytes(path_, "second garbage");
  std::string notice;
  ASSERT_TRUE(Reopen(&notice));
  EXPECT_NE(notice.find(path_ + ".damaged.1"), std::string::npos) << notice;
  EXPECT_EQ(files::ReadAll(path_ + ".damaged"), "first garbage");
  EXPECT_EQ(files::ReadAll(path_ + ".damaged.1"), "second garbage");
}

// A crash leaves a write-ahead log beside the database; if only the damaged main file moved, that
// log would be replayed into the fresh database.
TEST_F(PrefStoreFile, LeftoverLogMovesWithTheDamagedFile) {
  const std::string other = dir_ + "/other.db";
  {
    auto s = PrefStore::Open(other);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->SetString("stale", "from another database"));
    // The log has to be copied while the store is open. When the last connection closes normally,
    // SQLite writes the log back into the database and deletes it.
    ASSERT_TRUE(files::Exists(other + "-wal"));
    ASSERT_TRUE(files::CopyFile(other + "-wal", path_ + "-wal"));
  }
  WriteBytes(path_, "garbage");

  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s) << notice;
  // A replayed log would bring this key in from the other database.
  EXPECT_FALSE(s->HasKey("stale"));
  EXPECT_TRUE(files::Exists(path_ + ".damaged-wal"));
  ASSERT_TRUE(s->SetInt("fresh", 1));
  s.reset();
  s = Reopen(&notice);
  ASSERT_TRUE(s);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(s->All().size(), 1u);
}

// SQLite takes a file of zero bytes for a new database, so there is nothing worth keeping aside
// and nothing to report.
TEST_F(PrefStoreFile, EmptyFileIsAFreshStoreNotDamage) {
  WriteBytes(path_, "");
  std::string notice = "stale";
  auto s = Reopen(&notice);
  ASSERT_TRUE(s);
  EXPECT_EQ(notice, "");
  EXPECT_FALSE(files::Exists(path_ + ".damaged"));
  EXPECT_TRUE(s->SetInt("k", 1));
}

// Three ways to have no database: the parent is a file, the parent does not exist, and the path
// itself is a folder. Open answers with null and a notice that names the path.
TEST_F(PrefStoreFile, OpenFailsWhenNoDatabaseCanExistThere) {
  WriteBytes(dir_ + "/plainfile", "x");
  ASSERT_TRUE(files::CreateDirectories(dir_ + "/folder"));
  for (const std::string& p :
       {dir_ + "/plainfile/prefs.db", dir_ + "/no/such/dir/prefs.db", dir_ + "/folder"}) {
    std::string notice;
    EXPECT_EQ(PrefStore::Open(p, &notice), nullptr) << p;
    EXPECT_NE(notice.find(p), std::string::npos) << notice;
  }
  // Only files are ever moved aside.
  EXPECT_TRUE(files::IsDirectory(dir_ + "/folder"));
  EXPECT_FALSE(files::Exists(dir_ + "/folder.damaged"));
}

using testing_support::FileSizeLimit;

TEST_F(PrefStoreFile, FailedWriteKeepsValueForTheRunAndSavesItLater) {
  auto s = Reopen();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SetString("name", "old"));
  const std::string big(100000, 'n');
  {
    // The limit ends with this scope, so the writes after it reach the disk again. Even the small
    // value of "added" is refused while it holds.
    FileSizeLimit limit(1);
    EXPECT_FALSE(s->SetString("name", big));
    EXPECT_FALSE(s->lastError().empty());
    EXPECT_NE(s->lastError().find("name"), std::string::npos) << s->lastError();
    EXPECT_FALSE(s->SetFloat("added", 1.0f));
    // The game goes on with what it was told, although the disk has the old state.
    EXPECT_EQ(s->GetString("name"), big);
    EXPECT_FLOAT_EQ(s->GetFloat("added"), 1.0f);
  }
  {
    auto other = Reopen();  // what a crash now would leave
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetString("name"), "old");
    EXPECT_FALSE(other->HasKey("added"));
  }
  // One write that succeeds takes the two refused ones with it. The reopen below finds all three
  // values, although "name" and "added" were not set again.
  ASSERT_TRUE(s->SetInt("after", 2)) << s->lastError();
  EXPECT_TRUE(s->lastError().empty());
  s.reset();
  s = Reopen();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetString("name"), big);
  EXPECT_FLOAT_EQ(s->GetFloat("added"), 1.0f);
  EXPECT_EQ(s->GetInt("after"), 2);
}

TEST_F(PrefStoreFile, ReadOnlyFileIsReadableButRefusesWrites) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
  {
    auto s = Reopen();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->SetInt("k", 3));
  }
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  // A writable folder lets SQLite add its side files; a read-only one does not.
  for (const mode_t dirMode : {0755, 0555}) {
    SCOPED_TRACE(dirMode == 0755 ? "writable folder" : "read-only folder");
    ASSERT_EQ(::chmod(dir_.c_str(), dirMode), 0);
    std::string notice;
    auto s = Reopen(&notice);
    ASSERT_TRUE(s) << notice;
    EXPECT_NE(notice.find("read-only"), std::string::npos) << notice;
    // The second pass finds 3 again, because the 4 set in the first pass lived in memory and went
    // away with its store.
    EXPECT_EQ(s->GetInt("k"), 3);
    EXPECT_FALSE(s->SetInt("k", 4));
    EXPECT_FALSE(s->lastError().empty());
    EXPECT_EQ(s->GetInt("k"), 4);  // for this run only
    // The store is closed before the folder becomes writable again, so it has no chance to save
    // the refused value on the way out. The last pass also leaves a folder that can be deleted.
    s.reset();
    ::chmod(dir_.c_str(), 0755);
    EXPECT_FALSE(files::Exists(path_ + ".damaged"));
  }
}

// Rows the store never writes, each planted beside good values: only its own key is lost.
struct BadRow {
  const char* name;
  const char* values;  // of an INSERT into prefs(key, type, value)
  // The key as the notice should quote it. For the blob X'6B6579' that is the text its three bytes
  // spell, "key".
  const char* key;
};

void PrintTo(const BadRow& b, std::ostream* os) { *os << b.name; }

// Type code 0 stands for an int, 1 for a float and 2 for text. 4294967296 is 2^32, which cut to 32
// bits would pass for a harmless 0, and 1e300 is far above the largest float, about 3.4e38. Such
// rows must be rejected and not squeezed into range.
const BadRow kBadRows[] = {
    {"UnknownTypeCode", "('junk', 7, 'x')", "junk"},
    {"UnknownTypeCodeAndBlob", "('k', 9, X'00')", "k"},
    {"IntBeyond32Bits", "('levelIndex', 0, 4294967296)", "levelIndex"},
    {"FractionWhereIntIs", "('levelIndex', 0, 1.5)", "levelIndex"},
    {"TextWhereFloatIs", "('money', 1, 'lots')", "money"},
    {"FloatBeyondFloat", "('money', 1, 1e300)", "money"},
    {"NumberWhereTextIs", "('storeName', 2, 12)", "storeName"},
    {"TypeCodeAsText", "('energy', 'zero', 5)", "energy"},
    {"BlobKey", "(X'6B6579', 0, 1)", "key"},
};

class PrefStoreBadRow : public PrefStoreFile, public ::testing::WithParamInterface<BadRow> {};

TEST_P(PrefStoreBadRow, CostsOnlyItsKeyIsReportedOnceAndIsReplacedByTheNextWrite) {
  const BadRow& bad = GetParam();
  {
    auto s = Reopen();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->SetFloat("money", 1234.5f));
    ASSERT_TRUE(s->SetInt("energy", 17));
    ASSERT_TRUE(s->SetInt("music", 0));
    ASSERT_TRUE(s->SetString("storeName", "VELMORA"));
  }
  // Where the bad row uses a key that was just stored, such as money, OR REPLACE puts it in place
  // of the good value. Other keys are added beside the good ones.
  Sql(path_, std::string("INSERT OR REPLACE INTO prefs VALUES") + bad.values);
  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s) << notice;
  EXPECT_FALSE(files::Exists(path_ + ".damaged"));
  EXPECT_NE(notice.find("'" + std::string(bad.key) + "'"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
  EXPECT_FALSE(s->HasKey(bad.key));
  const std::string key = bad.key;
  if (key != "money") {
    EXPECT_FLOAT_EQ(s->GetFloat("money"), 1234.5f);
  }
  if (key != "energy") {
    EXPECT_EQ(s->GetInt("energy"), 17);
  }
  if (key != "storeName") {
    EXPECT_EQ(s->GetString("storeName"), "VELMORA");
  }
  EXPECT_EQ(s->GetInt("music"), 0);
  // GetInt gives 0 for a lost key too, so HasKey is needed to show that the stored 0 survived.
  EXPECT_TRUE(s->HasKey("music"));

  ASSERT_TRUE(s->SetInt(key, 3)) << s->lastError();
  s.reset();
  notice = "stale";
  s = Reopen(&notice);
  ASSERT_TRUE(s);
  // SQLite treats a blob and a text as different even when their bytes match. The write of 3
  // therefore made a second row beside the blob.
  if (key == "key") {
    // A key stored as bytes is no text key the game can write; it stays and is named again.
    EXPECT_NE(notice.find("'key'"), std::string::npos) << notice;
  } else {
    EXPECT_EQ(notice, "");
  }
  EXPECT_EQ(s->GetInt(key), 3);
  // In the money cases that key now holds the int 3, so an absent key is read instead and 0
  // expected. In the others the float 1234.5 must still be there.
  EXPECT_FLOAT_EQ(s->GetFloat(key == "money" ? "other" : "money"), key == "money" ? 0 : 1234.5f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefStoreBadRow, ::testing::ValuesIn(kBadRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, SeveralBadRowsAreNamedInOneLine) {
  { ASSERT_TRUE(Reopen()); }
  // One unknown type code, one text marked as an int, one text marked as a float, and one good row
  // that has to stay out of the notice.
  Sql(path_, "INSERT INTO prefs VALUES('a', 7, 'x'), ('b', 0, 'y'), ('c', 1, 'z'), ('d', 0, 4)");
  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s);
  for (const char* k : {"'a'", "'b'", "'c'"}) EXPECT_NE(notice.find(k), std::string::npos) << k;
  EXPECT_EQ(notice.find("'d'"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
  EXPECT_EQ(s->GetInt("d"), 4);
}

// The values a player would lose if a store that cannot be written were taken for damage.
void PlantShop(const std::string& path) {
  // The store closes on return, so callers can read the finished file or put a fault on the disk
  // afterwards.
  auto s = PrefStore::Open(path);
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->SetFloat("money", 1234.5f));
  ASSERT_TRUE(s->SetFloat("energy", 17.f));
  ASSERT_TRUE(s->SetInt("music", 0));
  ASSERT_TRUE(s->SetFloat("sensivity", 80.f));
}

void ExpectShop(const PrefStore& s) {
  EXPECT_FLOAT_EQ(s.GetFloat("money"), 1234.5f);
  EXPECT_FLOAT_EQ(s.GetFloat("energy"), 17.f);
  EXPECT_TRUE(s.HasKey("music"));
  EXPECT_EQ(s.GetInt("music"), 0);
  EXPECT_FLOAT_EQ(s.GetFloat("sensivity"), 80.f);
}

// The files beside the store but SQLite's own (an empty log may stay), for checking that nothing
// was moved aside or made anew.
std::vector<std::string> Names(const std::string& dir) {
  // The order of a directory listing is unspecified. Sorting lets two lists be compared with ==.
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name != "prefs.db-wal" && name != "prefs.db-shm") out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct DiskFault {
  const char* name;
  void (*arm)(testing_support::FaultyDisk& disk);
};

void PrintTo(const DiskFault& f, std::ostream* os) { *os << f.name; }

const DiskFault kDiskFaults[] = {
    {"NoSpaceLeft", [](testing_support::FaultyDisk& d) { d.FailWrites(SQLITE_FULL); }},
    {"WriteIoError", [](testing_support::FaultyDisk& d) { d.FailWrites(SQLITE_IOERR_WRITE); }},
    {"ReadOnlyMedia", [](testing_support::FaultyDisk& d) { d.SetReadOnly(true); }},
};

class PrefStoreDiskFault : public PrefStoreFile, public ::testing::WithParamInterface<DiskFault> {
 protected:
  // As a member it exists before the test opens its first store, and it outlives the stores that
  // are local to the test body.
  testing_support::FaultyDisk disk_;
};

TEST_P(PrefStoreDiskFault, StartingOnItKeepsEveryValueAndTheFile) {
  PlantShop(path_);
  if (HasFatalFailure()) return;
  // Both snapshots are taken before the fault is armed and compared after it is lifted. Together
  // they show that starting on a bad disk changed no byte and added no file.
  const auto before = files::ReadAll(path_);
  const auto names = Names(dir_);
  GetParam().arm(disk_);

  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s) << notice;
  EXPECT_NE(notice.find("read-only"), std::string::npos) << notice;
  EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
  ExpectShop(*s);
  // The run goes on with what it was told; the disk keeps what it had.
  EXPECT_FALSE(s->SetFloat("money", 5.f));
  EXPECT_FALSE(s->lastError().empty());
  EXPECT_FLOAT_EQ(s->GetFloat("money"), 5.f);
  // Closing happens while the fault is still on, so the refused 5 cannot be saved late. That is
  // why the last check expects the old 1234.5.
  s.reset();

  disk_.FailWrites(SQLITE_OK);
  disk_.SetReadOnly(false);
  EXPECT_EQ(files::ReadAll(path_), before);
  EXPECT_EQ(Names(dir_), names);
  notice = "stale";
  s = Reopen(&notice);
  ASSERT_TRUE(s);
  EXPECT_EQ(notice, "");
  ExpectShop(*s);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefStoreDiskFault, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& info) { return std::string(info.param.name); });

class PrefStoreFullDisk : public PrefStoreFile {
 protected:
  testing_support::FaultyDisk disk_;
};

// Unlike the test above, the disk recovers while the store is still open, so the same object has
// to notice it and start saving again.
TEST_F(PrefStoreFullDisk, WritesResumeWhenSpaceComesBack) {
  PlantShop(path_);
  if (HasFatalFailure()) return;
  disk_.FailWrites(SQLITE_FULL);
  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s) << notice;
  EXPECT_NE(notice.find("read-only"), std::string::npos) << notice;
  EXPECT_FALSE(s->SetFloat("money", 1300.f));
  disk_.FailWrites(SQLITE_OK);
  // Not asked again at every write, but soon.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // Setting energy also saves the 1300 refused earlier, as the reopen shows. The pause before it
  // is part of the test, since the store does not try the disk at every write.
  ASSERT_TRUE(s->SetFloat("energy", 3.f)) << s->lastError();
  EXPECT_TRUE(s->lastError().empty());
  s.reset();
  s = Reopen(&notice);
  ASSERT_TRUE(s);
  EXPECT_EQ(notice, "");
  EXPECT_FLOAT_EQ(s->GetFloat("money"), 1300.f);
  EXPECT_FLOAT_EQ(s->GetFloat("energy"), 3.f);
  EXPECT_EQ(s->GetInt("music"), 0);
}

// The same on real file systems: a tiny tmpfs filled up, and a read-only mount. Mounting needs
// root (or at least its capability); elsewhere these skip and the faults above stand in.
class PrefStoreMount : public PrefStoreFile {
 protected:
  void SetUp() override {
    // A failed ASSERT in the base SetUp returns from that function alone, so the next line checks
    // for it before anything is mounted.
    PrefStoreFile::SetUp();
    if (HasFatalFailure()) return;
    // A mount namespace of our own keeps a mount left by a crashed test off the machine.
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    (void)ownNamespace;
    mnt_ = dir_ + "/mnt";
    ASSERT_TRUE(files::CreateDirectories(mnt_));
    if (::mount("tmpfs", mnt_.c_str(), "tmpfs", 0, "size=512k") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Set after the mount succeeded, because TearDown also runs for skipped tests and must not
    // unmount what was never there.
    mounted_ = true;
    path_ = mnt_ + "/prefs.db";
  }
  void TearDown() override {
    // MNT_DETACH takes the mount out of the tree even if a file on it is still open. It has to
    // happen before the temporary folder is deleted, which comes later, when the fixture is
    // destroyed.
    if (mounted_) ::umount2(mnt_.c_str(), MNT_DETACH);
    PrefStoreFile::TearDown();
  }
  std::string mnt_;
  bool mounted_ = false;
};

TEST_F(PrefStoreMount, FullDiskKeepsEveryValue) {
  PlantShop(path_);
  if (HasFatalFailure()) return;
  const auto before = files::ReadAll(path_);
  {
    // Fill what is left, to the last byte.
    FILE* f = std::fopen((mnt_ + "/filler").c_str(), "wb");
    ASSERT_TRUE(f);
    const std::string block(4096, 'f');
    // stdio buffers its writes, so a full disk may not show until the flush. Whole blocks go first
    // for speed, then single bytes take up what is less than a block.
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    while (std::fputc('f', f) != EOF && std::fflush(f) == 0) {
    }
    std::fclose(f);
  }
  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s) << notice;
  EXPECT_FALSE(files::Exists(path_ + ".damaged"));
  ExpectShop(*s);
  // Whether this write finds room or not, nothing already stored is lost.
  const bool wrote = s->SetFloat("money", 5.f);
  s.reset();
  ASSERT_EQ(::unlink((mnt_ + "/filler").c_str()), 0);
  s = Reopen(&notice);
  ASSERT_TRUE(s);
  EXPECT_FALSE(files::Exists(path_ + ".damaged"));
  EXPECT_FLOAT_EQ(s->GetFloat("energy"), 17.f);
  EXPECT_FLOAT_EQ(s->GetFloat("sensivity"), 80.f);
  // The value on disk must match what SetFloat answered: 5 if it said true, 1234.5 if it said
  // false.
  EXPECT_FLOAT_EQ(s->GetFloat("money"), wrote ? 5.f : 1234.5f);
  if (!wrote) {
    EXPECT_EQ(files::ReadAll(path_), before);
  }
}

TEST_F(PrefStoreMount, ReadOnlyMountKeepsEveryValue) {
  PlantShop(path_);
  if (HasFatalFailure()) return;
  const auto before = files::ReadAll(path_);
  // Linux refuses to remount read-only while a file there is open for writing. PlantShop has
  // closed its store by now, so the call can succeed.
  ASSERT_EQ(::mount(nullptr, mnt_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  std::string notice;
  auto s = Reopen(&notice);
  ASSERT_TRUE(s) << notice;
  EXPECT_NE(notice.find("read-only"), std::string::npos) << notice;
  ExpectShop(*s);
  EXPECT_FALSE(s->SetFloat("money", 5.f));
  s.reset();
  // Leaving out MS_RDONLY makes the mount writable again. The store is already closed, so the
  // bytes compared next are those that lay on the read-only disk.
  ASSERT_EQ(::mount(nullptr, mnt_.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
  EXPECT_EQ(files::ReadAll(path_), before);
  EXPECT_FALSE(files::Exists(path_ + ".damaged"));
  s = Reopen(&notice);
  ASSERT_TRUE(s);
  ExpectShop(*s);
}

}  // namespace
