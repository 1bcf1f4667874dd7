/*
 * Checks the look ray: who hears OnCross, at what distance, and when highlight and panel change.
 * The fixture puts the detector on a plain object at the origin, looking along -Z, and registers
 * an inactive panel with the UI manager. Stepping the world makes the detector cast, and the
 * LookTarget that is hit applies its own limit and restarts its grace coroutine on an accepted
 * look. Objects and layers must therefore be in place before the step whose result is read.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/Movement.h"
#include "game/pointing/FrontObjectDetector.h"
#include "game/ui/SelectableUI.h"
#include "pointing/PointingTestSupport.h"

namespace {

using game::FrontObjectDetector;
using pointing_test::LookTarget;

class FrontObjectDetectorTest : public pointing_test::PointingScene {
 protected:
  void SetUp() override {
    PointingScene::SetUp();
    world->CreateObject("UIManager")->AddComponent<game::UIManager>();
    eng::GameObject* panelObj = world->CreateObject("SelectableUI");
    panel = panelObj->AddComponent<game::SelectableUI>();
    game::UIManager::Instance()->selectableUI = panel;
    // Hidden from the start, so a panel found active later was opened during the test.
    panelObj->SetActive(false);
    view = world->CreateObject("FrontCamera");
    detector = view->AddComponent<FrontObjectDetector>();
    // The mask is worked out from the layers the world has now; a test that adds layers has to ask
    // for it again.
    detector->layerMask = FrontObjectDetector::DefaultLayerMask(*world);
  }
  bool panelShown() const { return panel->gameObject()->activeSelf(); }

  game::SelectableUI* panel = nullptr;
  eng::GameObject* view = nullptr;
  FrontObjectDetector* detector = nullptr;
};

// Box faces at `distance` straight ahead of the view.
struct ReachCase {
  const char* what;
  float distance;
  // called says whether OnCross arrives at all, reacts whether the target accepts it. They part
  // ways between the target's limit and the end of the ray.
  bool called;
  bool reacts;
  bool panel;
};
// GoogleTest finds this through the argument's namespace and prints the case by its description
// instead of as raw bytes.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }

class ReachTest : public FrontObjectDetectorTest,
                  public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, TheRayTellsWhatItHitsAndTheObjectDecidesByItsReach) {
  const ReachCase& c = GetParam();
  // Boxes are one unit deep, so the centre lies half a unit behind the face: distance 4 puts the
  // centre at -4.5 and the face at -4.
  LookTarget* t = Target("Laptop", {0.f, 0.f, -(c.distance + 0.5f)});
  world->Step(0.1);
  EXPECT_EQ(t->crossCalls > 0, c.called);
  if (c.called) {
    EXPECT_NEAR(t->lastCrossDistance, c.distance, 1e-3f);
  }
  EXPECT_EQ(t->onCross, c.reacts);
  EXPECT_EQ(t->highlights, c.reacts ? 1 : 0);
  EXPECT_EQ(panelShown(), c.panel);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ReachTest,
    ::testing::Values(ReachCase{"within reach", 4.f, true, true, true},
                      // The ray is 20 long: the object hears it and keeps to its own limit of 5.
                      ReachCase{"beyond the object's reach", 6.f, true, false, true},
                      ReachCase{"beyond the ray", 21.f, false, false, false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "beyond the object's reach"
      // becomes "beyond_the_object_s_reach".
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ' || ch == '\'') ch = '_';
      return n;
    });

TEST_F(FrontObjectDetectorTest, AHitWithoutReactionStillShowsThePanel) {
  Box("Wall", {0.f, 0.f, -3.f});
  world->Step(0.05);
  // The wall has a collider but no LookTarget, so the panel depends on the hit and not on an
  // answer.
  EXPECT_TRUE(panelShown());
}

TEST_F(FrontObjectDetectorTest, RayLengthComesFromTheGameInfo) {
  {
    // The manager wakes first, as in the game scene, so the detector sees its record.
    eng::World::ConstructionScope scope(*world);
    world->CreateObject("GameManager")->AddComponent<game::GameManager>()->info.maxRaycastDistance =
        8;
    world->CreateObject("Eye")->AddComponent<FrontObjectDetector>();
  }
  auto* eye = world->Find("Eye")->GetComponent<FrontObjectDetector>();
  // No frame has run since creation, so the range is already taken over while the detector starts
  // up.
  EXPECT_EQ(eye->detectionRange, 8.f);
  EXPECT_EQ(detector->detectionRange, 20.f);  // made before the manager: its own default
}

TEST_F(FrontObjectDetectorTest, PlayerBodyTriggersAndPlaceZonesDoNotHideWhatIsBehind) {
  // The shelf's face is at -4 and four boxes stand in front of it. If the ray stopped at one of
  // them, the shelf would hear nothing.
  LookTarget* t = Target("Shelf", {0.f, 0.f, -4.5f});
  Box("DoorSensor", {0.f, 0.f, -1.5f})->GetComponent<eng::BoxCollider>()->SetTrigger(true);
  Box("Zone", {0.f, 0.f, -2.f})->SetLayer(world->AddLayer("PlaceZone"));
  Box("Body", {0.f, 0.f, -2.5f})->SetLayer(world->AddLayer("Player"));
  Box("Hidden", {0.f, 0.f, -3.f})->SetLayer(2);                         // "Ignore Raycast"
  detector->layerMask = FrontObjectDetector::DefaultLayerMask(*world);  // now the layers exist
  world->Step(0.05);
  EXPECT_TRUE(t->onCross);
  EXPECT_NEAR(t->lastCrossDistance, 4.f, 1e-3f);

  // A solid thing on an ordinary layer does hide it.
  Box("Crate", {0.f, 0.f, -3.5f});
  // The crate's face at -3 now comes first. The step must outlast the shelf's grace of 0.2 s, or
  // the earlier highlight would still be open.
  world->Step(1.0);
  EXPECT_FALSE(t->onCross);
}

// The look must be renewed every frame for the grace timer to hold the highlight.
class GraceTest : public FrontObjectDetectorTest, public ::testing::WithParamInterface<float> {};

TEST_P(GraceTest, HighlightOpensOnceAndEndsOneGraceAfterLookingAway) {
  const float grace = GetParam();
  LookTarget* t = Target("Ticket", {0.f, 0.f, -2.f});
  t->grace = grace;
  // Longer than either grace value, so the highlight survives only because repeated looks restart
  // its timer.
  world->Step(1.0);
  EXPECT_TRUE(t->onCross);
  EXPECT_EQ(t->highlights, 1);
  EXPECT_GE(t->crossCalls, 59);  // one look per frame

  view->SetRotation(game::YawRotation(90));
  // Checks on both sides of the end: a grace of 0.5 is read at 0.45 s, still open, and at 0.55 s,
  // closed.
  world->Step(grace - 0.05);
  EXPECT_TRUE(t->onCross) << "ended before its grace time";
  world->Step(0.1);
  EXPECT_FALSE(t->onCross);
  EXPECT_EQ(t->highlights, 1);
}

INSTANTIATE_TEST_SUITE_P(ShelfAndTicket, GraceTest, ::testing::Values(0.1f, 0.5f));

TEST_F(FrontObjectDetectorTest, ThePartHitAnswersFirstThenItsBody) {
  eng::GameObject* rack = world->CreateObject("Rack");
  rack->SetPosition({0.f, 0.f, -3.f});
  // Kinematic, so gravity does not pull the rack out of the ray.
  rack->AddComponent<eng::Rigidbody>()->SetKinematic(true);
  eng::GameObject* part = Box("Board", {0.f, 0.f, -3.f}, eng::Vec3(1.f), rack);
  auto* rackLook = rack->AddComponent<LookTarget>();
  world->Step(0.05);
  EXPECT_GT(rackLook->crossCalls, 0) << "a part without its own reaction speaks for its body";

  // With both reacting, the part takes the look and the rack's count must stand still. Taps ask in
  // the opposite order, the body before the part.
  auto* partLook = part->AddComponent<LookTarget>();
  const int before = rackLook->crossCalls;
  world->Step(0.05);
  EXPECT_GT(partLook->crossCalls, 0);
  EXPECT_EQ(rackLook->crossCalls, before);
}

}  // namespace
