/*
 * Checks the sky component as a per-world service and the generated textures as plain pixel data.
 * The sky test runs in steps that build on each other: the day ambient is kept for comparison, the
 * sky is swapped, and the light may change only at the recompute. The texture test puts each maker
 * through the same checks for size, repeatability, contrast and tiling.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/Light.h"
#include "engine/scene/SkySettings.h"
#include "engine/scene/Textures.h"

namespace {

namespace tx = eng::Textures;
using eng::Vec4;

TEST(SkySettings, IsTheWorldServiceWhileEnabledAndAmbientFollowsOnRecompute) {
  eng::World world;
  auto* sky = world.CreateObject("Sky")->AddComponent<eng::SkySettings>();
  EXPECT_EQ(eng::SkySettings::Of(world), sky);
  const eng::Vec3 dayAmbient = sky->ambientSky;
  // The ambient is already filled in although the test has not asked for a recompute yet.
  EXPECT_GT(dayAmbient.b, 0.2f);

  sky->sky = eng::SkyMaterial::Night();
  EXPECT_EQ(sky->ambientSky, dayAmbient);  // only a recompute changes the light
  sky->RecomputeAmbient();
  EXPECT_LT(glm::length(sky->ambientSky), glm::length(dayAmbient) * 0.3f);

  // Without a named sun the first directional light is the sun.
  auto* sunObj = world.CreateObject("Sun");
  sunObj->SetLocalRotation(eng::EulerDeg(-90, 0));  // looking straight down
  auto* sun = sunObj->AddComponent<eng::Light>();
  sun->type = eng::LightType::Directional;
  EXPECT_EQ(sky->sunLight(), sun);
  // The direction is the way the light travels, so a sun overhead gives -1 and not +1.
  EXPECT_NEAR(sky->sunDirection().y, -1.f, 1e-5f);

  sky->SetEnabled(false);
  // Disabling is enough to withdraw the service; the component itself still exists.
  EXPECT_EQ(eng::SkySettings::Of(world), nullptr);
}

TEST(Textures, AreDeterministicSizedAndTileWithoutSeams) {
  const Vec4 a{0.8f, 0.7f, 0.5f, 1}, b{0.3f, 0.2f, 0.1f, 1};
  const std::vector<std::pair<std::string, std::function<eng::Picture()>>> makers = {
      {"stripes", [&] { return tx::Stripes(64, a, b, 4); }},
      {"checks", [&] { return tx::Checks(64, a, b, 8); }},
      {"noise", [&] { return tx::Noise(64, a, 0.2f, 4, 3); }},
      {"wood", [&] { return tx::Wood(64, a, b, 4, 3); }},
      {"cardboard", [&] { return tx::Cardboard(64); }},
      {"tiles", [&] { return tx::Tiles(64, a, b, 4, 2); }},
      {"fabric", [&] { return tx::Fabric(64, a, 16); }},
  };
  for (const auto& [name, make] : makers) {
    const eng::Picture p = make();
    ASSERT_EQ(p.width, 64) << name;
    ASSERT_EQ(p.rgba.size(), 64u * 64 * 4) << name;
    // A second call must give the same bytes, so a maker may not draw on any state that changes
    // between calls.
    EXPECT_EQ(p.rgba, make().rgba) << name;
    // Starts inverted so that the first pixel sets both ends. Only the red channel is measured.
    int lo = 255, hi = 0;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
      lo = std::min<int>(lo, p.rgba[i]);
      hi = std::max<int>(hi, p.rgba[i]);
      EXPECT_EQ(p.rgba[i + 3], 255) << name;
    }
    EXPECT_GT(hi - lo, 8) << name << " is flat";
    // The step across the wrap (last column to first) is no bigger than steps inside.
    auto stepAt = [&](int x0, int x1) {
      // Sums the green differences over a whole pair of columns, so one odd pixel does not decide
      // the result.
      long sum = 0;
      for (int y = 0; y < 64; ++y) sum += std::abs(p.at(x0, y)[1] - p.at(x1, y)[1]);
      return sum;
    };
    long worst = 0;
    for (int x = 0; x + 1 < 64; ++x) worst = std::max(worst, stepAt(x, x + 1));
    // Compared with the worst inner step and not with zero, because patterns such as checks have
    // hard edges of their own and one may fall on the wrap.
    EXPECT_LE(stepAt(63, 0), worst) << name;
  }
  // Only the last argument differs, and that alone has to change the picture.
  EXPECT_NE(tx::Noise(32, a, 0.2f, 4, 1).rgba, tx::Noise(32, a, 0.2f, 4, 2).rgba);
}

}  // namespace
