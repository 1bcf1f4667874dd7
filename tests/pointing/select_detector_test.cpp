/*
 * Checks how a finger on the screen becomes a click in the world. Tap presses, waits whole frames
 * and lifts; the select detector then casts a ray from the main camera through that pixel, and the
 * object hit receives OnClick with the distance. The fixture builds the managers, player, camera
 * and detector and plays one frame before a finger goes down. Whatever should allow or forbid a
 * tap must be set up before Tap is called, since it plays all its frames itself.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Rigidbody.h"
#include "game/core/UIManager.h"
#include "game/input/TouchManager.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/pointing/FrontObjectDetector.h"
#include "game/pointing/SelectDetector.h"
#include "pointing/PointingTestSupport.h"

namespace {

using game::SelectDetector;
using pointing_test::LookTarget;

class SelectDetectorTest : public pointing_test::PointingScene {
 protected:
  void SetUp() override {
    PointingScene::SetUp();
    world->CreateObject("TouchManager")->AddComponent<game::TouchManager>();
    world->CreateObject("UIManager")->AddComponent<game::UIManager>();
    player = world->CreateObject("Player")->AddComponent<game::Player>();
    camera = MainCamera();
    select = world->CreateObject("SelectDetector")->AddComponent<SelectDetector>();
    world->Frame(kDt);
  }
  void TearDown() override {
    // The pointer may hold the address of a plain int, so it is cleared before the scene is
    // unloaded and anything could follow it.
    player->selectableObject = nullptr;
    PointingScene::TearDown();
  }

 public:
  // Public, like the fields below, because the case table's lambdas are not members of the
  // fixture.
  void HoldABox() {
    // Only whether a box is held matters here; the box itself belongs to another subsystem.
    player->selectableObject = reinterpret_cast<game::SelectableObject*>(&boxStandIn);
  }
  game::Player* player = nullptr;
  eng::Camera* camera = nullptr;
  SelectDetector* select = nullptr;
  // Lends its address as a non-null value; it must not be used as a real SelectableObject.
  int boxStandIn = 0;
};

struct TapCase {
  // Also serves unchanged as the test's name, hence the underscores instead of spaces.
  const char* what;
  float press;
  // Runs once the target exists and before the finger goes down; null when the case needs no
  // preparation.
  std::function<void(SelectDetectorTest&, LookTarget&)> setup;
  bool acts;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.what; }

class TapTest : public SelectDetectorTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, ShortTapsActUnlessSomethingForbidsIt) {
  const TapCase& c = GetParam();
  LookTarget* t = Target("Ticket", {0.f, 0.f, -3.5f});
  if (c.setup) c.setup(*this, *t);
  // Tap adds one frame to the hold: 0.15 s is 9 frames plus 1, about 0.17 s, while 0.25 s is 15
  // plus 1, about 0.27 s. The time limit for a tap lies between them.
  Tap(ScreenCentre(), c.press);
  EXPECT_EQ(t->clicks, c.acts ? 1 : 0);
  if (c.acts) {
    EXPECT_NEAR(t->lastClickDistance, 3.f, 1e-3f);
  }
}

// Makes OnClick depend on onCross, which stays false here because the fixture has no look
// detector.
void NeedsLook(SelectDetectorTest&, LookTarget& t) { t.tapNeedsLook = true; }

INSTANTIATE_TEST_SUITE_P(
    Taps, TapTest,
    ::testing::Values(
        TapCase{"short", 0.15f, nullptr, true}, TapCase{"a_hold_is_no_tap", 0.25f, nullptr, false},
        TapCase{"while_carrying_a_box", 0.1f,
                [](SelectDetectorTest& s, LookTarget&) { s.HoldABox(); }, false},
        TapCase{"while_a_panel_blocks_the_world", 0.1f,
                [](SelectDetectorTest&, LookTarget&) {
                  game::UIManager::Instance()->SetBlocking(true);
                },
                false},
        TapCase{"beyond_the_objects_reach", 0.1f,
                [](SelectDetectorTest&, LookTarget& t) { t.limit = 2; }, false},
        // Tapped without being under the pointing ray: a laptop wants the look, a ticket does not.
        TapCase{"needs_look_but_not_looked_at", 0.1f, NeedsLook, false},
        TapCase{"needs_look_and_looked_at", 0.1f,
                [](SelectDetectorTest& s, LookTarget& t) {
                  t.tapNeedsLook = true;
                  // The look ray runs during the frames Tap plays with the finger down, so onCross
                  // is already true when the finger lifts.
                  s.camera->gameObject()->AddComponent<game::FrontObjectDetector>();
                },
                true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SelectDetectorTest, TheRayGoesThroughTheTappedPointAndIsKept) {
  LookTarget* left = Target("Left", {-2.f, 0.f, -4.f});
  LookTarget* ahead = Target("Ahead", {0.f, 0.f, -4.f});
  // The pixel is computed from the middle of the left box's near face, so the test holds for any
  // screen size or field of view.
  const eng::Vec2 px(camera->WorldToScreenPoint(
      {-2.f, 0.f, -3.5f},
      {static_cast<float>(world->screenWidth), static_cast<float>(world->screenHeight)}));
  Tap(px, 0.05f);
  EXPECT_EQ(left->clicks, 1);
  EXPECT_EQ(ahead->clicks, 0);
  EXPECT_EQ(select->ray.origin, eng::Vec3(0.f));
  EXPECT_EQ(select->hit.gameObject, left->gameObject());

  // Nothing within the tap ray's 20 units: no hit is kept.
  camera->gameObject()->SetRotation(game::YawRotation(180));
  // The near face is at 20.5, just past the ray's end.
  Target("Far", {0.f, 0.f, 21.f});
  Tap(ScreenCentre(), 0.05f);
  // The first tap left a hit on the left box, so null also proves that a miss clears the old
  // result.
  EXPECT_EQ(select->hit.collider, nullptr);
}

TEST_F(SelectDetectorTest, TheBodyAnswersForItsPartsAndAPartForItselfOtherwise) {
  eng::GameObject* box = world->CreateObject("Box");
  box->SetPosition({0.f, 0.f, -3.f});
  box->AddComponent<eng::Rigidbody>()->SetKinematic(true);
  eng::GameObject* lid = Box("Lid", {0.f, 0.f, -3.f}, eng::Vec3(1.f), box);
  auto* partTap = lid->AddComponent<LookTarget>();
  Tap(ScreenCentre(), 0.05f);
  EXPECT_EQ(partTap->clicks, 1) << "a body with nothing to say lets its part answer";

  // Now both could answer. The body is asked first, and the part's count stays at the 1 from the
  // earlier tap.
  auto* bodyTap = box->AddComponent<LookTarget>();
  Tap(ScreenCentre(), 0.05f);
  EXPECT_EQ(bodyTap->clicks, 1);
  EXPECT_EQ(partTap->clicks, 1);
}

TEST_F(SelectDetectorTest, ListensOnlyWhileActive) {
  LookTarget* t = Target("Ticket", {0.f, 0.f, -3.f});
  select->gameObject()->SetActive(false);
  Tap(ScreenCentre(), 0.05f);
  EXPECT_EQ(t->clicks, 0);
  // Switching back on must subscribe exactly once: a leftover or doubled subscription would make
  // the next tap count twice.
  select->gameObject()->SetActive(true);
  Tap(ScreenCentre(), 0.05f);
  EXPECT_EQ(t->clicks, 1) << "one subscription, one click";
}

}  // namespace
