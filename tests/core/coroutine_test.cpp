/*
 * Drives coroutines through a World and checks when each one resumes, read from a log of strings
 * or a frame counter. Seq supplies the sequences; a test starts one with StartCoroutine, then
 * moves the clock on with Step (seconds, run as many frames) or Frame (one frame). The fixture
 * builds a new world with one Seq for each test, so nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {

class Seq : public eng::ComponentT<Seq> {
 public:
  static constexpr const char* kTypeName = "Seq";
  std::vector<std::string> log;
  bool flag = false;

  eng::Task Inner() {
    log.push_back("inner-start");
    co_await eng::Wait(0.5);
    log.push_back("inner-end");
  }
  eng::Task Outer() {
    log.push_back("outer-start");
    co_await Inner();
    log.push_back("after-inner");
    co_await eng::Until([this] { return flag; });
    log.push_back("flag");
    co_await eng::FixedStep();
    log.push_back("fixed");
    co_await eng::EndOfFrame();
    log.push_back("eof");
  }
  // Counts its first run and then one more per resume. It writes through the pointer, so the
  // counter must outlive the last frame that is run.
  eng::Task Frames(int* counter) {
    for (;;) {
      ++*counter;
      co_await eng::NextFrame();
    }
  }
  eng::Task StopsItself() {
    log.push_back("before");
    // The stop comes while this very sequence is running: the body still goes on to its next
    // co_await, and is not resumed from there.
    StopAllCoroutines();
    co_await eng::NextFrame();
    log.push_back("never");
  }
};

class CoroutineTest : public ::testing::Test {
 protected:
  eng::World world;
  Seq* seq = world.CreateObject("s")->AddComponent<Seq>();
};

TEST_F(CoroutineTest, RunsAtOnceToFirstWaitAndNestsTasks) {
  seq->StartCoroutine(seq->Outer());
  EXPECT_EQ(seq->log, (std::vector<std::string>{"outer-start", "inner-start"}));
  // 0.4 s falls short of the 0.5 s wait; the next 0.2 s makes 0.6, so Inner ends and Outer goes on
  // in the same step as far as its Until.
  world.Step(0.4);
  EXPECT_EQ(seq->log.size(), 2u);
  world.Step(0.2);
  EXPECT_EQ(seq->log.back(), "after-inner");
  world.Step(0.5);
  EXPECT_EQ(seq->log.back(), "after-inner");  // waits for the condition
  seq->flag = true;
  world.Frame(1.f / 60);
  EXPECT_EQ(seq->log.back(), "flag");
  world.Step(0.1);
  EXPECT_EQ(seq->log.back(), "eof");
  EXPECT_EQ(world.scheduler().CountOf(seq), 0u);
}

TEST_F(CoroutineTest, WaitsFreezeAtTimeScaleZero) {
  seq->StartCoroutine(seq->Inner());
  world.time.timeScale = 0;
  world.Step(5.0);
  EXPECT_EQ(seq->log.back(), "inner-start");
  world.time.timeScale = 1;
  world.Step(0.55);
  EXPECT_EQ(seq->log.back(), "inner-end");
}

TEST_F(CoroutineTest, NextFrameResumesOncePerFrameNotInTheStartingFrame) {
  int n = 0;
  seq->StartCoroutine(seq->Frames(&n));
  EXPECT_EQ(n, 1);
  world.Frame(1.f / 60);
  EXPECT_EQ(n, 2);
  world.Frame(1.f / 60);
  EXPECT_EQ(n, 3);
}

TEST_F(CoroutineTest, StoppingEndsEverySequenceOfTheOwnerOnly) {
  int mine = 0, theirs = 0;
  auto* other = world.CreateObject("o")->AddComponent<Seq>();
  seq->StartCoroutine(seq->Frames(&mine));
  seq->StartCoroutine(seq->Outer());
  other->StartCoroutine(other->Frames(&theirs));
  seq->StopAllCoroutines();
  // About 60 frames pass, so the other owner's counter ends well above 50 while the stopped one
  // stays at its first run.
  world.Step(1.0);
  EXPECT_EQ(mine, 1);
  EXPECT_GT(theirs, 50);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"outer-start", "inner-start"}));
}

TEST_F(CoroutineTest, SequenceCanStopItselfAndInactiveObjectsEndTheirs) {
  seq->StartCoroutine(seq->StopsItself());
  world.Step(0.1);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"before"}));

  int n = 0;
  auto id = seq->StartCoroutine(seq->Frames(&n));
  EXPECT_TRUE(world.scheduler().IsRunning(id));
  seq->gameObject()->SetActive(false);
  EXPECT_FALSE(world.scheduler().IsRunning(id));
  EXPECT_FALSE(seq->StartCoroutine(seq->Frames(&n)));  // no sequence on an inactive object
}

TEST_F(CoroutineTest, RemovingTheObjectDestroysItsSequences) {
  int n = 0;
  seq->StartCoroutine(seq->Frames(&n));
  world.DestroyImmediate(seq->gameObject());
  world.Step(0.2);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(world.scheduler().count(), 0u);
}

}  // namespace
