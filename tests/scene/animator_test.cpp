// The animation controller: clip events fire once as the clip passes them, whatever the frame
// length; a held clip stays until the next trigger; a paused game fires nothing.
#include "engine/scene/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {

// One object with an animator lives in a real world, and each test triggers clips, runs frames and
// compares the event names collected in heard, in order.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anim = world.CreateObject("Person")->AddComponent<eng::Animator>();
    anim->clips = {{"TakeProduct", 1.6f, false, {{0.f, "Start"}, {0.64f, "Take"}}},
                   {"GiveMoney", 0.8f, true, {}}};
    anim->onEvent.Add(eng::DelegateKey::Owner(this),
                      [this](const std::string& e) { heard.push_back(e); });
    world.Frame(1.f / 60.f);
  }
  // Adds up frame lengths until the time is reached; the small slack stops rounding in the float
  // sum from adding one extra frame.
  void Play(float seconds, float dt) {
    for (float t = 0.f; t < seconds - 1e-5f; t += dt) world.Frame(dt);
  }

  eng::World world;
  eng::Animator* anim = nullptr;
  std::vector<std::string> heard;
};

// The 2.5 seconds outlast the 1.6 second clip at every frame length, so each pass also sees the
// clip end. Steps of 0.3 go from 0.6 to 0.9, straight over the event at 0.64, which must still
// fire once.
TEST_F(AnimatorTest, EventsFireOnceAtTheirMomentForAnyFrameLength) {
  for (float dt : {1.f / 60.f, 1.f / 20.f, 0.3f}) {
    SCOPED_TRACE(dt);
    heard.clear();
    anim->SetTrigger("TakeProduct");
    float tookAt = -1.f;
    for (float t = 0.f; t < 2.5f; t += dt) {
      const std::size_t before = heard.size();
      world.Frame(dt);
      if (heard.size() > before && heard.back() == "Take") tookAt = anim->stateTime();
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"Start", "Take"}));
    EXPECT_TRUE(tookAt < 0.f || tookAt >= 0.64f) << "not before its moment";
    EXPECT_EQ(anim->state(), anim->defaultState) << "a clip that is not held ends";
  }
}

TEST_F(AnimatorTest, RetriggeringRestartsTheClipAndItsEvents) {
  anim->SetTrigger("TakeProduct");
  Play(0.5f, 1.f / 60.f);
  anim->SetTrigger("TakeProduct");
  Play(2.f, 1.f / 60.f);
  EXPECT_EQ(heard, (std::vector<std::string>{"Start", "Start", "Take"}));
}

TEST_F(AnimatorTest, AHeldClipStaysUntilTheNextTrigger) {
  anim->SetTrigger("GiveMoney");
  Play(5.f, 1.f / 30.f);
  EXPECT_EQ(anim->state(), "GiveMoney");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f);
  anim->SetTrigger("Idle");  // no clip of that name: back to walking and standing
  EXPECT_EQ(anim->state(), anim->defaultState);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.f);
}

// One frame runs before the pause to let "Start" out; the 3 seconds of paused frames would
// otherwise carry the clip past "Take" and its end.
TEST_F(AnimatorTest, PausedTimeFiresNothing) {
  anim->SetTrigger("TakeProduct");
  world.Frame(1.f / 60.f);  // "Start"
  world.time.timeScale = 0.f;
  Play(3.f, 1.f / 60.f);
  EXPECT_EQ(heard, (std::vector<std::string>{"Start"}));
  EXPECT_EQ(anim->state(), "TakeProduct");
}

TEST_F(AnimatorTest, ACopyKeepsClipsAndParametersButNotListeners) {
  anim->SetFloat("Speed", 1.2f);
  eng::Animator copy(*anim);
  EXPECT_FLOAT_EQ(copy.GetFloat("Speed"), 1.2f);
  EXPECT_FLOAT_EQ(copy.GetFloat("Unknown"), 0.f);
  EXPECT_EQ(copy.clips.size(), 2u);
  EXPECT_EQ(copy.onEvent.size(), 0u);
}

}  // namespace
