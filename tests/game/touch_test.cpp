/*
 * Feeds made-up fingers to the input and records what TouchManager reports for them: begin, hold
 * and end, each with a position and a press time. Finger changes take effect when the world runs a
 * frame, so the tests alternate the two and then read the recorded calls. A short test at the end
 * covers DeltaPosition.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "game/input/DeltaPosition.h"
#include "game/input/TouchManager.h"
#include "support/GameFixture.h"

namespace {

using game::TouchManager;

struct Call {
  // 'b' for began, 'h' for hold, 'e' for end.
  char kind;
  eng::Vec3 pos;
  float pressTime;
};

class TouchTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    input = std::make_unique<eng::Input>(*world);
    tm = world->CreateObject("TouchManager")->AddComponent<TouchManager>();
    tm->onBeganHandler.Add([this](eng::Vec3 p, float t) { calls.push_back({'b', p, t}); });
    tm->onHoldHandler.Add([this](eng::Vec3 p, float t) { calls.push_back({'h', p, t}); });
    tm->onEndHandler.Add([this](eng::Vec3 p, float t) { calls.push_back({'e', p, t}); });
    world->Frame(kDt);  // Start
  }
  void TearDown() override {
    // The scene goes first, while the input that its objects use still exists.
    world->UnloadScene();
    input.reset();
    GameFixture::TearDown();
  }
  static constexpr float kDt = 1.f / 60;
  std::unique_ptr<eng::Input> input;
  TouchManager* tm = nullptr;
  std::vector<Call> calls;
};

TEST_F(TouchTest, NoFingerNoEvents) {
  world->Step(0.5);
  EXPECT_FALSE(tm->isTouch());
  EXPECT_FALSE(tm->canMove());
  EXPECT_TRUE(calls.empty());
}

TEST_F(TouchTest, TapAcrossTwoFramesHasZeroPressTime) {
  input->FingerDown(0, {100, 50});
  world->Frame(kDt);
  input->FingerUp(0, {100, 50});
  world->Frame(kDt);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, 'b');
  EXPECT_EQ(calls[0].pressTime, 0.f);
  EXPECT_EQ(calls[0].pos, eng::Vec3(100, 50, 0));
  EXPECT_EQ(calls[1].kind, 'e');
  // Press time grows in hold frames, and there was none between down and up.
  EXPECT_EQ(calls[1].pressTime, 0.f);
}

TEST_F(TouchTest, HoldSumsFrameTimesAndEndRepeatsTheLastHold) {
  input->FingerDown(0, {10, 10});
  world->Frame(kDt);
  for (int i = 0; i < 5; ++i) {
    input->FingerMove(0, {10.f + i, 10});
    world->Frame(kDt);
  }
  input->FingerUp(0, {20, 10});
  world->Frame(kDt);
  // One begin, five holds and one end.
  ASSERT_EQ(calls.size(), 7u);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(calls[i].kind, 'h');
    EXPECT_NEAR(calls[i].pressTime, i * kDt, 1e-6f);
  }
  EXPECT_EQ(calls[6].kind, 'e');
  // The frame of the lift adds no time of its own.
  EXPECT_EQ(calls[6].pressTime, calls[5].pressTime);
}

TEST_F(TouchTest, CanceledTouchRaisesNoEndAndKeepsPressTime) {
  input->FingerDown(0, {10, 10});
  world->Step(0.1);
  const float held = tm->pressTime();
  EXPECT_GT(held, 0.f);
  EXPECT_TRUE(tm->canMove());
  input->FingerCancel(0);
  world->Step(0.1);
  // The last call is still a hold, so the cancel raised no end.
  EXPECT_EQ(calls.back().kind, 'h');
  EXPECT_EQ(tm->pressTime(), held);
}

TEST_F(TouchTest, OnlyTheFirstFingerIsFollowed) {
  input->FingerDown(0, {10, 10});
  input->FingerDown(1, {900, 10});
  world->Frame(kDt);
  input->FingerUp(1, {900, 10});
  world->Frame(kDt);
  for (auto& c : calls) EXPECT_EQ(c.pos.x, 10.f);
  EXPECT_EQ(calls.back().kind, 'h');
}

TEST_F(TouchTest, RightSideUsesWholeHalfOfTheScreen) {
  // Half of 1081 in whole numbers is 540, and the right side begins above it: 540.5 is right, 540
  // is not. With an exact half of 540.5 the first case would fail.
  world->screenWidth = 1081;
  for (auto [x, right] : {std::pair{540.5f, true}, std::pair{540.f, false}}) {
    input->FingerDown(0, {x, 5});
    world->Frame(kDt);
    EXPECT_EQ(tm->isTouchedRightSide, right) << x;
    input->FingerUp(0, {x, 5});
    world->Step(0.05);
  }
}

TEST_F(TouchTest, TouchPositionTurnsAQuarterPerRead) {
  input->FingerDown(0, {0, 0});
  world->Frame(kDt);
  input->FingerMove(0, {1, 0});
  world->Frame(kDt);
  // Reading changes the value: (1, 0) becomes (0, 1), and the second read turns that on to (-1,
  // 0).
  EXPECT_EQ(tm->getTouchPosition(), eng::Vec3(0, 1, 0));
  EXPECT_EQ(tm->getTouchPosition(), eng::Vec3(-1, 0, 0));
}

TEST(DeltaPositionTest, ChangeSinceLastCall) {
  game::DeltaPosition d;
  // The first call measures from zero, so it gives the whole position.
  d.CalculateTouch({3, 4});
  EXPECT_EQ(d.result, eng::Vec2(3, 4));
  d.CalculateTouch({3, 4});
  EXPECT_EQ(d.result, eng::Vec2(0, 0));
}

}  // namespace
