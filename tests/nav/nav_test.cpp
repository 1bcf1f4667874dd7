#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavModifier.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"

namespace {

using eng::Vec3;

// A footprint on the floor, in x and z.
struct Rect {
  float x0, x1, z0, z1;
  bool Contains(const Vec3& p, float grow = 0.f) const {
    return p.x > x0 - grow && p.x < x1 + grow && p.z > z0 - grow && p.z < z1 + grow;
  }
};

bool PathCrosses(const std::vector<Vec3>& corners, const Rect& r, float grow) {
  for (std::size_t i = 0; i + 1 < corners.size(); ++i)
    for (float t = 0.f; t <= 1.f; t += 0.01f)
      if (r.Contains(glm::mix(corners[i], corners[i + 1], t), grow)) return true;
  return false;
}

// A 20 by 14 floor around the origin, top at y = 0, and one box standing on it.
class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::GameObject* floor = world.CreateObject("floor");
    floor->SetPosition({0.f, -0.5f, 0.f});
    floor->AddComponent<eng::BoxCollider>(Vec3(20.f, 1.f, 14.f));
    obstacle = world.CreateObject("obstacle");
    obstacle->AddComponent<eng::BoxCollider>(Vec3(2.f, 1.f, 6.f));
    PlaceObstacle(0.f, 0.f);
  }
  void PlaceObstacle(float x, float z) {
    obstacle->SetPosition({x, 0.5f, z});
    footprint = {x - 1.f, x + 1.f, z - 3.f, z + 3.f};
  }
  eng::NavMeshAgent* Agent(const Vec3& at) {
    eng::GameObject* g = world.CreateObject("agent");
    g->SetPosition(at);
    return g->AddComponent<eng::NavMeshAgent>();
  }
  // Steps until the agent is at `target`; fails if it ever stands inside the footprint.
  ::testing::AssertionResult WalkTo(eng::NavMeshAgent* a, const Vec3& target, double maxSeconds) {
    bool entered = false;
    const bool arrived = world.StepUntil(maxSeconds, [&] {
      entered = entered || footprint.Contains(a->gameObject()->position(), 0.1f);
      return glm::distance(a->gameObject()->position(), target) < 0.2f;
    });
    const Vec3 p = a->gameObject()->position();
    if (entered) return ::testing::AssertionFailure() << "walked through the obstacle";
    if (!arrived)
      return ::testing::AssertionFailure() << "stopped at " << p.x << "," << p.y << "," << p.z
                                           << " remaining " << a->remainingDistance();
    return ::testing::AssertionSuccess();
  }

  eng::World world;
  std::unique_ptr<eng::NavSurface> nav = eng::NavSurface::Create(world);
  eng::GameObject* obstacle = nullptr;
  Rect footprint{};
};

TEST_F(NavTest, AgentWalksAroundABoxToItsTarget) {
  ASSERT_TRUE(nav->Rebuild());
  const Vec3 from{-5.f, 0.f, 0.f}, to{5.f, 0.f, 0.f};
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav->FindPath(from, to, corners));
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(glm::distance(corners.front(), from), 0.f, 0.1f);
  EXPECT_NEAR(glm::distance(corners.back(), to), 0.f, 0.1f);
  EXPECT_FALSE(PathCrosses(corners, footprint, 0.15f));

  eng::NavMeshAgent* agent = Agent(from);
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(to));
  EXPECT_TRUE(agent->pathPending());
  world.Frame(1.f / 60.f);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 10.f);  // the way around is longer than the line
  world.Step(1.0);
  const Vec3 v = agent->velocity();
  EXPECT_NEAR(glm::length(v), agent->speed, 0.3f);
  EXPECT_GT(glm::dot(agent->gameObject()->forward(), glm::normalize(v)), 0.9f);  // faces its way
  EXPECT_TRUE(WalkTo(agent, to, 10.0));
  EXPECT_NEAR(agent->gameObject()->position().y, 0.f, 0.1f);
  world.Step(0.5);
  EXPECT_LT(glm::length(agent->velocity()), 0.1f);
  EXPECT_LT(agent->remainingDistance(), 0.2f);
}

