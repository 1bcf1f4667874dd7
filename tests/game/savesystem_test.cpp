/*
 * Checks the save files: records are written as one JSON object per line and must read back as the
 * same records. A record's Fields method names its members, and the writer and the reader both go
 * through it, so Sample and Inner stand in for the game's own records. Each test opens a file in
 * the fixture's save folder, then saves, spoils or blocks it and looks at the bytes on disk. Two
 * rules run through the later tests: what cannot be read is copied or moved aside before the live
 * file is replaced, and a failed write leaves the old file as it was.
 */
#include "game/data/SaveSystem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/platform/Files.h"
#include "support/FileSizeLimit.h"
#include "support/GameFixture.h"
#include "support/SaveFiles.h"

namespace {

using game::JsonFileNames;
using game::SaveSystem;
using testing_support::GameFixture;

struct Inner {
  int n = 0;
  // V is whatever visits the record: a writer or a reader. Members are passed by reference, so the
  // same call can give a value out or take one in.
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
  // The constructor takes w first, so this is the identity rotation; in the file the members come
  // as x, y, z, w.
  eng::Quat rot{1.f, 0.f, 0.f, 0.f};
  std::vector<int> counts;
  std::vector<Inner> inner;
  // The order of these calls is the order of the members in the saved line, so moving one changes
  // the bytes that LineFormatByteForByte expects. Reading goes by name: a line may hold its
  // members in another order.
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

// Larger than what standard error takes in a test, smaller than the files written under it.
constexpr rlim_t kRoomLeft = 4096;

namespace fs = std::filesystem;

class SaveSystemTest : public GameFixture {
 protected:
  // The order matters: the folder must exist before the file can be made in it. A failed folder is
  // reported with EXPECT because ASSERT returns without a value and cannot be used in a function
  // that returns something.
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
  // Left at its defaults, to show that default members are written out too and that empty lists
  // become [].
  Sample b;
  auto s = Open(JsonFileNames::productList);
  s.SaveData(std::vector<Sample>{a, b});
  // Whole floats keep a fraction part (1.0, 0.0), 0.1f is written in its short form, quotes are
  // escaped, and the last record also ends with a newline.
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
  // Sample has no comparison operator, so whole records are compared through their written lines.
  EXPECT_EQ(game::ToJsonLine(back[0]), game::ToJsonLine(a));  // same record, same bytes
}

TEST_F(SaveSystemTest, OddTextAndNonFiniteNumbersStayValidJson) {
  Sample a;
  // The spaces after \x01 and \xa9 end those escapes: C++ takes as many hex digits as follow, so
  // "\x01caf" would be read as one larger number.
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
  // The price has the wrong kind, a string, and keeps its default without losing the line: the id
  // that follows it is still read.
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
  // An empty list is an empty file, not [], because the format has no enclosing array.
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
  // Eleven saves of equal content count as one write; the count goes up again once a single member
  // of a single record differs.
  EXPECT_EQ(s.writeCount(), 1);
  EXPECT_EQ(ReadText(s.path()), first);
  list[1].id = 9;
  s.SaveData(list);
  EXPECT_EQ(s.writeCount(), 2);
}

TEST_F(SaveSystemTest, DamagedLinesAreSkippedAndTheFileKept) {
  auto s = Open(JsonFileNames::boxList);
  // Five lines, two of them records. [1,2] is valid JSON but no object, and the last line is cut
  // off as by an interrupted write, so both count as damage along with the plain text.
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
  one[0].name.assign(5000, 'n');  // more than kRoomLeft lets through
  // Saved before the limit applies, so that there is an old file for the failed writes to leave
  // alone.
  s.SaveData(one);
  const std::string before = ReadText(s.path());
  std::string err;
  {
    // The limit holds until the end of this block. The name alone is 5000 bytes against 4096, so
    // neither save below can be written in full.
    testing_support::FileSizeLimit full(kRoomLeft);
    testing::internal::CaptureStderr();
    // The id changes before each save, so both have new content to write and both fail; the check
    // below on a single message depends on there being two failures.
    one[0].id = 5;
    s.SaveData(one);
    one[0].id = 6;
    s.SaveData(one);
    err = testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(s.lastWriteOk());
  EXPECT_EQ(ReadText(s.path()), before);
  // Reported once, not at every save.
  EXPECT_NE(err.find("productList.json"), std::string::npos);
  // The first and the last place of the name are the same, so it occurs exactly once.
  EXPECT_EQ(err.find("productList.json"), err.rfind("productList.json"));
  // The list still holds id 6, the content that just failed. It has to be written now, so a failed
  // save must not be remembered as the file's content.
  s.SaveData(one);
  EXPECT_TRUE(s.lastWriteOk());
  EXPECT_EQ(s.LoadRecords<Sample>()[0].id, 6);
  // A new failure after a success is a new episode, and is told again.
  {
    testing_support::FileSizeLimit full(kRoomLeft);
    testing::internal::CaptureStderr();
    one[0].id = 7;
    s.SaveData(one);
    err = testing::internal::GetCapturedStderr();
  }
  EXPECT_NE(err.find("productList.json"), std::string::npos) << err;
  for (auto& e : fs::directory_iterator(SaveFolder()))
    EXPECT_EQ(e.path().extension(), ".json") << "a failed write leaves nothing: " << e.path();
}

// What each damaged input loads, whether the file is kept aside, and that the save written
// from what loaded reads back to the same records without any further damage.
TEST_F(SaveSystemTest, DamagedInputsTable) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> loads;  // each loaded record, as the writer gives it
    bool keptAside;
  };
  // Builds an expected record from the defaults plus an edit and passes it through the writer, so
  // the table names only the members that differ.
  auto line = [](auto edit) {
    Sample r;
    edit(r);
    return game::ToJsonLine(r);
  };
  // A member of the wrong kind keeps its default and is no damage, while a number that its type
  // cannot hold drops the whole line, even when it sits in a nested list. The bounds are tested
  // from both sides: -2147483648 loads as an int but -2147483649 and 2147483648.0 do not, and
  // 3.4028235e38 loads as a float but 1e39 does not. One dropped line is enough for the file to be
  // kept aside.
  const std::vector<Case> cases = {
      {"blank lines are no damage",
       "\n{\"id\":1}\n   \n\t\r\n{\"id\":2}\n\n",
       {line([](Sample& r) { r.id = 1; }), line([](Sample& r) { r.id = 2; })},
       false},
      {"one trailing blank line", "{\"id\":1}\n\n", {line([](Sample& r) { r.id = 1; })}, false},
      {"not JSON",
       "{\"id\":1}\nnot json\n[1]\n\"x\"\n{\"id\":",
       {line([](Sample& r) { r.id = 1; })},
       true},
      {"whole numbers with a fraction part",
       R"({"id":1.0,"counts":[2.0,-3e0],"inner":[{"n":4.0}]})",
       {line([](Sample& r) {
         // What counts is the value, not the spelling: 1.0, 2.0, -3e0 and 4.0 are whole and load
         // as ints, whereas the 1.5 in the next case does not.
         r.id = 1;
         r.counts = {2, -3};
         r.inner = {{4}};
       })},
       false},
      {"an integer member with a fraction",
       "{\"id\":1.5}\n{\"id\":2}",
       {line([](Sample& r) { r.id = 2; })},
       true},
      {"integers out of range",
       "{\"id\":99999999999}\n{\"id\":-2147483649}\n{\"id\":2147483648.0}\n"
       "{\"counts\":[1,18446744073709551616]}\n{\"inner\":[{\"n\":1e10}]}\n{\"id\":-2147483648}",
       {line([](Sample& r) { r.id = std::numeric_limits<int>::min(); })},
       true},
      {"floats out of range",
       "{\"price\":1e39}\n{\"pos\":{\"x\":-1e39}}\n{\"rot\":{\"w\":1e300}}\n"
       "{\"price\":3.4028235e38}",
       {line([](Sample& r) { r.price = std::numeric_limits<float>::max(); })},
       true},
      {"null and wrong kinds keep the defaults",
       R"({"price":null,"id":"7","name":5,"pos":3})",
       {line([](Sample&) {})},
       false},
      {"nested deeper than any record",
       "{\"inner\":[{\"n\":1}],\"name\":\"[[[[\"}\n{\"counts\":" + std::string(40, '[') +
           std::string(40, ']') + "}\n{\"id\":5}",
       {line([](Sample& r) {
          // Brackets inside a string do not count as nesting, so this line loads, while the line
          // with 40 real nested arrays is dropped.
          r.inner = {{1}};
          r.name = "[[[[";
        }),
        line([](Sample& r) { r.id = 5; })},
       true},
      {"invalid UTF-8 in the file",
       "{\"name\":\"caf\xe9\"}\n{\"id\":3}",
       {line([](Sample& r) { r.id = 3; })},
       true},
  };
  auto s = Open(JsonFileNames::boxList);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the copies of the case before, which would otherwise make the check for ".damaged"
    // pass or fail wrongly.
    for (auto& e : fs::directory_iterator(SaveFolder())) fs::remove(e.path());
    // The stream is a temporary and closes at the end of this statement, so the content is in the
    // file before the reader opens it.
    std::ofstream(s.path(), std::ios::binary) << c.content;
    SaveSystem reader;
    reader.SetFile(JsonFileNames::boxList);
    const auto loaded = reader.LoadRecords<Sample>();
    std::vector<std::string> got;
    got.reserve(loaded.size());
    for (const auto& r : loaded) got.push_back(game::ToJsonLine(r));
    EXPECT_EQ(got, c.loads);
    EXPECT_EQ(fs::exists(s.path() + ".damaged"), c.keptAside);
    // An undamaged file is not rewritten; a damaged one is kept whole.
    EXPECT_EQ(ReadText(s.path() + (c.keptAside ? ".damaged" : "")), c.content);

