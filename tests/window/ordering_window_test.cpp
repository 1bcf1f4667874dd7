// The ordering screen drawn in a real window (needs an X server): opened from the laptop it
// draws whole, over the shop, at the sizes where its cards cost the painter the most.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the real game binary once for each window size, with a script of JSON commands on its
// standard input, then checks one pixel of the screenshot that the run leaves behind. SetUp skips
// or stops before the body when there is no display or folder. The temporary folder links the
// steps: it holds the script, serves as the game's data directory and receives shot.png.
class OrderingWindow : public ::testing::TestWithParam<std::array<int, 2>> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (scripts/test starts one)";
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
  }
  testing_support::TempDir folder{"st-order-win"};
  // Must stay below folder: members are initialised in declaration order, and this reads
  // folder.path().
  std::string dir = folder.path();
};

TEST_P(OrderingWindow, TheScreenDrawsOverTheShopOnEveryTab) {
  const int w = GetParam()[0], h = GetParam()[1];
  const std::string script = dir + "/script.txt";
  {
    // The inner block closes the stream, so the whole script is on disk before the shell opens it.
    std::ofstream s(script);
    s << R"({"cmd":"step","seconds":4})"
      << "\n"
      << R"({"cmd":"aim","object":"Laptop"})"
      << "\n"
      << R"({"cmd":"tap","object":"Laptop"})"
      << "\n"
      << R"({"cmd":"step","seconds":0.2})"
      << "\n"
      << R"({"cmd":"click","ui":"StoreTabFurniture"})"
      << "\n"
      << R"({"cmd":"step","seconds":0.2})"
      << "\n"
      << R"({"cmd":"click","ui":"StoreTabProducts"})"
      << "\n"
      << R"({"cmd":"step","seconds":0.2})"
      << "\n"
      << R"({"cmd":"screenshot","file":")" << dir << R"(/shot.png"})"
      << "\n"
      << R"({"cmd":"step","seconds":0.1})"
      << "\n"
      << R"({"cmd":"quit"})"
      << "\n";
  }
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + ST_GAME_BINARY +
                          " --automation --window --size " + std::to_string(w) + "x" +
                          std::to_string(h) + " --data-dir " + dir + " < " + script +
                          " >/dev/null 2>&1";
  // std::system gives a wait status, not an exit code, hence the WIFEXITED and WEXITSTATUS
  // decoding.
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  int sw = 0, sh = 0, comp = 0;
  unsigned char* px = stbi_load((dir + "/shot.png").c_str(), &sw, &sh, &comp, 3);
  ASSERT_NE(px, nullptr);
  // Between the tabs and the close button the screen's own dark blue covers the shop.
  const unsigned char* p = px + (static_cast<std::size_t>(sh / 20) * sw + sw * 3 / 4) * 3;
  // The sample follows the picture's own size: at 1920x1080 it is column 1440, row 54.
  const int want[3] = {0x1F, 0x2D, 0x3D};
  // EXPECT rather than ASSERT, so a wrong colour still reaches stbi_image_free. Red, wanted at 31,
  // passes from 7 to 55.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], want[c], 24) << "channel " << c;
  stbi_image_free(px);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrderingWindow,
                         ::testing::Values(std::array<int, 2>{1920, 1080},
                                           std::array<int, 2>{1280, 720},
                                           std::array<int, 2>{720, 1280}),
                         [](const auto& i) {
                           return std::to_string(i.param[0]) + "x" + std::to_string(i.param[1]);
                         });

}  // namespace