TEST_F(NavTest, AfterTheObstacleMovesARebuildSendsAgentsAroundItsNewPlace) {
  PlaceObstacle(0.f, 4.f);  // against the far edge: the middle line is free
  ASSERT_TRUE(nav->Rebuild());
  const std::uint64_t revision = nav->revision();
  const Vec3 from{-5.f, 0.f, 0.f}, to{5.f, 0.f, 0.f};
  std::vector<Vec3> corners;
  ASSERT_TRUE(nav->FindPath(from, to, corners));
  EXPECT_EQ(corners.size(), 2u);

  eng::NavMeshAgent* agent = Agent(from);
  ASSERT_TRUE(agent->SetDestination(to));
  world.Step(0.5);
  ASSERT_LT(agent->gameObject()->position().x, -2.f);

  // The rack is carried into the agent's way and put down.
  PlaceObstacle(0.f, 0.f);
  ASSERT_TRUE(nav->Rebuild());
  EXPECT_GT(nav->revision(), revision);
  ASSERT_TRUE(nav->FindPath(agent->gameObject()->position(), to, corners));
  EXPECT_GE(corners.size(), 3u);
  EXPECT_FALSE(PathCrosses(corners, footprint, 0.15f));
  // Where it stood before is open ground now.
  ASSERT_TRUE(nav->FindPath({-5.f, 0.f, 4.f}, {5.f, 0.f, 4.f}, corners));
  EXPECT_EQ(corners.size(), 2u);
  EXPECT_TRUE(WalkTo(agent, to, 10.0));
}

TEST_F(NavTest, AgentsWalkingTowardEachOtherPassWithoutOverlapping) {
  PlaceObstacle(0.f, 4.f);
  ASSERT_TRUE(nav->Rebuild());
  eng::NavMeshAgent* a = Agent({-5.f, 0.f, -1.f});
  eng::NavMeshAgent* b = Agent({5.f, 0.f, -1.f});
  ASSERT_TRUE(a->SetDestination({5.f, 0.f, -1.f}));
  ASSERT_TRUE(b->SetDestination({-5.f, 0.f, -1.f}));
  float closest = 1e9f;
  const bool done = world.StepUntil(15.0, [&] {
    closest =
        std::min(closest, glm::distance(a->gameObject()->position(), b->gameObject()->position()));
    return a->remainingDistance() < 0.2f && b->remainingDistance() < 0.2f;
  });
  EXPECT_TRUE(done);
  EXPECT_GT(closest, 0.8f * (a->radius + b->radius));
}