    reader.SaveData(loaded);
    // A new object, so the records come from the file and not from anything the first reader may
    // remember.
    SaveSystem again;
    again.SetFile(JsonFileNames::boxList);
    std::vector<std::string> back;
    for (const auto& r : again.LoadRecords<Sample>()) back.push_back(game::ToJsonLine(r));
    EXPECT_EQ(back, c.loads);
    EXPECT_FALSE(fs::exists(s.path() + ".damaged.1")) << "the rewrite is no new damage";
  }
}

TEST_F(SaveSystemTest, TextThatIsNotUtf8IsWrittenAsUtf8) {
  // The UTF-8 form of U+FFFD, the replacement character.
  const std::string bad = "\xEF\xBF\xBD";
  struct Case {
    std::string in, out;
  };
  // Well-formed sequences of two, three and four bytes pass unchanged. In the others each
  // offending byte gets its own replacement: the cut sequence \xe2\x82 gives two, the surrogate
  // three and the value above the Unicode range four. The ASCII text around them is kept.
  const std::vector<Case> cases = {
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\xff", bad},
      {"caf\xe9", "caf" + bad},
      {"cut \xe2\x82", "cut " + bad + bad},
      {"overlong \xc0\xaf", "overlong " + bad + bad},
      {"surrogate \xed\xa0\x80", "surrogate " + bad + bad + bad},
      {"too high \xf4\x90\x80\x80", "too high " + bad + bad + bad + bad},
      {"\x80\"quote\xc3", bad + "\"quote" + bad},
  };
  for (const auto& c : cases) {
    Sample a;
    a.name = c.in;
    const std::string line = game::ToJsonLine(a);
    auto back = game::FromJsonLine<Sample>(line);
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(back->name, c.out) << line;
  }
}

