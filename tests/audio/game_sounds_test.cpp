/*
 * Checks the generated effects and music by measuring their samples: length, peak, RMS, resting
 * ends, and the size of the jump when a track loops. One world, held in a static pointer, is
 * filled before the first test runs, and the tests look clips up in its registry by sound name.
 * The last test generates two sounds again and compares them with the stored clips, which pins
 * down that generation is repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "content/audio/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace {

// Every sound is made once for the whole suite: the music takes a while in a debug build.
class GameSoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    world_ = new eng::World;
    content::RegisterGameSounds(*world_);
  }
  static void TearDownTestSuite() {
    delete world_;
    world_ = nullptr;
  }
  static const eng::AudioClip* Get(std::string_view name) {
    // The registry keeps ownership, so the pointer is good only until TearDownTestSuite deletes
    // the world.
    return world_->registry.Asset<eng::AudioClip>(content::GameSoundPath(name));
  }
  static eng::World* world_;
};
eng::World* GameSoundsTest::world_ = nullptr;

// The step between neighbouring samples that `fraction` of all steps stay under.
float StepPercentile(const eng::AudioClip& c, int ch, double fraction) {
  std::vector<float> d;
  d.reserve(c.frames());
  for (std::size_t i = 1; i < c.frames(); ++i)
    d.push_back(std::fabs(c.Sample(i, ch) - c.Sample(i - 1, ch)));
  // Partial sorting is enough, since one rank is wanted. With 1001 frames there are 1000 steps,
  // and a fraction of 0.99 picks index 990. The clip needs at least two frames and the fraction
  // must stay below 1, or the index falls outside the vector.
  std::nth_element(d.begin(), d.begin() + static_cast<long>(d.size() * fraction), d.end());
  return d[static_cast<std::size_t>(d.size() * fraction)];
}

TEST_F(GameSoundsTest, EffectsAreShortAudibleUnclippedAndDistinct) {
  std::set<std::pair<std::size_t, int>> shapes;
  for (std::string_view name : content::kEffectSounds) {
    SCOPED_TRACE(std::string(name));
    const eng::AudioClip* c = Get(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), name);
    EXPECT_EQ(c->sampleRate(), eng::AudioClip::kSampleRate);
    EXPECT_GE(c->length(), 0.02);
    EXPECT_LE(c->length(), 1.5);
    EXPECT_LE(c->Peak(), 1.f);
    EXPECT_GE(c->Peak(), 0.3f);
    EXPECT_GE(c->Rms(), 0.03f);
    // Starts and ends at rest, so playing it never clicks.
    EXPECT_LT(std::fabs(c->Sample(0, 0)), 0.02f);
    EXPECT_LT(std::fabs(c->Sample(c->frames() - 1, 0)), 0.02f);
    // Length and RMS together serve as a fingerprint: an RMS of 0.1234 becomes 1234. The insert
    // fails when an earlier effect had the same pair.
    EXPECT_TRUE(shapes.insert({c->frames(), static_cast<int>(c->Rms() * 1e4f)}).second)
        << "the same sound as another effect";
  }
}

TEST_F(GameSoundsTest, MusicTracksAreLongStereoAndLoopWithoutASeam) {
  const auto music = world_->registry.AssetsIn<eng::AudioClip>(std::string(content::kMusicFolder));
  ASSERT_EQ(music.size(), content::kMusicTracks.size());
  for (std::string_view name : content::kMusicTracks) {
    SCOPED_TRACE(std::string(name));
    const eng::AudioClip* c = Get(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->channels(), 2);
    EXPECT_GE(c->length(), 30.0);
    EXPECT_LE(c->length(), 60.0);
    EXPECT_LE(c->Peak(), 1.f);
    EXPECT_GE(c->Peak(), 0.3f);
    EXPECT_GE(c->Rms(), 0.03f);
    // Quiet stretches would be heard as gaps: every second has music in it.
    for (std::size_t start = 0; start + 44100 <= c->frames(); start += 44100) {
      double sum = 0;
      for (std::size_t i = start; i < start + 44100; ++i) sum += c->Sample(i, 0) * c->Sample(i, 0);
      EXPECT_GT(std::sqrt(sum / 44100), 0.01) << "second " << start / 44100;
    }
    // From the last sample back to the first is an ordinary step, not a jump.
    for (int ch = 0; ch < 2; ++ch) {
      const float seam = std::fabs(c->Sample(0, ch) - c->Sample(c->frames() - 1, ch));
      EXPECT_LE(seam, StepPercentile(*c, ch, 0.99)) << "channel " << ch;
    }
  }
  EXPECT_NE(Get("Music/track1")->frames(), Get("Music/track2")->frames());
}

TEST_F(GameSoundsTest, SameNameGivesTheSameSamples) {
  for (std::string_view name : {std::string_view("coin"), std::string_view("Music/track3")}) {
    auto again = content::MakeGameSound(name);
    const eng::AudioClip* first = Get(name);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->frames(), first->frames());
    // Equality is exact, with no tolerance, on every 97th frame of the first channel.
    for (std::size_t i = 0; i < first->frames(); i += 97)
      ASSERT_EQ(again->Sample(i, 0), first->Sample(i, 0)) << name << " at " << i;
  }
  EXPECT_EQ(content::MakeGameSound("nope"), nullptr);
  EXPECT_EQ(content::MakeGameSound("Music/track4"), nullptr);
}

}  // namespace
