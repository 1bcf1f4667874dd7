// The game binary in a real window (needs an X server; scripts/test starts one): the loading
// bar shows first, then the game scene's HUD.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // Mean colour of a box around (x, y), in 0..255.
  std::array<float, 3> At(int x, int y, int r = 3) const {
    std::array<float, 3> sum{};
    int n = 0;
    for (int j = y - r; j <= y + r; ++j)
      for (int i = x - r; i <= x + r; ++i) {
        if (i < 0 || j < 0 || i >= w || j >= h) continue;
        const unsigned char* p = &px[(static_cast<std::size_t>(j) * w + i) * 4];
        for (int c = 0; c < 3; ++c) sum[c] += p[c];
        ++n;
      }
    for (auto& s : sum) s /= static_cast<float>(n);
    return sum;
  }
};

bool Near(std::array<float, 3> c, unsigned hex, float tol = 28) {
  const float want[3] = {float((hex >> 16) & 255), float((hex >> 8) & 255), float(hex & 255)};
  for (int i = 0; i < 3; ++i)
    if (std::abs(c[i] - want[i]) > tol) return false;
  return true;
}

float Luma(std::array<float, 3> c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (scripts/test starts one)";
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
  }
  Shot Take(double seconds, const std::string& options = "") {
    const std::string png = dir + "/shot.png";
    fs::remove(png);
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + ST_GAME_BINARY +
                            " --data-dir " + dir + " --seconds " + std::to_string(seconds) +
                            " --screenshot " + png + " " + options + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    Shot s;
    int comp = 0;
    unsigned char* data = stbi_load(png.c_str(), &s.w, &s.h, &comp, 4);
    EXPECT_NE(data, nullptr) << "no screenshot at " << png;
    if (data) {
      s.px.assign(data, data + static_cast<std::size_t>(s.w) * s.h * 4);
      stbi_image_free(data);
    }
    return s;
  }
  testing_support::TempDir folder{"st-win"};
  std::string dir = folder.path();
};

TEST_F(GameWindow, LoadingBarThenHud) {
  const Shot loading = Take(1.5);
  ASSERT_EQ(loading.w, 1280);
  ASSERT_EQ(loading.h, 720);
  // Half-way: the bar's left part is filled (orange), its right part still the dark track.
  EXPECT_TRUE(Near(loading.At(450, 525), 0xF4A259)) << loading.At(450, 525)[0];
  EXPECT_TRUE(Near(loading.At(850, 525), 0x2E4257));
  EXPECT_TRUE(Near(loading.At(640, 650), 0x1F2D3D));  // background

  const Shot game = Take(4.5);
  ASSERT_EQ(game.w, 1280);
  // The money pill at the top left, dark on the lit shop below it (the pill's colour is also
  // the window's clear colour: with no shop drawn behind, the two would be alike).
  const std::array<float, 3> pill = game.At(200, 46, 2), below = game.At(200, 200, 2);
  EXPECT_TRUE(Near(pill, 0x1F2D3D, 40)) << pill[0];
  EXPECT_GT(Luma(below) - Luma(pill), 50.f) << "pill " << Luma(pill) << ", below " << Luma(below);
  // Its text is drawn: bright pixels inside the pill.
  int bright = 0;
  for (int x = 80; x < 180; ++x)
    for (int y = 35; y < 58; ++y)
      if (game.px[(static_cast<std::size_t>(y) * game.w + x) * 4] > 200) ++bright;
  EXPECT_GT(bright, 50);
}

// The first view from the player's eyes: the wooden floor below, and through the front
// windows the day sky above the houses across the park.
TEST_F(GameWindow, PlayerSeesFloorAndSky) {
  const Shot shot = Take(4.0);
  ASSERT_EQ(shot.w, 1280);
  auto count = [&](int x0, int y0, int x1, int y1, auto&& is) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = &shot.px[(static_cast<std::size_t>(y) * shot.w + x) * 4];
        if (is(p[0], p[1], p[2])) ++n;
      }
    return n;
  };
  // Warm light wood: red over green over blue, nothing like the walls or the dark HUD.
  auto wood = [](int r, int g, int b) { return r > 170 && r - g > 15 && g - b > 25; };
  // Daylight blue: blue clearly above red, bright.
  auto sky = [](int r, int g, int b) { return b > 170 && b - r > 25 && g > 150; };
  const int floorPx = count(400, 600, 1000, 720, wood);
  const int skyPx = count(130, 240, 500, 300, sky);
  EXPECT_GT(floorPx, 600 * 120 / 2) << "floor pixels " << floorPx;
  EXPECT_GT(skyPx, 370 * 60 / 10) << "sky pixels " << skyPx;
  // Not sky in the floor's place or floor in the sky's.
  EXPECT_EQ(count(400, 600, 1000, 720, sky), 0);
  EXPECT_LT(count(130, 240, 500, 300, wood), 370 * 60 / 10);
}

// The frame-time readout: a dark plate with light text in the bottom-left corner, below the
// walking stick; without it the floor shows there.
TEST_F(GameWindow, FrameTimeReadoutInTheCorner) {
  struct Corner {
    float luma = 0;  // mean
    int light = 0;
  };
  auto corner = [](const Shot& s) {
    Corner c;
    int n = 0;
    for (int y = 696; y < 714; ++y)
      for (int x = 8; x < 110; ++x, ++n) {
        const float l = Luma(s.At(x, y, 0));
        c.luma += l;
        c.light += l > 200.f;
      }
    c.luma /= static_cast<float>(n);
    return c;
  };
  const Shot shown = Take(4.0, "--show-fps");
  ASSERT_EQ(shown.w, 1280);
  const Corner with = corner(shown);
  const Corner without = corner(Take(4.0));
  EXPECT_LT(with.luma, without.luma * 0.6f) << with.luma << " against " << without.luma;
  EXPECT_GT(with.light, 40);  // the text, on the plate that hides the bright floor
}

}  // namespace
