/*
 * Renders short notes and measures them, rather than comparing them with stored samples: crossings
 * give the pitch, RMS the wave shape or filter gain, and peaks the level. The helper voice has an
 * almost rectangular envelope, so the numbers reflect the part being tested. Further tests feed
 * tiny hand-made buffers to the level, loop, echo and clip conversion steps, where the expected
 * samples can be worked out by hand.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "engine/audio/AudioClip.h"

namespace {

using namespace eng::synth;

// Upward zero crossings: the frequency of a periodic wave over a second.
int RisingCrossings(std::span<const float> b) {
  int n = 0;
  // Zero counts as not negative, so a wave that begins at exactly 0 does not have its first rise
  // counted. That can cost one crossing, which the callers' tolerances allow for.
  for (std::size_t i = 1; i < b.size(); ++i)
    if (b[i - 1] < 0.f && b[i] >= 0.f) ++n;
  return n;
}

Voice Steady(Wave w, float hz, float seconds) {
  Voice v;
  v.wave = w;
  v.hz = hz;
  v.gate = seconds;
  // Attack and release take 1 ms each and the sustain level is 1, so the note is at full level for
  // nearly its whole length. The release comes after the gate, which makes the rendered buffer
  // slightly longer than the seconds asked for.
  v.env = {0.001f, 0.f, 1.f, 0.001f};
  return v;
}

TEST(Synth, MidiNotesFollowEqualTemperament) {
  EXPECT_FLOAT_EQ(MidiToHz(69), 440.f);
  EXPECT_FLOAT_EQ(MidiToHz(81), 880.f);
  EXPECT_FLOAT_EQ(MidiToHz(57), 220.f);
  EXPECT_NEAR(MidiToHz(60), 261.626f, 1e-3f);
  EXPECT_EQ(Chord(60, chord::kMaj7), (std::vector<int>{60, 64, 67, 71}));
  // An inversion lifts the lowest note by an octave: 60, 63, 67 becomes 63, 67, 72. With two
  // inversions of a ninth chord, 57 and 60 move to 69 and 72, and the result comes back sorted,
  // with 71 between them.
  EXPECT_EQ(Chord(60, chord::kMinor, 1), (std::vector<int>{63, 67, 72}));
  EXPECT_EQ(Chord(57, chord::kMin9, 2), (std::vector<int>{64, 67, 69, 71, 72}));
}

TEST(Synth, OscillatorsHaveTheirPitchLevelAndShape) {
  struct Case {
    Wave wave;
    float rms;  // of a full-scale wave: the shape
  };
  // Full-scale RMS values: 1/√2 for a sine, 1 for a square, 1/√3 for a saw or a triangle.
  const Case cases[] = {
      {Wave::Sine, 0.7071f}, {Wave::Square, 1.f}, {Wave::Saw, 0.5774f}, {Wave::Triangle, 0.5774f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.wave));
    const Buffer b = Render(Steady(c.wave, 441.f, 1.f));
    EXPECT_NEAR(RisingCrossings(b), 441, 2);
    EXPECT_NEAR(Rms(b), c.rms, 0.02f);
    EXPECT_LT(Peak(b), 1.15f);  // band-limited edges may overshoot a little, never blow up
    EXPECT_GT(Peak(b), 0.95f);
  }
}

TEST(Synth, NoiseIsDeterministicPerSeed) {
  Voice v = Steady(Wave::Noise, 0.f, 0.5f);
  const Buffer a = Render(v), again = Render(v);
  v.seed = 2;
  const Buffer other = Render(v);
  EXPECT_EQ(a, again);
  EXPECT_NE(a, other);
  const double mean = std::accumulate(a.begin(), a.end(), 0.0) / a.size();
  EXPECT_NEAR(mean, 0.0, 0.01);
  EXPECT_NEAR(Rms(a), 0.577f, 0.02f);  // uniform in [-1, 1]
}

TEST(Synth, PitchSweepsEndWhereAsked) {
  Voice v = Steady(Wave::Sine, 200.f, 1.f);
  v.hzEnd = 800.f;
  v.sweep = 0.5f;  // then holds 800 Hz
  const Buffer b = Render(v);
  const std::span<const float> s(b);
  // The count fits a sweep by equal ratios: after a fifth of the sweep the pitch is 200 * 4^0.2,
  // about 264 Hz, and the mean up to there is about 230 Hz, or 23 cycles in 0.1 s.
  EXPECT_NEAR(RisingCrossings(s.subspan(0, Frames(0.1))), 23, 3);  // about 230 Hz on average
  EXPECT_NEAR(RisingCrossings(s.subspan(Frames(0.5), Frames(0.5))), 400, 3);
}

TEST(Synth, EnvelopeShapesTheNote) {
  // Attack, decay, sustain level and release. At takes the time and the gate length, so with a
  // gate of 1 s the release runs from 1.0 to 1.3.
  const Adsr env{0.1f, 0.2f, 0.5f, 0.3f};
  EXPECT_EQ(env.At(0.f, 1.f), 0.f);
  EXPECT_NEAR(env.At(0.05f, 1.f), 0.5f, 1e-5f);
  EXPECT_NEAR(env.At(0.1f, 1.f), 1.f, 1e-5f);
  EXPECT_NEAR(env.At(0.9f, 1.f), 0.5f, 1e-3f);  // settled on the sustain level
  EXPECT_NEAR(env.At(1.f - 1e-4f, 1.f), env.At(1.f + 1e-4f, 1.f), 1e-3f);  // no step at release
  // Two thirds into the release a straight line from 0.5 would still be at 0.17, so the release
  // has to fall faster than linearly at first.
  EXPECT_LT(env.At(1.2f, 1.f), 0.1f);
  EXPECT_NEAR(env.At(1.3f, 1.f), 0.f, 1e-6f);
  EXPECT_EQ(env.At(1.31f, 1.f), 0.f);
  // The release starts from the level reached so far, here half way up the attack, and not from
  // the sustain level.
  EXPECT_NEAR(env.At(0.05f, 0.05f), 0.5f, 1e-5f);  // released before the attack ended

  // The rendered note follows the envelope: a fast sine's peak per 10 ms window.
  Voice v = Steady(Wave::Sine, 2205.f, 1.f);
  v.env = env;
  const Buffer b = Render(v);
  EXPECT_EQ(b.size(), Frames(1.3));
  for (double t = 0.005; t < 1.3; t += 0.05) {
    // Each 10 ms window is centred on t and holds about 22 cycles of the sine, so its peak is
    // close to the envelope at that moment.
    const auto w = std::span<const float>(b).subspan(Frames(t - 0.005), Frames(0.01));
    EXPECT_NEAR(Peak(w), env.At(static_cast<float>(t), 1.f), 0.06f) << "at " << t;
  }
}

TEST(Synth, FiltersPassAndStopWhereExpected) {
  struct Case {
    FilterKind kind;
    float cutoff, tone, minGain, maxGain;
  };
  const Case cases[] = {
      {FilterKind::LowPass, 500.f, 100.f, 0.95f, 1.05f},
      {FilterKind::LowPass, 500.f, 5000.f, 0.f, 0.02f},
      {FilterKind::HighPass, 2000.f, 10000.f, 0.95f, 1.05f},
      {FilterKind::HighPass, 2000.f, 200.f, 0.f, 0.02f},
      {FilterKind::BandPass, 1000.f, 1000.f, 0.9f, 1.1f},
      {FilterKind::BandPass, 1000.f, 100.f, 0.f, 0.2f},
      {FilterKind::BandPass, 1000.f, 10000.f, 0.f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.kind) << " at " << c.cutoff << " Hz, tone " << c.tone);
    Buffer b = Render(Steady(Wave::Sine, c.tone, 1.f));
    // Measuring from half a second onwards leaves out the filter's settling and the attack.
    // Dividing by the level before filtering gives the gain at that tone.
    const float before = Rms(std::span<const float>(b).subspan(Frames(0.5)));
    ApplyFilter(b, c.kind, c.cutoff);
    const float gain = Rms(std::span<const float>(b).subspan(Frames(0.5))) / before;
    EXPECT_GE(gain, c.minGain);
    EXPECT_LE(gain, c.maxGain);
  }
}

TEST(Synth, LevelsAndLoops) {
  Buffer b = {0.1f, -0.4f, 0.2f};
  // The largest magnitude is 0.4, on a negative sample, so the factor is 2 and 0.1 becomes 0.2.
  Normalize(b, 0.8f);
  EXPECT_FLOAT_EQ(Peak(b), 0.8f);
  EXPECT_FLOAT_EQ(b[0], 0.2f);
  Buffer silent(10, 0.f);
  Normalize(silent);
  EXPECT_EQ(Peak(silent), 0.f);  // no division by zero

  // What rings past the loop point lands on the start, going round as often as needed.
  Buffer ring = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  WrapTail(ring, 4);
  EXPECT_EQ(ring, (Buffer{1 + 5 + 9, 2 + 6 + 10, 3 + 7, 4 + 8}));

  Buffer fade(100, 1.f);
  // The fade covers the last 50 frames, so index 49 is the last one left untouched.
  FadeOut(fade, 50.0 / kRate);
  EXPECT_EQ(fade[49], 1.f);
  EXPECT_LT(fade[99], 0.03f);
}

TEST(Synth, EchoesBounceBetweenTheSidesAndFade) {
  Stereo s;
  AddEchoes(s, Buffer{1.f}, 0.0, 1.f, 0.f, 100.0 / kRate, 2, 0.5f);
  // A single sample, repeated twice at a spacing of 100 frames, lands on frames 0, 100 and 200, so
  // the buffer must have grown to at least 201.
  ASSERT_GE(s.frames(), 201u);
  EXPECT_NEAR(s.left[0], 1.f, 1e-6f);  // centred: full level on both sides
  EXPECT_NEAR(s.right[0], 1.f, 1e-6f);
  // The first echo leans one way, the second the other, each quieter.
  const float e1 = s.left[100] + s.right[100], e2 = s.left[200] + s.right[200];
  EXPECT_GT(e1, 0.f);
  EXPECT_LT(e2, e1);
  EXPECT_GT(e2, 0.f);
  // The product is negative only when the two echoes are louder on opposite sides, whichever side
  // comes first.
  EXPECT_LT((s.left[100] - s.right[100]) * (s.left[200] - s.right[200]), 0.f);
}

TEST(Synth, StereoClipsAreSixteenBitAndClamped) {
  Stereo s;
  s.Resize(3);
  s.left = {0.5f, -2.f, 0.f};
  s.right = {0.25f, 1.5f, -0.5f};
  // The gain of 2 is applied before clamping: 0.25 becomes 0.5, while -2 becomes -4 and is held at
  // -1. The tolerances below leave room for one 16-bit step, about 3e-5.
  auto clip = ToClip("s", s, 2.f);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->format(), eng::AudioClip::Format::Int16);
  EXPECT_NEAR(clip->Sample(0, 0), 1.f, 1e-4f);
  EXPECT_NEAR(clip->Sample(0, 1), 0.5f, 1e-4f);
  EXPECT_NEAR(clip->Sample(1, 0), -1.f, 1e-4f);
  EXPECT_NEAR(clip->Sample(2, 1), -1.f, 1e-4f);
  EXPECT_LE(clip->Peak(), 1.f);
}

}  // namespace
