// The spawner: who becomes a customer, how often people appear, and their outfits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "customers/CustomerFixture.h"

namespace customers_test {
namespace {

class Spawner : public CustomerFixture {
 protected:
  void SetUp() override {
    CustomerFixture::SetUp();
    AddTemplate("Person");
    AddRack({0.f, 0.f, -5.f}, 2, 3);
    BuildSurface();
  }
};

TEST_F(Spawner, TheDrawTheSignTheRoomAndTheDayDecideWhoEnters) {
  ai->SetEnabled(false);  // one character per call, no loop besides
  const struct {
    const char* name;
    int r;
    bool open, day;
    int inside;  // customers already in (the limit is 4)
    bool enters;
  } cases[] = {
      {"a draw of 0", 0, true, true, 0, true},
      {"a draw of 70", 70, true, true, 0, true},
      {"a draw of 71", 71, true, true, 0, false},
      {"the shop closed", 0, false, true, 0, false},
      {"at night", 0, true, false, 0, false},
      {"three inside", 0, true, true, 3, true},
      {"the shop full", 0, true, true, 4, false},
      {"more inside than the limit", 0, true, true, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ai->isShopOpen = c.open;
    manager->info.isDayTime = c.day;
    ai->shopInCounter.totalAI = c.inside;
    ai->CreateAI(c.r);
    game::AI_Character* made = Newest();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isCustomer, c.enters);
    EXPECT_EQ(ai->shopInCounter.totalAI, c.inside + (c.enters ? 1 : 0));
    if (!c.enters) {
      EXPECT_EQ(made->stage(), game::AI_Character::Stage::PassingBy);
      EXPECT_EQ(made->iAmDoing, "Exit");
      EXPECT_EQ(made->targetPos, ai->outPosition->position());
    }
  }
}

TEST_F(Spawner, OutfitsCountUpToTheLargestCountAndStartAgain) {
  ai->aI_Characters.clear();
  AddTemplate("Three", 3);
  AddTemplate("Five", 5);
  AddTemplate("Two", 2);
  world->Frame(1.f / 60.f);  // the loop starts and counts the outfits
  EXPECT_EQ(ai->maxCharacterCombineCount, 5);
  const int expected[] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0};
  int outOfRange = 0;
  for (int id : expected) {
    SCOPED_TRACE(id);
    ai->CreateAI(99);
    EXPECT_EQ(ai->activeCharacterCombineCount, id + 1);
    eng::GameObject* g = Newest()->gameObject();
    std::vector<int> worn;
    for (int i = 0; i < 5; ++i)
      if (eng::GameObject* piece = g->Find("Outfit" + std::to_string(i));
          piece && piece->activeSelf())
        worn.push_back(i);
    ASSERT_EQ(worn.size(), 1u);
    const auto outfits = static_cast<int>(g->GetComponent<game::CharacterDress>()->combines.size());
    // Fewer outfits than the number: a random one of its own.
    if (id < outfits)
      EXPECT_EQ(worn[0], id);
    else
      ++outOfRange;
  }
  EXPECT_GT(outOfRange, 0);
}

// Spawn times over game time, at the start of the scene; the sign can be switched at `openAt`.
std::vector<double> SpawnTimes(eng::World& world, game::AI_Controller& ai, double seconds,
                               const std::function<void(double)>& atFrame = {}) {
  std::vector<double> times;
  int seen = ai.totalSpawned;
  const double end = world.time.time + seconds;
  while (world.time.time < end) {
    world.Frame(1.f / 60.f);
    if (atFrame) atFrame(world.time.time);
    if (ai.totalSpawned != seen) {
      seen = ai.totalSpawned;
      times.push_back(world.time.time);
    }
  }
  return times;
}

TEST_F(Spawner, PeopleComeEveryFewSecondsAndMoreRarelyWhileTheShopIsClosed) {
  constexpr double kFrame = 1.0 / 60.0 + 1e-6;
  // Closed: every 7 to 13 s, all of them passers-by.
  std::vector<double> t = SpawnTimes(*world, *ai, 200.0);
  ASSERT_GE(t.size(), 15u);
  EXPECT_GE(t[0], 7.0 - kFrame);
  EXPECT_LE(t[0], 13.0 + kFrame);
  double shortest = 1e9, longest = 0;
  for (std::size_t i = 1; i < t.size(); ++i) {
    shortest = std::min(shortest, t[i] - t[i - 1]);
    longest = std::max(longest, t[i] - t[i - 1]);
  }
  EXPECT_GE(shortest, 7.0 - kFrame);
  EXPECT_LE(longest, 13.0 + kFrame);
  EXPECT_GT(longest - shortest, 2.0);  // drawn anew each time
  EXPECT_EQ(ai->shopInCounter.totalAI, 0);

  // Opened just after a spawn: that wait still lasts 7 to 13 s, the ones after 3 to 7 s.
  const double opened = t.back();
  ai->isShopOpen = true;
  t = SpawnTimes(*world, *ai, 100.0);
  ASSERT_GE(t.size(), 12u);
  EXPECT_GE(t[0] - opened, 7.0 - kFrame - 1.0 / 60.0);
  EXPECT_LE(t[0] - opened, 13.0 + kFrame);
  shortest = 1e9, longest = 0;
  for (std::size_t i = 1; i < t.size(); ++i) {
    shortest = std::min(shortest, t[i] - t[i - 1]);
    longest = std::max(longest, t[i] - t[i - 1]);
  }
  EXPECT_GE(shortest, 3.0 - kFrame);
  EXPECT_LE(longest, 7.0 + kFrame);
}

TEST_F(Spawner, AFullShopSendsEveryoneOnUntilACustomerBeginsToLeave) {
  ai->isShopOpen = true;
  ai->shopInCounter.maxAI = 2;
  int most = 0;
  // Ten minutes of an open shop whose one rack empties: never more inside than the limit, never
  // fewer than none, and once the rack is empty nobody else comes in.
  for (int s = 0; s < 600; ++s) {
    world->Step(1.0);
    int inside = 0;
    for (const game::AI_Character* c : People())
      inside += c->isCustomer && c->stage() != game::AI_Character::Stage::Leaving ? 1 : 0;
    EXPECT_EQ(inside, ai->shopInCounter.totalAI) << "at " << s;
    EXPECT_LE(ai->shopInCounter.totalAI, ai->shopInCounter.maxAI);
    EXPECT_GE(ai->shopInCounter.totalAI, 0);
    most = std::max(most, ai->shopInCounter.totalAI);
  }
  EXPECT_EQ(most, 2);
  EXPECT_EQ(Products(*data->insideShopRack[0]), 0);
  EXPECT_EQ(ai->shopInCounter.totalAI, 0);
}

}  // namespace
}  // namespace customers_test