TEST_F(SaveSystemTest, DamagedCopiesAreNumberedAndTheSixthReplacesTheOldest) {
  auto s = Open(JsonFileNames::dataController);
  // Writes one good line and one broken line, loads them with a new reader so that a copy is made,
  // and returns the content the copy must have. The number n makes each content different, which
  // shows later which copy is which.
  auto damage = [&](int n) {
    std::string content = "{\"id\":1}\nbroken " + std::to_string(n) + "\n";
    std::ofstream(s.path(), std::ios::binary) << content;
    SaveSystem reader;
    reader.SetFile(JsonFileNames::dataController);
    EXPECT_EQ(reader.LoadRecords<Sample>().size(), 1u);
    return content;
  };
  std::vector<std::string> kept;
  for (int n = 0; n < SaveSystem::kDamagedCopies; ++n) {
    kept.push_back(damage(n));
    // Distinct times, whatever the clock's grain.
    fs::last_write_time(s.DamagedPath(n),
                        fs::file_time_type::clock::now() - std::chrono::hours(9 - n));
  }
  for (int n = 0; n < SaveSystem::kDamagedCopies; ++n)
    EXPECT_EQ(ReadText(s.DamagedPath(n)), kept[static_cast<std::size_t>(n)]) << n;
  EXPECT_EQ(ReadText(s.path()),
            "{\"id\":1,\"name\":\"\",\"price\":0.0,\"canSell\":true,"
            "\"pos\":{\"x\":0.0,\"y\":0.0,\"z\":0.0},\"rot\":{\"x\":0.0,"
            "\"y\":0.0,\"z\":0.0,\"w\":1.0},\"counts\":[],\"inner\":[]}\n")
      << "the good lines are written back once the copy is kept";

  // The sixth: the five stay five, the newest damage is kept and the oldest copy goes.
  fs::last_write_time(s.DamagedPath(0), fs::file_time_type::clock::now());
  // Copy 0 has just been made the newest, which leaves copy 1, dated 8 hours back, as the oldest.
  // The sixth copy must land there: the file time decides which one goes, not the number.
  const std::string sixth = damage(5);
  EXPECT_EQ(ReadText(s.DamagedPath(0)), kept[0]);
  EXPECT_EQ(ReadText(s.DamagedPath(1)), sixth);
  EXPECT_FALSE(fs::exists(s.path() + ".damaged.5"));
}

