/*
 * Pins down how a mixer turns its decibel parameters into one linear gain, and how parameters are
 * read, written, refused and added by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"

namespace {

TEST(AudioMixer, GainIsTheSumOfItsParametersInDecibels) {
  struct Case {
    float myvolume, volume, gain;
  };
  // The decibels are added first and then converted: -10 and -10 make -20, and 10^(-20/20) is 0.1.
  // A sum of -80 or less counts as silence, while -79 still gives 1.122e-4.
  const Case cases[] = {
      {0, 0, 1.f},   {-6.0206f, 0, 0.5f}, {0, -20, 0.1f}, {-10, -10, 0.1f},    {-80, 0, 0.f},
      {0, -80, 0.f}, {-40, -40, 0.f},     {-100, 0, 0.f}, {-79, 0, 1.122e-4f}, {6.0206f, 0, 2.f},
  };
  for (const Case& c : cases) {
    eng::AudioMixer m("Music");
    ASSERT_TRUE(m.SetFloat("myvolume", c.myvolume));
    ASSERT_TRUE(m.SetFloat("volume", c.volume));
    // The tolerance grows with gains above 1. At -79 dB a gain of 0 would miss by slightly more
    // than it allows.
    EXPECT_NEAR(m.gain(), c.gain, 1e-4f * std::max(1.f, c.gain))
        << "myvolume " << c.myvolume << " volume " << c.volume;
  }
}

TEST(AudioMixer, ParametersStartAtZeroAndUnknownOnesAreRefused) {
  eng::AudioMixer m("Effects");
  float v = 123.f;
  EXPECT_TRUE(m.GetFloat("myvolume", v));
  EXPECT_EQ(v, 0.f);
  EXPECT_TRUE(m.GetFloat("volume", v));
  EXPECT_EQ(v, 0.f);
  EXPECT_FLOAT_EQ(m.gain(), 1.f);

  EXPECT_TRUE(m.SetFloat("myvolume", -80.f));
  EXPECT_TRUE(m.GetFloat("myvolume", v));
  EXPECT_EQ(v, -80.f);

  v = 5.f;
  EXPECT_FALSE(m.SetFloat("Volume", -10.f));  // names are exact
  EXPECT_FALSE(m.GetFloat("pitch", v));
  EXPECT_EQ(v, 5.f);  // left alone
  EXPECT_FALSE(m.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(m.GetFloat("volume", v));
  EXPECT_EQ(v, 0.f);

  m.Expose("pitch", 3.f);
  m.Expose("volume", 99.f);  // already there: keeps its value
  EXPECT_TRUE(m.GetFloat("pitch", v));
  EXPECT_EQ(v, 3.f);
  EXPECT_TRUE(m.GetFloat("volume", v));
  EXPECT_EQ(v, 0.f);
}

}  // namespace
