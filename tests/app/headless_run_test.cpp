#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PrefStore.h"
#include "support/SaveFiles.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary and returns its exit code; standard output goes to *out when given.
int RunGame(const std::string& args, std::string* out = nullptr, const std::string& input = "") {
  // Tests run side by side: each run gets its own input file.
  std::string in = (fs::temp_directory_path() / "st-run-input-XXXXXX").string();
  const int fd = mkstemp(in.data());
  if (fd < 0) return -1;
  close(fd);
  std::ofstream(in) << input;
  std::string cmd = std::string(ST_GAME_BINARY) + " " + args + " < " + in + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof(buf), p)) text.append(buf, n);
  const int status = pclose(p);
  fs::remove(in);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.empty()) << "no temporary folder"; }
  testing_support::TempDir folder{"st-run"};
  std::string dir = folder.path();
};

TEST_F(HeadlessRun, FirstRunMakesSaveFilesAndStoredValuesAndASecondKeepsThem) {
  ASSERT_EQ(RunGame("--headless --data-dir " + dir + " --seconds 5"), 0);
  const std::string saves = dir + "/Resources/Saves/";
  for (const char* f :
       {"dataController.json", "productList.json", "deliveryInfo.json", "boxList.json"}) {
    ASSERT_TRUE(fs::exists(saves + f)) << f;
    EXPECT_EQ(fs::file_size(saves + f), 0u) << f;
  }
  {
    auto prefs = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->HasKey("money"));
    EXPECT_TRUE(prefs->HasKey("energy"));
    EXPECT_EQ(prefs->GetInt("FakeLevelId"), 1);
    prefs->SetFloat("money", 77.f);
  }
  testing_support::WriteRawSave(saves, game::JsonFileNames::productList, "{\"id\":1}\n");
  ASSERT_EQ(RunGame("--headless --data-dir " + dir + " --seconds 5"), 0);
  auto prefs = eng::PrefStore::Open(dir + "/prefs.db");
  EXPECT_FLOAT_EQ(prefs->GetFloat("money"), 77.f);
  EXPECT_EQ(fs::file_size(saves + "productList.json"), 9u);
}

TEST_F(HeadlessRun, DamagedPreferenceFileIsKeptAsideAndTheGameStarts) {
  fs::create_directories(dir);
  std::ofstream(dir + "/prefs.db") << "this is not a database at all, just some bytes";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir + " --seconds 4"), 0);
  EXPECT_TRUE(fs::exists(dir + "/prefs.db.damaged"));
  auto prefs = eng::PrefStore::Open(dir + "/prefs.db");
  ASSERT_TRUE(prefs);
  EXPECT_TRUE(prefs->HasKey("money"));
}

TEST_F(HeadlessRun, AutomationOverStandardInput) {
  std::string out;
  ASSERT_EQ(
      RunGame("--automation --data-dir " + dir, &out,
              "{\"cmd\":\"step\",\"seconds\":4}\n{oops\n{\"cmd\":\"state\"}\n{\"cmd\":\"quit\"}\n"),
      0);
  std::istringstream lines(out);
  std::string line;
  std::vector<std::string> replies;
  while (std::getline(lines, line)) replies.push_back(line);
  ASSERT_EQ(replies.size(), 4u) << out;
  EXPECT_NE(replies[1].find("\"ok\":false"), std::string::npos);
  EXPECT_NE(replies[2].find("\"scene\":1"), std::string::npos);
}

TEST_F(HeadlessRun, CommandLineErrorsAreExplained) {
  EXPECT_EQ(RunGame("--seconds"), 2);
  EXPECT_EQ(RunGame("--seconds soon --headless"), 2);
  EXPECT_EQ(RunGame("--frobnicate"), 2);
  std::string out;
  EXPECT_EQ(RunGame("--help", &out), 0);
  EXPECT_NE(out.find("--automation"), std::string::npos);
}

}  // namespace
