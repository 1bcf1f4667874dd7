/*
 * Runs the real game binary as a separate process and judges it by its exit code, its output and
 * the files it leaves in a temporary data folder. Two helpers start it through the shell: one
 * feeds standard input and collects standard output, the other collects standard error under a
 * time limit. The tests prepare the folder, run the game and look at the folder again; the one
 * about two copies forks a game of its own so that both can run at once.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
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
  // mkstemp writes the real name over the X's in the string and creates the file, so no other run
  // can get the same one. The open descriptor is not needed.
  const int fd = mkstemp(in.data());
  if (fd < 0) return -1;
  close(fd);
  std::ofstream(in) << input;
  // The shell splits this line, so arguments and paths must not need quoting.
  std::string cmd = std::string(ST_GAME_BINARY) + " " + args + " < " + in + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof(buf), p)) text.append(buf, n);
  // The output has been read to its end by now; closing the pipe earlier could cut the game off
  // while it is still writing. pclose also waits for the process.
  const int status = pclose(p);
  fs::remove(in);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the game with `args` under a time limit, its standard error into *err; the exit code.
int RunGameForError(const std::string& args, std::string* err) {
  std::string errFile = (fs::temp_directory_path() / "st-run-err-XXXXXX").string();
  const int fd = mkstemp(errFile.data());
  if (fd < 0) return -1;
  close(fd);
  // A game that hangs is killed after 60 seconds and gives a result other than 0, instead of
  // holding up the test run.
  const std::string cmd = "timeout -s KILL 60 " + std::string(ST_GAME_BINARY) + " " + args +
                          " </dev/null >/dev/null 2>" + errFile;
  const int status = std::system(cmd.c_str());
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  *err = text.str();
  fs::remove(errFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class HeadlessRun : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running; with an empty `dir` its paths would
  // start at the root of the file system.
  void SetUp() override { ASSERT_FALSE(dir.empty()) << "no temporary folder"; }
  testing_support::TempDir folder{"st-run"};
  // Initialised from `folder`, so it has to be declared after it.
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
    // Closed at the end of the block, so the second run finds the changed money in a file nobody
    // else has open.
    auto prefs = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->HasKey("money"));
    EXPECT_TRUE(prefs->HasKey("energy"));
    EXPECT_EQ(prefs->GetInt("FakeLevelId"), 1);
    prefs->SetFloat("money", 77.f);
  }
  testing_support::WriteRawSave(saves, game::JsonFileNames::productList, "{\"id\":1}\n");
  ASSERT_EQ(RunGame("--headless --data-dir " + dir + " --seconds 5"), 0);
  // The second run must keep 77 and the 9 bytes of the save file, not put back a new player's
  // money and empty files.
  auto prefs = eng::PrefStore::Open(dir + "/prefs.db");
  EXPECT_FLOAT_EQ(prefs->GetFloat("money"), 77.f);
  EXPECT_EQ(fs::file_size(saves + "productList.json"), 9u);
}

TEST_F(HeadlessRun, DamagedPreferenceFileIsKeptAsideAndTheGameStarts) {
  fs::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the bytes are on file before the
  // game starts.
  std::ofstream(dir + "/prefs.db") << "this is not a database at all, just some bytes";
  ASSERT_EQ(RunGame("--headless --data-dir " + dir + " --seconds 4"), 0);
  EXPECT_TRUE(fs::exists(dir + "/prefs.db.damaged"));
  auto prefs = eng::PrefStore::Open(dir + "/prefs.db");
  ASSERT_TRUE(prefs);
  EXPECT_TRUE(prefs->HasKey("money"));
}

TEST_F(HeadlessRun, ASecondCopyOnTheSameFolderRefusesToStartUntilTheFirstEnds) {
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // On success execl does not return. _exit is reached only if the binary cannot be started, and
    // ends the child without running the test program's own exit handlers.
    execl(ST_GAME_BINARY, ST_GAME_BINARY, "--headless", "--data-dir", dir.c_str(), "--seconds",
          "300", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The save files are made in the first frame, after the folder is locked.
  const std::string saves = dir + "/Resources/Saves/";
  // Waits up to 30 seconds, 3000 times 10 ms, for the sign that the first copy holds the folder.
  // Starting the second copy sooner could let it win the lock.
  for (int i = 0; i < 3000 && !fs::exists(saves + "boxList.json"); ++i) usleep(10000);
  ASSERT_TRUE(fs::exists(saves + "boxList.json"));

  std::string err;
  EXPECT_NE(RunGameForError("--headless --data-dir " + dir + " --seconds 1", &err), 0);
  EXPECT_NE(err.find("'" + dir + "' is in use by another copy of the game"), std::string::npos)
      << err;
  EXPECT_EQ(fs::file_size(saves + "boxList.json"), 0u);

  // Killed, it holds nothing: the system has dropped the lock.
  kill(first, SIGKILL);
  int status = 0;
  // kill only sends the signal. Waiting for the process to end makes sure the lock is gone before
  // the next start.
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_EQ(RunGameForError("--headless --data-dir " + dir + " --seconds 1", &err), 0) << err;
  // The lock file stays behind after a finished run, so its presence alone does not mean that the
  // folder is in use.
  EXPECT_TRUE(fs::exists(dir + "/sole-trader.lock"));
}

TEST_F(HeadlessRun, WhatAKilledWriteLeftIsRemovedAtStart) {
  const std::string saves = dir + "/Resources/Saves/";
  fs::create_directories(saves);
  // Each name is that of a save file, or of its damaged copy, with ".tmp" at the end and in two
  // cases six characters before it.
  const std::vector<std::string> gone = {"productList.json.Ab12Cd.tmp", "productList.json.tmp",
                                         "boxList.json.damaged.2.xyzXYZ.tmp"};
  // Near misses: a name that is no save file's, a middle part of four characters instead of six,
  // and a damaged copy without ".tmp".
  const std::vector<std::string> kept = {"notes.tmp", "productList.json.keep.tmp",
                                         "productList.json.damaged"};
  for (const auto& f : gone) std::ofstream(saves + f) << "half";
  for (const auto& f : kept) std::ofstream(saves + f) << "mine";
  // Has the name of a file that is removed, but sits one folder up, where the cleaning must not
  // reach.
  std::ofstream(dir + "/productList.json.Ab12Cd.tmp") << "not in the save folder";
  std::string err;
  ASSERT_EQ(RunGameForError("--headless --data-dir " + dir + " --seconds 1", &err), 0) << err;
  for (const auto& f : gone) EXPECT_FALSE(fs::exists(saves + f)) << f;
  for (const auto& f : kept) EXPECT_TRUE(fs::exists(saves + f)) << f;
  EXPECT_TRUE(fs::exists(dir + "/productList.json.Ab12Cd.tmp"));
}

TEST_F(HeadlessRun, APipeInASaveFilesPlaceDoesNotHoldStartUp) {
  const std::string saves = dir + "/Resources/Saves/";
  fs::create_directories(saves);
  // Opening a pipe for reading normally waits for a writer, and reading /dev/zero never reaches an
  // end, so either could stall a plain read of the save file.
  ASSERT_EQ(mkfifo((saves + "productList.json").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (saves + "dataController.json").c_str()), 0);
  std::string err;
  ASSERT_EQ(RunGameForError("--headless --data-dir " + dir + " --seconds 5", &err), 0) << err;
  // symlink_status looks at the entry itself. Following the link would report on /dev/zero instead
  // of showing that the link was moved aside.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(saves + "productList.json.damaged")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(saves + "dataController.json.damaged")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saves + "productList.json")));
  EXPECT_NE(err.find("productList.json"), std::string::npos) << err;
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
  // Four lines in, four replies out: the broken second line gets its own, so replies[2] still
  // belongs to "state".
  ASSERT_EQ(replies.size(), 4u) << out;
  EXPECT_NE(replies[1].find("\"ok\":false"), std::string::npos);
  EXPECT_NE(replies[2].find("\"scene\":1"), std::string::npos);
}

TEST_F(HeadlessRun, CommandLineErrorsAreExplained) {
  // Code 2 stands for a bad command line: here a missing value, a value that is no number and an
  // unknown option.
  EXPECT_EQ(RunGame("--seconds"), 2);
  EXPECT_EQ(RunGame("--seconds soon --headless"), 2);
  EXPECT_EQ(RunGame("--frobnicate"), 2);
  std::string out;
  EXPECT_EQ(RunGame("--help", &out), 0);
  EXPECT_NE(out.find("--automation"), std::string::npos);
}

}  // namespace
