/*
 * Runs a camera brain in a small world and checks where the main camera ends up as virtual cameras
 * are switched on, off or destroyed. The player's camera follows a head object and is live from
 * the first frame, while a fixed checkout camera starts inactive and serves as the other end of
 * most blends. Tests change a camera, advance frames, then compare the main camera's pose with the
 * chosen camera's. A blend starts on the frame that notices the switch, so timings are counted
 * from that frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraBrain.h"

namespace {

using eng::Vec3;
constexpr float kFrame = 1.f / 60.f;

class CameraBrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mainCam = world.CreateObject("Main Camera");
    mainCam->AddComponent<eng::Camera>();
    brain = mainCam->AddComponent<eng::CameraBrain>();

    player = world.CreateObject("Player");
    head = world.CreateObject("Head", player);
    // The head is a child of the player, so moving or turning the player moves the followed view
    // too.
    head->SetLocalPosition({0, 1.6f, 0});
    playerCam = world.CreateObject("PlayerCam")->AddComponent<eng::VirtualCamera>();
    playerCam->follow = head;

    auto* c = world.CreateObject("CheckoutCam");
    c->SetLocalPosition({4, 2.5f, -3});
    c->SetLocalRotation(eng::EulerDeg(30, 90));
    checkoutCam = c->AddComponent<eng::VirtualCamera>();
    checkoutCam->fieldOfView = 40;
    // Switched off before the first frame, so that the player's camera is the only candidate when
    // the brain first chooses.
    c->SetActive(false);
    world.Frame(kFrame);
  }
  // Angle in degrees between two rotations. The dot product gives the cosine of half the angle,
  // hence the doubling: 0.7071 gives 45, so 90 degrees. The absolute value treats q and -q as the
  // same rotation, and the cap at 1 keeps rounding from making acos return NaN.
  float Angle(const eng::Quat& a, const eng::Quat& b) {
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
  }

  eng::World world;
  eng::GameObject *mainCam, *player, *head;
  eng::CameraBrain* brain;
  eng::VirtualCamera *playerCam, *checkoutCam;
};

TEST_F(CameraBrainTest, FirstCameraIsTakenAtOnceAndFollowedLive) {
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->activeVirtualCamera(), playerCam);
  EXPECT_EQ(mainCam->position(), head->position());
  player->SetLocalPosition({1, 0, 2});
  player->SetLocalRotation(eng::EulerDeg(0, 45));
  world.Frame(kFrame);
  EXPECT_EQ(mainCam->position(), head->position());
  EXPECT_NEAR(glm::dot(mainCam->rotation(), head->rotation()), 1.f, 1e-6f);
}

TEST_F(CameraBrainTest, SwitchBlendsOverDefaultTimeEasedAndEndsExactlyThere) {
  const Vec3 start = mainCam->position();
  checkoutCam->gameObject()->SetActive(true);
  EXPECT_TRUE(brain->IsBlending());  // already, before the brain has updated
  const Vec3 end = checkoutCam->position();
  std::vector<float> fractions;
  double t = 0;
  // Runs 120 frames, since 119 reach only about 1.983. The blend is still on after the last
  // because the first frame only makes the switch.
  while (t < 1.99) {
    world.Frame(kFrame);
    t += kFrame;
    ASSERT_TRUE(brain->IsBlending()) << "at " << t;
    fractions.push_back(glm::distance(mainCam->position(), start) / glm::distance(end, start));
  }
  // Ease in and out: slow at both ends, half way at half time, never backwards.
  EXPECT_LT(fractions[5], 0.02f);
  // Sample 60 of 120 is one second after the switching frame, half of the two second blend. A
  // straight-line blend would pass here but fail the checks at either end: sample 5 would be at
  // about 0.04, not under 0.02.
  EXPECT_NEAR(fractions[fractions.size() / 2], 0.5f, 0.03f);
  EXPECT_GT(fractions[fractions.size() - 5], 0.98f);
  for (std::size_t i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i], fractions[i - 1]);
  world.Step(3 * kFrame);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->activeVirtualCamera(), checkoutCam);
  EXPECT_EQ(mainCam->position(), end);
  EXPECT_EQ(mainCam->rotation(), checkoutCam->rotation());
  EXPECT_EQ(mainCam->GetComponent<eng::Camera>()->fieldOfView, 40.f);

  // Switching it off blends back to the player's view, which is followed while it moves.
  checkoutCam->gameObject()->SetActive(false);
  world.Step(1.0);
  // The player moves while the return blend is half done, so landing exactly on the head shows
  // that the blend's end is read live, not fixed at the switch.
  player->SetLocalPosition({0, 0, 1});
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(world.StepUntil(1.2, [&] { return !brain->IsBlending(); }));
  EXPECT_EQ(mainCam->position(), head->position());
  EXPECT_LT(Angle(mainCam->rotation(), head->rotation()), 1e-3f);
}

TEST_F(CameraBrainTest, BlendTimeComesFromTheCameraOrTheBrain) {
  struct Case {
    float defaultBlend, blendIn, expected;
  };
  // A negative blend-in time falls back to the brain's default, while zero is a real value and
  // means an immediate cut.
  const Case cases[] = {{2.f, -1.f, 2.f}, {0.5f, -1.f, 0.5f}, {2.f, 1.f, 1.f}, {2.f, 0.f, 0.f}};
  for (const Case& c : cases) {
    brain->defaultBlend = c.defaultBlend;
    checkoutCam->blendInTime = c.blendIn;
    checkoutCam->gameObject()->SetActive(true);
    double took = 0;
    world.Frame(kFrame);  // the switch
    // The switching frame is left out of the count, so a cut measures 0. The limit of 5 seconds
    // keeps a blend that never ends from hanging the test.
    while (brain->IsBlending() && took < 5) {
      world.Frame(kFrame);
      took += kFrame;
    }
    EXPECT_NEAR(took, c.expected, kFrame + 1e-4) << c.defaultBlend << " " << c.blendIn;
    EXPECT_EQ(mainCam->position(), checkoutCam->position());
    checkoutCam->gameObject()->SetActive(false);
    world.Step(0.1);
    // Ends the blend back to the player's camera, so that the next case starts from a settled
    // view.
    brain->Cut();
  }
}

TEST_F(CameraBrainTest, PriorityThenLatestSwitchedOnWins) {
  auto* low = world.CreateObject("Low")->AddComponent<eng::VirtualCamera>();
  low->priority = 5;
  world.Frame(kFrame);
  // Choose answers from the current state of the cameras, so the later checks need no frame in
  // between.
  EXPECT_EQ(brain->Choose(), playerCam);  // 10 beats 5
  auto* other = world.CreateObject("Other")->AddComponent<eng::VirtualCamera>();
  EXPECT_EQ(brain->Choose(), other);  // same priority, switched on later
  other->SetEnabled(false);
  EXPECT_EQ(brain->Choose(), playerCam);
  playerCam->SetEnabled(false);
  EXPECT_EQ(brain->Choose(), low);
}

TEST_F(CameraBrainTest, SwitchMidBlendStartsFromWhereTheViewIs) {
  checkoutCam->gameObject()->SetActive(true);
  world.Step(1.0);
  const Vec3 mid = mainCam->position();
  checkoutCam->gameObject()->SetActive(false);
  world.Frame(kFrame);
  // Half way, the view is about 2.5 units from either camera, so a blend restarted from one of
  // them would break this limit.
  EXPECT_LT(glm::distance(mainCam->position(), mid), 0.05f);  // no jump
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(world.StepUntil(2.1, [&] { return !brain->IsBlending(); }));
  EXPECT_EQ(mainCam->position(), head->position());
}

TEST_F(CameraBrainTest, PausedGameHoldsTheBlend) {
  checkoutCam->gameObject()->SetActive(true);
  world.Step(0.5);
  world.time.timeScale = 0;
  const Vec3 held = mainCam->position();
  world.Step(3.0);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(mainCam->position(), held);
  world.time.timeScale = 1;
  // About 1.5 seconds of the blend were left at the pause. Finishing within 1.6 shows that it
  // resumed where it stood, as a fresh blend would need 2.
  EXPECT_TRUE(world.StepUntil(1.6, [&] { return !brain->IsBlending(); }));
}

TEST_F(CameraBrainTest, RemovedTargetCameraBlendsToTheNextOne) {
  checkoutCam->gameObject()->SetActive(true);
  world.Step(0.5);
  // The blend's target goes away mid-blend; checkoutCam must not be used after this.
  world.Destroy(checkoutCam->gameObject());
  world.Frame(kFrame);
  EXPECT_EQ(brain->Choose(), playerCam);
  EXPECT_TRUE(world.StepUntil(2.1, [&] { return !brain->IsBlending(); }));
  EXPECT_EQ(brain->activeVirtualCamera(), playerCam);
  EXPECT_EQ(mainCam->position(), head->position());
}

}  // namespace
