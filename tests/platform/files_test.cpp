/*
 * Checks the file helpers and the choice of data folder against the real file system and
 * environment. The Files tests work inside the fixture's temporary folder, build paths with P, and
 * compare what is on disk before and after a call; where a call must fail, they also look for the
 * path in its error text. One test forks a second writer to check that replacing a file is atomic
 * between processes. The DataFolder test changes environment variables of the whole process, so
 * its fixture saves and restores them.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "support/TempDir.h"

namespace {

namespace files = eng::files;

class Files : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. With an empty dir_, P("a") would be
  // "/a", and the tests would write into the root folder.
  void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary folder"; }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }

  testing_support::TempDir folder_{"files"};
  // Must stay declared after folder_: members are initialised in declaration order, and this one
  // reads the folder's path.
  std::string dir_ = folder_.path();
};

TEST_F(Files, WriteAtomicCreatesThenReplacesKeepingPermissions) {
  const std::string path = P("save.json");
  std::string error;
  ASSERT_TRUE(files::WriteAtomic(path, "first version, rather long", &error)) << error;
  EXPECT_EQ(files::ReadAll(path), "first version, rather long");
  // The replacement has to take over the mode of the file it replaces, so the mode is set by hand
  // here and read back after the next write.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);

  // The explicit length of 6 keeps the bytes after the embedded NUL; built from the literal alone,
  // the string would end after "a".
  const std::string binary("a\0b\r\n\xff", 6);
  ASSERT_TRUE(files::WriteAtomic(path, binary, &error)) << error;
  EXPECT_EQ(files::ReadAll(path), binary);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and leaves the permission bits, including
  // set-id and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // Empty content must leave an empty file: ReadAll then returns an empty string, which differs
  // from the nullopt it gives for a missing file.
  ASSERT_TRUE(files::WriteAtomic(path, "", &error)) << error;
  EXPECT_EQ(files::ReadAll(path), "");
  EXPECT_FALSE(files::Exists(path + ".tmp"));
}

// What is at a path before and after a failed write: it must not change.
struct Snapshot {
  bool exists;
  bool isDir;
  // Has no value for a missing path or a folder, so a file that a failed write left behind empty
  // would not compare equal to no file.
  std::optional<std::string> content;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const std::string& p) {
  return {files::Exists(p), files::IsDirectory(p), files::ReadAll(p)};
}

struct BlockedWrite {
  const char* name;
  std::string target;                             // relative to the test folder
  // The "parent is a file" case ignores the argument, because it has to create the parent "plain",
  // not the target below it.
  std::function<void(const std::string&)> setup;  // receives the full target path
};

TEST_F(Files, WriteAtomicThatCannotHappenLeavesEverythingAsItWas) {
  const std::vector<BlockedWrite> cases = {
      {"folder missing", "missing/save.json", [](const std::string&) {}},
      {"target is a folder", "savedir",
       [](const std::string& p) { ASSERT_TRUE(files::CreateDirectories(p)); }},
      {"parent is a file", "plain/save.json",
       [this](const std::string&) { ASSERT_TRUE(files::WriteAtomic(P("plain"), "x")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = P(c.target);
    c.setup(path);
    // An ASSERT inside a setup lambda returns from the lambda only, so the test has to check for
    // the failure itself before going on.
    if (HasFatalFailure()) return;
    const Snapshot before = Take(path);
    // The neighbouring ".tmp" path is compared too, so a failed write may not leave anything under
    // that name either.
    const Snapshot tmpBefore = Take(path + ".tmp");

    std::string error;
    EXPECT_FALSE(files::WriteAtomic(path, "new content", &error));
    // The message must name the target and stay on one line.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(Take(path) == before);
    EXPECT_TRUE(Take(path + ".tmp") == tmpBefore);
  }
}

TEST_F(Files, ReadLinesSplitsOnNewlines) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  // A newline ends a line instead of separating two: "one\n" is one line, "\n" one empty line, and
  // an empty file has none. A carriage return is dropped just before a newline or at the end of
  // the file, and kept inside a line.
  const std::vector<Case> cases = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"one\ntwo", {"one", "two"}},
      {"\n", {""}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"crlf\r\nlines\r\n", {"crlf", "lines"}},
      {"last\r", {"last"}},
      {"inner\rcr\n", {"inner\rcr"}},
      {"two blank\n\n\n", {"two blank", "", ""}},
  };
  const std::string path = P("lines.txt");
  for (const auto& c : cases) {
    ASSERT_TRUE(files::WriteAtomic(path, c.content));
    EXPECT_EQ(files::ReadLines(path), c.lines) << "content: \"" << c.content << "\"";
  }
}

// A folder must fail like a missing file, with nullopt, so that callers can tell both from an
// empty file.
TEST_F(Files, ReadingMissingFileOrFolderFails) {
  for (const std::string& p : {P("missing.txt"), dir_}) {
    EXPECT_EQ(files::ReadAll(p), std::nullopt) << p;
    EXPECT_EQ(files::ReadLines(p), std::nullopt) << p;
  }
}

TEST_F(Files, CopyFileCopiesAndReplacesButNotFromNothing) {
  // The 15 bytes include a NUL in the middle, which a copy working on C strings would cut off at
  // 5.
  const std::string content("bytes\0and more\n", 15);
  ASSERT_TRUE(files::WriteAtomic(P("a"), content));
  ASSERT_TRUE(files::WriteAtomic(P("b"), "to be replaced"));
  std::string error;
  ASSERT_TRUE(files::CopyFile(P("a"), P("b"), &error)) << error;
  EXPECT_EQ(files::ReadAll(P("b")), content);
  EXPECT_EQ(files::ReadAll(P("a")), content);

  EXPECT_FALSE(files::CopyFile(P("missing"), P("b"), &error));
  EXPECT_NE(error.find(P("missing")), std::string::npos) << error;
  // A failed copy must not have touched the destination: it still holds the bytes of the copy that
  // succeeded.
  EXPECT_EQ(files::ReadAll(P("b")), content);
}

TEST_F(Files, CreateDirectoriesAndRemoveFile) {
  std::string error;
  const std::string nested = P("x/y/z");
  ASSERT_TRUE(files::CreateDirectories(nested, &error)) << error;
  EXPECT_TRUE(files::IsDirectory(nested));
  EXPECT_TRUE(files::CreateDirectories(nested, &error)) << "existing folder counts";

  ASSERT_TRUE(files::WriteAtomic(P("file"), "x"));
  // A regular file stands where a parent folder is needed. The call must fail and leave that file
  // a file.
  EXPECT_FALSE(files::CreateDirectories(P("file/sub"), &error));
  EXPECT_NE(error.find(P("file/sub")), std::string::npos) << error;
  EXPECT_FALSE(files::IsDirectory(P("file")));

  EXPECT_TRUE(files::RemoveFile(P("file")));
  EXPECT_FALSE(files::Exists(P("file")));
  EXPECT_TRUE(files::RemoveFile(P("file"))) << "already gone counts";
  EXPECT_FALSE(files::RemoveFile(nested)) << "folders are not files";
  EXPECT_TRUE(files::IsDirectory(nested));
}

TEST_F(Files, EveryWriteHasATemporaryOfItsOwn) {
  const std::string path = P("save.json");
  // What an older game or a crash left under the fixed name neither blocks a write nor is
  // touched by it.
  ASSERT_TRUE(files::CreateDirectories(path + ".tmp"));
  std::string error;
  ASSERT_TRUE(files::WriteAtomic(path, "old content", &error)) << error;
  EXPECT_TRUE(files::IsDirectory(path + ".tmp"));

  // Two writers on one file: every write succeeds and the file is always one whole version.
  const std::string a(4000, 'a'), b(6000, 'b');
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, which skips destructors and exit handlers, so it neither
  // deletes the shared temporary folder nor goes on running the tests. Its exit code carries its
  // result to the parent.
  if (child == 0) {
    bool ok = true;
    // The write stands left of && so that it still runs after an earlier failure; the other way
    // round, the first failure would stop the contention.
    for (int i = 0; i < 300; ++i) ok = files::WriteAtomic(path, b) && ok;
    ::_exit(ok ? 0 : 1);
  }
  int failures = 0, torn = 0;
  for (int i = 0; i < 300; ++i) {
    if (!files::WriteAtomic(path, a)) ++failures;
    const auto now = files::ReadAll(path);
    // The two versions differ in both letter and length, so a mixed or cut-off file equals
    // neither. A failed read counts as torn as well: the path has to hold a whole file even while
    // it is being replaced.
    if (!now || (*now != a && *now != b)) ++torn;
  }
  int status = 0;
  // The child must have ended before the folder is listed, or a temporary it was still using could
  // show up as a leftover.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer failed";
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    left.push_back(e.path().filename().string());
  // Directory iteration has no set order, so the names are sorted before comparing. Only the save
  // and the ".tmp" folder made above may remain after 600 writes.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"save.json", "save.json.tmp"}));
}

TEST_F(Files, OnlyRegularFilesWithinTheLimitAreRead) {
  // A plain open of a pipe for reading waits for a writer, and /dev/zero has no end, so either
  // would hang a reader that did not look at the file type first.
  ASSERT_EQ(::mkfifo(P("pipe").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", P("zero").c_str()), 0);
  ASSERT_TRUE(files::WriteAtomic(P("small"), "ok"));
  ASSERT_EQ(::symlink(P("small").c_str(), P("link").c_str()), 0);
  // Sparse: the size is what counts, not the blocks.
  ASSERT_TRUE(files::WriteAtomic(P("big"), ""));
  // Growing the empty file to one byte over the limit must make it unusable; the file below,
  // exactly at the limit, must still be read whole.
  std::filesystem::resize_file(P("big"), files::kMaxReadBytes + 1);
  ASSERT_TRUE(files::WriteAtomic(P("limit"), ""));
  std::filesystem::resize_file(P("limit"), files::kMaxReadBytes);

  struct Case {
    std::string name;
    files::ReadResult want;
  };
  // Links are followed and judged by their target: "link" leads to a regular file and is read,
  // "zero" leads to a device and is not. The empty name makes P return the folder itself. A
  // missing file has a result of its own, apart from files that exist but cannot be used.
  for (const Case& c : std::vector<Case>{{"pipe", files::ReadResult::unusable},
                                         {"zero", files::ReadResult::unusable},
                                         {"big", files::ReadResult::unusable},
                                         {"", files::ReadResult::unusable},  // the folder
                                         {"missing", files::ReadResult::missing},
                                         {"link", files::ReadResult::ok},
                                         {"limit", files::ReadResult::ok}}) {
    std::string content, error;
    EXPECT_EQ(files::Read(P(c.name), &content, &error), c.want) << c.name;
    if (c.want == files::ReadResult::unusable) {
      EXPECT_NE(error.find(P(c.name)), std::string::npos) << error;
      EXPECT_EQ(files::ReadAll(P(c.name)), std::nullopt) << c.name;
    }
  }
  EXPECT_EQ(files::ReadAll(P("link")), "ok");
  EXPECT_EQ(files::ReadAll(P("limit"))->size(), files::kMaxReadBytes);
}

TEST_F(Files, LeftoverTemporariesAreRemovedByTheirExactName) {
  // A leftover is a given base name followed by ".tmp", or by a dot, six letters or digits and
  // ".tmp". The third name goes because "save.json.damaged.1" is passed as a base name too.
  const std::vector<std::string> gone = {"save.json.tmp", "save.json.Ab3xY9.tmp",
                                         "save.json.damaged.1.zzzzzz.tmp"};
  // Near misses: a base name that was not passed, five characters, seven with an underscore, a
  // hyphen among the six, no base name, and text after ".tmp".
  const std::vector<std::string> kept = {"save.json",
                                         "other.json.Ab3xY9.tmp",
                                         "save.json.Ab3xY.tmp",
                                         "save.json.Ab3xY9_.tmp",
                                         "save.json.Ab-xY9.tmp",
                                         "notes.tmp",
                                         "save.json.Ab3xY9.tmp.bak"};
  for (const auto& n : gone) ASSERT_TRUE(files::WriteAtomic(P(n), "x"));
  for (const auto& n : kept) ASSERT_TRUE(files::WriteAtomic(P(n), "x"));
  // A folder of that name is not a temporary the game wrote.
  ASSERT_TRUE(files::CreateDirectories(P("save.json.Folder.tmp")));
  // "Folder" has six letters, so that folder's name does match; it must survive because of its
  // type and stay out of the count.
  EXPECT_EQ(files::RemoveLeftoverTemporaries(dir_, {"save.json", "save.json.damaged.1"}),
            static_cast<int>(gone.size()));
  for (const auto& n : gone) EXPECT_FALSE(files::Exists(P(n))) << n;
  for (const auto& n : kept) EXPECT_TRUE(files::Exists(P(n))) << n;
  EXPECT_TRUE(files::IsDirectory(P("save.json.Folder.tmp")));
  EXPECT_EQ(files::RemoveLeftoverTemporaries(P("missing"), {"save.json"}), 0);
}

TEST_F(Files, AFileLockIsHeldOnceAndFreedWithItsHolder) {
  const std::string path = P("game.lock");
  // Held by pointer so that the holder can be destroyed halfway through, which is what must free
  // the lock.
  auto first = std::make_unique<files::FileLock>();
  ASSERT_EQ(first->Acquire(path), files::FileLock::Result::held);
  files::FileLock second;
  // Both locks live in one process, so the lock has to belong to the holder object; one owned by
  // the process as a whole would be granted twice.
  EXPECT_EQ(second.Acquire(path), files::FileLock::Result::taken);
  EXPECT_FALSE(second.held());
  first.reset();
  EXPECT_EQ(second.Acquire(path), files::FileLock::Result::held);
  EXPECT_TRUE(second.held());
  std::string error;
  files::FileLock nowhere;
  // A lock file that cannot be created is reported apart from one somebody else holds, and comes
  // with an error naming the path.
  EXPECT_EQ(nowhere.Acquire(P("missing/game.lock"), &error), files::FileLock::Result::unavailable);
  EXPECT_NE(error.find("missing/game.lock"), std::string::npos) << error;
}

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // Kept in loop order, which TearDown relies on: index 0 is XDG_DATA_HOME, index 1 is HOME.
      // The value is copied because a later setenv may invalidate getenv's pointer, and nullopt
      // keeps unset apart from empty.
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    Set("XDG_DATA_HOME", saved_[0]);
    Set("HOME", saved_[1]);
  }
  static void Set(const char* name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  }
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataFolder, FollowsXdgThenHomeThenCurrentFolder) {
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  // XDG_DATA_HOME counts only as an absolute path; an empty or relative value falls through to
  // HOME. An empty HOME is treated like an unset one and leads to the current folder. Trailing
  // slashes are dropped, so a HOME of "/" does not give a double slash.
  const std::vector<Case> cases = {
      {"/data", "/home/ann", "/data/sole-trader"},
      {"/data/", "/home/ann", "/data/sole-trader"},
      {"", "/home/ann", "/home/ann/.local/share/sole-trader"},
      {"relative/dir", "/home/ann", "/home/ann/.local/share/sole-trader"},
      {std::nullopt, "/home/ann/", "/home/ann/.local/share/sole-trader"},
      {std::nullopt, "/", "/.local/share/sole-trader"},
      {std::nullopt, "", "./sole-trader-data"},
      {std::nullopt, std::nullopt, "./sole-trader-data"},
  };
  for (const auto& c : cases) {
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(eng::DefaultDataFolder(), c.expected)
        << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

}  // namespace