TEST_F(SaveSystemTest, ALineIsNeverDroppedBeforeItsCopyIsOnDisk) {
  auto s = Open(JsonFileNames::dataController);
  // The first line alone is larger than kRoomLeft, so under the limit neither a copy nor a rewrite
  // can be completed. The middle line is cut off, which leaves two records to load.
  const std::string content =
      "{\"id\":1,\"name\":\"" + std::string(5000, 'n') + "\"}\n{\"id\":2,\n{\"id\":3}\n";
  std::vector<Sample> loaded;
  {
    // A folder on the first copy's name: the copy takes the next.
    fs::create_directory(s.DamagedPath(0));
    std::ofstream(s.path(), std::ios::binary) << content;
    SaveSystem reader;
    reader.SetFile(JsonFileNames::dataController);
    EXPECT_EQ(reader.LoadRecords<Sample>().size(), 2u);
    EXPECT_EQ(ReadText(s.DamagedPath(1)), content);
    EXPECT_TRUE(fs::is_directory(s.DamagedPath(0)));
    // Frees the name again for the second part; the folder on copy 0 stays, which is why the loop
    // further down starts at 1.
    fs::remove(s.DamagedPath(1));
  }
  // No room: the live file keeps every line, through the load and every later save.
  std::ofstream(s.path(), std::ios::binary) << content;
  // This one reader is kept through both kinds of failure and the recovery, since it is the one
  // that loaded the damaged file and still owes it a copy.
  SaveSystem reader;
  reader.SetFile(JsonFileNames::dataController);
  testing::internal::CaptureStderr();
  {
    testing_support::FileSizeLimit full(kRoomLeft);
    loaded = reader.LoadRecords<Sample>();
    EXPECT_EQ(loaded.size(), 2u) << "the game plays with the lines it could read";
    // A changed id gives the save something new to write, so the file stays the same because the
    // save was held back and not because the content was equal.
    loaded[0].id = 9;
    reader.SaveData(loaded);
  }
  // Every copy's name taken by a folder: the same.
  for (int n = 1; n < SaveSystem::kDamagedCopies; ++n) fs::create_directory(s.DamagedPath(n));
  loaded[0].id = 10;
  reader.SaveData(loaded);
  const std::string err = testing::internal::GetCapturedStderr();
  // The whole original is still there, the broken line included, although two saves were asked
  // for.
  EXPECT_EQ(ReadText(s.path()), content);
  EXPECT_FALSE(reader.lastWriteOk());
  EXPECT_NE(err.find("cannot be kept aside"), std::string::npos) << err;

  // Once a copy can be made, the next save keeps it first, then writes.
  fs::remove(s.DamagedPath(3));
  // With its folder gone, name 3 is the single free one, so the copy must skip 0, 1 and 2 to reach
  // it.
  loaded[0].id = 11;
  reader.SaveData(loaded);
  EXPECT_TRUE(reader.lastWriteOk());
  EXPECT_EQ(ReadText(s.DamagedPath(3)), content);
  EXPECT_EQ(reader.LoadRecords<Sample>()[0].id, 11);
}

