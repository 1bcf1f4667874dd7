#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "support/TempDir.h"

namespace {

namespace files = eng::files;

class Files : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary folder"; }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }

  testing_support::TempDir folder_{"files"};
  std::string dir_ = folder_.path();
};

TEST_F(Files, WriteAtomicCreatesThenReplacesKeepingPermissions) {
  const std::string path = P("save.json");
  std::string error;
  ASSERT_TRUE(files::WriteAtomic(path, "first version, rather long", &error)) << error;
  EXPECT_EQ(files::ReadAll(path), "first version, rather long");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);

  const std::string binary("a\0b\r\n\xff", 6);
  ASSERT_TRUE(files::WriteAtomic(path, binary, &error)) << error;
  EXPECT_EQ(files::ReadAll(path), binary);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  ASSERT_TRUE(files::WriteAtomic(path, "", &error)) << error;
  EXPECT_EQ(files::ReadAll(path), "");
  EXPECT_FALSE(files::Exists(path + ".tmp"));
}

// What is at a path before and after a failed write: it must not change.
struct Snapshot {
  bool exists;
  bool isDir;
  std::optional<std::string> content;
  bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const std::string& p) {
  return {files::Exists(p), files::IsDirectory(p), files::ReadAll(p)};
}

struct BlockedWrite {
  const char* name;
  std::string target;                             // relative to the test folder
  std::function<void(const std::string&)> setup;  // receives the full target path
};

TEST_F(Files, WriteAtomicThatCannotHappenLeavesEverythingAsItWas) {
  const std::vector<BlockedWrite> cases = {
      {"folder missing", "missing/save.json", [](const std::string&) {}},
      {"temporary name taken by a folder", "save.json",
       [](const std::string& p) {
         ASSERT_TRUE(files::WriteAtomic(p, "old content"));
         ASSERT_TRUE(files::CreateDirectories(p + ".tmp"));
       }},
      {"target is a folder", "savedir",
       [](const std::string& p) { ASSERT_TRUE(files::CreateDirectories(p)); }},
      {"parent is a file", "plain/save.json",
       [this](const std::string&) { ASSERT_TRUE(files::WriteAtomic(P("plain"), "x")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = P(c.target);
    c.setup(path);
    if (HasFatalFailure()) return;
    const Snapshot before = Take(path);
    const Snapshot tmpBefore = Take(path + ".tmp");

    std::string error;
    EXPECT_FALSE(files::WriteAtomic(path, "new content", &error));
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

TEST_F(Files, ReadingMissingFileOrFolderFails) {
  for (const std::string& p : {P("missing.txt"), dir_}) {
    EXPECT_EQ(files::ReadAll(p), std::nullopt) << p;
    EXPECT_EQ(files::ReadLines(p), std::nullopt) << p;
  }
}

TEST_F(Files, CopyFileCopiesAndReplacesButNotFromNothing) {
  const std::string content("bytes\0and more\n", 15);
  ASSERT_TRUE(files::WriteAtomic(P("a"), content));
  ASSERT_TRUE(files::WriteAtomic(P("b"), "to be replaced"));
  std::string error;
  ASSERT_TRUE(files::CopyFile(P("a"), P("b"), &error)) << error;
  EXPECT_EQ(files::ReadAll(P("b")), content);
  EXPECT_EQ(files::ReadAll(P("a")), content);

  EXPECT_FALSE(files::CopyFile(P("missing"), P("b"), &error));
  EXPECT_NE(error.find(P("missing")), std::string::npos) << error;
  EXPECT_EQ(files::ReadAll(P("b")), content);
}

TEST_F(Files, CreateDirectoriesAndRemoveFile) {
  std::string error;
  const std::string nested = P("x/y/z");
  ASSERT_TRUE(files::CreateDirectories(nested, &error)) << error;
  EXPECT_TRUE(files::IsDirectory(nested));
  EXPECT_TRUE(files::CreateDirectories(nested, &error)) << "existing folder counts";

  ASSERT_TRUE(files::WriteAtomic(P("file"), "x"));
  EXPECT_FALSE(files::CreateDirectories(P("file/sub"), &error));
  EXPECT_NE(error.find(P("file/sub")), std::string::npos) << error;
  EXPECT_FALSE(files::IsDirectory(P("file")));

  EXPECT_TRUE(files::RemoveFile(P("file")));
  EXPECT_FALSE(files::Exists(P("file")));
  EXPECT_TRUE(files::RemoveFile(P("file"))) << "already gone counts";
  EXPECT_FALSE(files::RemoveFile(nested)) << "folders are not files";
  EXPECT_TRUE(files::IsDirectory(nested));
}

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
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