// A body moved by something else (the player walking, a person standing still) stands in the
// crowd: it is never moved by it, and walkers go round it, standing or coming their way.
TEST_F(NavTest, AgentsSteerAroundABodyThatFollowsItsObject) {
  PlaceObstacle(0.f, 5.f);
  ASSERT_TRUE(nav->Rebuild());
  eng::GameObject* body = world.CreateObject("body");
  body->SetPosition({-8.f, 0.f, -6.f});
  auto* presence = body->AddComponent<eng::NavMeshAgent>();
  presence->radius = 0.35f;
  presence->SetFollowObject(true);
  EXPECT_FALSE(presence->SetDestination({5.f, 0.f, 0.f}));
  world.Frame(1.f / 60.f);
  body->SetPosition({0.f, 0.f, -1.f});  // put in the way by game code
  eng::NavMeshAgent* walker = Agent({-5.f, 0.f, -1.f});
  ASSERT_TRUE(walker->SetDestination({5.f, 0.f, -1.f}));
  const auto gap = [&] {
    return glm::distance(walker->gameObject()->position(), body->position());
  };
  float closest = 1e9f;
  ASSERT_TRUE(world.StepUntil(15.0, [&] {
    closest = std::min(closest, gap());
    return walker->remainingDistance() < 0.2f;
  }));
  // The crowd never pushed it.
  EXPECT_EQ(body->position().x, 0.f);
  EXPECT_EQ(body->position().z, -1.f);
  EXPECT_GT(closest, 0.9f * (walker->radius + presence->radius));

  // Now the body walks toward the walker on another line.
  ASSERT_TRUE(walker->Warp({5.f, 0.f, -4.f}));
  ASSERT_TRUE(walker->SetDestination({-5.f, 0.f, -4.f}));
  body->SetPosition({-4.f, 0.f, -4.f});
  closest = 1e9f;
  ASSERT_TRUE(world.StepUntil(15.0, [&] {
    if (body->position().x < 4.f) body->SetPosition(body->position() + Vec3(1.2f / 60.f, 0.f, 0.f));
    closest = std::min(closest, gap());
    return walker->remainingDistance() < 0.2f;
  }));
  EXPECT_GT(closest, 0.9f * (walker->radius + presence->radius));

  // Cleared, it walks again from where its object stands.
  presence->SetFollowObject(false);
  ASSERT_TRUE(presence->SetDestination({4.f, 0.f, 3.f}));
  EXPECT_TRUE(WalkTo(presence, {4.f, 0.f, 3.f}, 10.0));
}

TEST_F(NavTest, DisabledAgentDoesNotMove) {
  ASSERT_TRUE(nav->Rebuild());
  eng::NavMeshAgent* agent = Agent({-5.f, 0.f, 0.f});
  ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
  world.Step(0.5);
  agent->SetEnabled(false);
  const Vec3 held = agent->gameObject()->position();
  world.Step(1.0);
  EXPECT_EQ(agent->gameObject()->position(), held);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->velocity(), Vec3(0.f));
  EXPECT_FALSE(agent->SetDestination({5.f, 0.f, 0.f}));
  // A rebuild while it is off does not wake it either.
  ASSERT_TRUE(nav->Rebuild());
  world.Step(0.5);
  EXPECT_EQ(agent->gameObject()->position(), held);

  agent->SetEnabled(true);
  ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
  EXPECT_TRUE(WalkTo(agent, {5.f, 0.f, 0.f}, 10.0));
}

TEST_F(NavTest, StoppingHoldsTheAgentAndStoppingDistanceEndsTheWalkEarly) {
  ASSERT_TRUE(nav->Rebuild());
  PlaceObstacle(0.f, 4.f);
  ASSERT_TRUE(nav->Rebuild());
  eng::NavMeshAgent* agent = Agent({-5.f, 0.f, 0.f});
  ASSERT_TRUE(agent->SetDestination({5.f, 0.f, 0.f}));
  world.Step(0.5);
  agent->isStopped = true;
  world.Step(1.0);  // time to brake
  const Vec3 held = agent->gameObject()->position();
  world.Step(1.0);
  EXPECT_LT(glm::distance(agent->gameObject()->position(), held), 0.01f);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  agent->isStopped = false;
  agent->stoppingDistance = 1.5f;
  EXPECT_TRUE(world.StepUntil(10.0, [&] { return agent->gameObject()->position().x > 2.f; }));
  world.Step(2.0);
  EXPECT_NEAR(agent->gameObject()->position().x, 5.f - 1.5f, 0.15f);
  EXPECT_LE(agent->remainingDistance(), 1.5f);
}