TEST_F(SaveSystemTest, WhatIsNoSaveFileIsMovedAsideAndReadsAsEmpty) {
  // Here make puts something unsuitable at the save path, and kept is the file type that must be
  // found under the first copy's name afterwards.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    fs::file_type kept;
  };
  // Opening a pipe that has no writer blocks, and /dev/zero never ends, so a plain read of either
  // would hang the load. Each entry must therefore be judged before its content is read.
  const std::vector<Case> cases = {
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       fs::file_type::fifo},
      {"a link to an endless device",
       [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
       fs::file_type::symlink},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, fs::file_type::directory},
      {"larger than any shop",
       [](const std::string& p) {
         // The file starts with a good record and is then stretched to one byte over the limit;
         // its size alone must get it moved aside.
         std::ofstream(p) << "{\"id\":1}\n";
         fs::resize_file(p, eng::files::kMaxReadBytes + 1);
       },
       fs::file_type::regular},
  };
  auto s = Open(JsonFileNames::productList);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& e : fs::directory_iterator(SaveFolder())) fs::remove_all(e.path());
    c.make(s.path());
    SaveSystem reader;
    reader.SetFile(JsonFileNames::productList);
    EXPECT_TRUE(reader.LoadLineData().empty());
    EXPECT_TRUE(reader.LoadRecords<Sample>().empty());
    // symlink_status looks at the link itself; status would follow it and report the device behind
    // it.
    EXPECT_EQ(fs::symlink_status(s.DamagedPath(0)).type(), c.kept);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.path())));
    EXPECT_EQ(ReadText(s.path()), "") << "an empty file in its place, as at a first start";
    reader.SaveData(std::vector<Sample>(1));
    EXPECT_EQ(reader.LoadRecords<Sample>().size(), 1u) << "the game plays on with a fresh file";
  }
}

TEST_F(SaveSystemTest, AFileOfBlankLinesLoadsAsEmptyWithoutDamage) {
  auto s = Open(JsonFileNames::boxList);
  // The record line with its \r\n is 10 bytes, so the file is exactly kMaxReadBytes long, the
  // largest size that is still read. One byte more is the oversized case of the test above.
  const std::string blank(eng::files::kMaxReadBytes - 10, '\n');
  std::ofstream(s.path(), std::ios::binary) << blank << "{\"id\":4}\r\n";
  SaveSystem reader;
  reader.SetFile(JsonFileNames::boxList);
  const auto list = reader.LoadRecords<Sample>();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, 4);
  // Blank lines are left out here as well, so the count is 1 and not millions of empty strings.
  EXPECT_EQ(reader.LoadLineData().size(), 1u);
  EXPECT_FALSE(fs::exists(s.DamagedPath(0)));
}

TEST_F(SaveSystemTest, MakingTheFolderAndFilesLeavesExistingFilesAlone) {
  ASSERT_TRUE(SaveSystem::CreateFolder());
  EXPECT_TRUE(std::filesystem::is_directory(SaveFolder()));
  testing_support::WriteRawSave(SaveFolder(), JsonFileNames::boxList, "{\"id\":1}\n");
  EXPECT_TRUE(SaveSystem::CreateFolder());
  // The file already has content, and creating it again must not cut it to nothing.
  SaveSystem::CreateEmptyFile(JsonFileNames::boxList);
  // Opened by name through the constructor instead of SetFile; this must leave the content alone
  // too.
  SaveSystem again("boxList");
  EXPECT_EQ(ReadText(SaveFolder() + "boxList.json"), "{\"id\":1}\n");
  SaveSystem::CreateEmptyFile(JsonFileNames::deliveryInfo);
  EXPECT_EQ(ReadText(SaveFolder() + "deliveryInfo.json"), "");
  EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "deliveryInfo.json"));
}

}  // namespace