TEST_F(NavTest, AgentMovedByGameCodeWalksOnFromThere) {
  ASSERT_TRUE(nav->Rebuild());
  eng::NavMeshAgent* agent = Agent({-5.f, 0.f, -5.f});
  ASSERT_TRUE(agent->SetDestination({5.f, 0.f, -5.f}));
  world.Step(0.2);
  agent->gameObject()->SetPosition({-5.f, 0.f, 5.f});
  world.Frame(1.f / 60.f);
  EXPECT_NEAR(agent->gameObject()->position().z, 5.f, 0.1f);
  EXPECT_TRUE(WalkTo(agent, {5.f, 0.f, -5.f}, 10.0));

  ASSERT_TRUE(agent->Warp({8.f, 1.5f, 6.f}));  // snaps down onto the floor
  EXPECT_NEAR(agent->gameObject()->position().y, 0.f, 0.1f);
  EXPECT_FALSE(agent->hasPath());
  world.Step(0.5);
  EXPECT_NEAR(agent->gameObject()->position().x, 8.f, 0.05f);
}

TEST_F(NavTest, ModifiersDecideWhatTheBoxAdds) {
  struct Case {
    const char* name;
    bool ignore, walkable;
    bool topFound;     // the top of the box is a patch of surface
    bool straightWay;  // the line through the box is open
  };
  const Case cases[] = {{"plain box", false, true, true, false},
                        {"not walkable", false, false, false, false},
                        {"left out", true, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* m = obstacle->GetComponent<eng::NavModifier>();
    if (!m) m = obstacle->AddComponent<eng::NavModifier>();
    m->ignoreFromBuild = c.ignore;
    m->walkable = c.walkable;
    ASSERT_TRUE(nav->Rebuild());
    auto top = nav->SamplePosition({0.f, 1.f, 0.f}, 0.5f);
    EXPECT_EQ(top.has_value(), c.topFound);
    if (top) {
      EXPECT_NEAR(top->y, 1.f, 0.1f);
    }
    std::vector<Vec3> corners;
    ASSERT_TRUE(nav->FindPath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, corners));
    EXPECT_EQ(corners.size() == 2u, c.straightWay);
  }
}

TEST_F(NavTest, QueriesAnswerNothingWhereThereIsNoWay) {
  std::vector<Vec3> corners;
  EXPECT_FALSE(nav->FindPath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, corners));  // not built yet
  ASSERT_TRUE(nav->Rebuild());
  auto onFloor = nav->SamplePosition({3.f, 0.4f, 2.f}, 1.f);
  ASSERT_TRUE(onFloor);
  EXPECT_NEAR(onFloor->y, 0.f, 0.1f);
  EXPECT_FALSE(nav->SamplePosition({30.f, 0.f, 0.f}, 2.f));
  // A pen of four walls: its inside is walkable but cannot be reached.
  const float wall[4][4] = {{6.f, 4.f, 0.2f, 2.2f},
                            {8.f, 4.f, 0.2f, 2.2f},
                            {7.f, 3.f, 2.2f, 0.2f},
                            {7.f, 5.f, 2.2f, 0.2f}};
  for (const auto& w : wall) {
    eng::GameObject* g = world.CreateObject("pen");
    g->SetPosition({w[0], 1.f, w[1]});
    g->AddComponent<eng::BoxCollider>(Vec3(w[2], 2.f, w[3]));
  }
  ASSERT_TRUE(nav->Rebuild());
  EXPECT_FALSE(nav->FindPath({-5.f, 0.f, 0.f}, {7.f, 0.f, 4.f}, corners));
  // Nothing to build on: the surface goes away and agents stand still.
  eng::NavMeshAgent* agent = Agent({-5.f, 0.f, 0.f});
  world.ForEachObject([](eng::GameObject& g) {
    if (auto* c = g.GetComponent<eng::BoxCollider>()) c->SetEnabled(false);
  });
  const std::uint64_t before = nav->revision();
  EXPECT_FALSE(nav->Rebuild());
  EXPECT_EQ(nav->revision(), before + 1);
  EXPECT_FALSE(nav->hasSurface());
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(nav->SamplePosition({0.f, 0.f, 0.f}, 5.f));
}

}  // namespace
