// A customer's visit: the racks it picks, the walk from rack to rack, taking products, the
// line, paying and leaving; and the walkers that get stuck on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "customers/CustomerFixture.h"
#include "game/customers/StuckWatch.h"

namespace customers_test {
namespace {

using Stage = game::AI_Character::Stage;

class Customer : public CustomerFixture {
 protected:
  void SetUp() override {
    CustomerFixture::SetUp();
    ai->SetEnabled(false);  // characters come only when a test makes them
    ai->isShopOpen = true;
    ai->shopInCounter.maxAI = 1000;
    AddTemplate("Person");
  }
  // Racks along the back, `products` on each of their two shelves.
  void Racks(int count, int products = 3) {
    for (int i = 0; i < count; ++i)
      AddRack({-8.f + 4.f * static_cast<float>(i), 0.f, -6.f}, 2, products);
  }
  // The racks a new customer is going to: the one it walks to and those still to come.
  static std::vector<game::Rack*> Visits(const game::AI_Character& c) {
    std::vector<game::Rack*> v;
    if (c.targetRack) v.push_back(c.targetRack.get());
    for (const auto& r : c.racks) v.push_back(r.get());
    return v;
  }
  // Plays until `c` is gone or `until` holds, for at most `seconds`; the states it shows in
  // between (distances left out, repeats merged).
  std::vector<std::string> Follow(game::AI_Character* c, double seconds,
                                  const std::function<bool()>& until) {
    std::vector<std::string> seen;
    eng::Ref<game::AI_Character> alive(c);
    world->StepUntil(seconds, [&] {
      if (!alive || alive->gameObject()->pendingDestroy()) return true;
      const std::string& s = alive->iAmDoing;
      if (!s.empty() && !std::isdigit(static_cast<unsigned char>(s[0])) &&
          (seen.empty() || seen.back() != s))
        seen.push_back(s);
      return until();
    });
    return seen;
  }
};

TEST_F(Customer, PicksAtMostOneRackLessThanTheShopHoldsAndEachOnce) {
  const struct {
    int racks, emptyRacks;
    std::size_t fewest, most;
  } cases[] = {{1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 2}, {5, 0, 1, 4}, {5, 3, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.racks << " racks, " << c.emptyRacks << " empty");
    data->insideShopRack.clear();
    Racks(c.racks - c.emptyRacks);
    for (int i = 0; i < c.emptyRacks; ++i) AddRack({-8.f + 3.f * i, 0.f, 0.f}, 2, 0);
    std::set<std::size_t> counts;
    for (int k = 0; k < 40; ++k) {
      game::AI_Character* shopper = Shopper();
      // Picks that all land on empty racks leave nothing to visit: a passer-by.
      EXPECT_EQ(shopper->isCustomer, !Visits(*shopper).empty());
      const std::vector<game::Rack*> v = Visits(*shopper);
      counts.insert(v.size());
      EXPECT_EQ(std::set<game::Rack*>(v.begin(), v.end()).size(), v.size()) << "a rack twice";
      for (const game::Rack* r : v) EXPECT_FALSE(r->isEmpty());
    }
    EXPECT_EQ(*counts.begin(), c.fewest);
    EXPECT_EQ(*counts.rbegin(), c.most);
  }
  // A list that names a rack twice is one rack.
  data->insideShopRack.clear();
  game::Rack* only = AddRack({0.f, 0.f, -6.f}, 2, 3);
  data->insideShopRack.emplace_back(only);
  data->insideShopRack.emplace_back(only);
  EXPECT_EQ(Visits(*Shopper()), std::vector<game::Rack*>{only});
}

TEST_F(Customer, WithNothingToBuyACustomerWalksPastAndIsNotCounted) {
  for (int racks : {0, 3}) {
    SCOPED_TRACE(racks);
    data->insideShopRack.clear();
    for (int i = 0; i < racks; ++i) AddRack({-8.f + 4.f * i, 0.f, -6.f}, 2, 0);
    game::AI_Character* c = Shopper();
    EXPECT_FALSE(c->isCustomer);
    EXPECT_EQ(c->stage(), Stage::PassingBy);
    EXPECT_EQ(c->targetPos, ai->outPosition->position());
    EXPECT_EQ(ai->shopInCounter.totalAI, 0);
  }
}

TEST_F(Customer, ShopsRackByRackTakingOneProductFromEachAndJoinsTheLine) {
  Racks(3);
  BuildSurface();
  ai->my_Case = &line;
  game::AI_Character* c = nullptr;
  std::vector<game::Rack*> visits;
  // Until a customer who goes to two racks comes along.
  while (visits.size() != 2) {
    c = Shopper();
    visits = Visits(*c);
    if (visits.size() != 2) {
      c->ExitCheck();
      world->DestroyImmediate(c->gameObject());
    }
  }
  EXPECT_EQ(ai->shopInCounter.totalAI, 1);
  const std::vector<int> before = {Products(*visits[0]), Products(*visits[1])};
  double tookAt = -1, grabbedAt = -1;
  const auto seen = Follow(c, 60.0, [&] {
    if (tookAt < 0 && c->iAmDoing == "TakeProduct") tookAt = world->time.time;
    if (grabbedAt < 0 && c->bag->totalProduct() == 1) grabbedAt = world->time.time;
    return c->inLine();
  });
  const std::vector<std::string> oneRack = {"I am moving new Stand", "Move", "Arrived",
                                            "TakeProduct"};
  std::vector<std::string> expected = oneRack;
  expected.insert(expected.end(), oneRack.begin(), oneRack.end());
  expected.push_back("I am moving Case");
  EXPECT_EQ(seen, expected);
  // The product goes into the bag at the grab of the clip, not before.
  EXPECT_NEAR(grabbedAt - tookAt, 0.55, 0.05);
  EXPECT_EQ(c->bag->totalProduct(), 2);
  EXPECT_EQ(Products(*visits[0]), before[0] - 1);
  EXPECT_EQ(Products(*visits[1]), before[1] - 1);
  EXPECT_EQ(line.line, std::vector<game::AI_Character*>{c});
  EXPECT_EQ(ai->shopInCounter.totalAI, 1);  // inside until it begins to leave
  EXPECT_TRUE(c->bag->bagObject->activeSelf());

  // The line walks it to its place; there it stands in the others' way.
  ASSERT_TRUE(world->StepUntil(20.0, [&] { return c->IsArrive(0.2f); }));
  EXPECT_TRUE(c->navMesh->followsObject());
  // Served, it leaves: no longer counted, then gone at the exit.
  c->ExitCheck();
  EXPECT_EQ(ai->shopInCounter.totalAI, 0);
  EXPECT_EQ(c->iAmDoing, "Exit");
  EXPECT_FALSE(c->navMesh->followsObject());  // walking again
  eng::Ref<game::AI_Character> leaving(c);
  EXPECT_TRUE(world->StepUntil(30.0, [&] { return !leaving; }));
}

TEST_F(Customer, ARackEmptiedBeforeTheCustomerArrivesGivesNothingAndAnEmptyBagLeaves) {
  Racks(1);
  BuildSurface();
  ai->my_Case = &line;
  game::AI_Character* c = Shopper();
  game::Rack* rack = c->targetRack.get();
  while (rack->GetProduct(5)) {
  }
  double arrivedAt = -1, leftAt = -1;
  const auto seen = Follow(c, 60.0, [&] {
    if (arrivedAt < 0 && c->iAmDoing == "Arrived") arrivedAt = world->time.time;
    if (leftAt < 0 && c->iAmDoing == "Exit") leftAt = world->time.time;
    return leftAt >= 0;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"I am moving new Stand", "Move", "Arrived", "Exit"}));
  EXPECT_NEAR(leftAt - arrivedAt, 2.0, 0.05);  // a second to look, a second empty-handed
  EXPECT_TRUE(line.line.empty());
  EXPECT_EQ(ai->shopInCounter.totalAI, 0);
}

TEST_F(Customer, WithNoCounterToQueueAtACustomerWithProductsLeaves) {
  Racks(1);
  BuildSurface();
  game::AI_Character* c = Shopper();
  const auto seen = Follow(c, 60.0, [&] { return c->stage() == Stage::Leaving; });
  EXPECT_EQ(seen.back(), "Exit");
  EXPECT_EQ(c->bag->totalProduct(), 1);
  EXPECT_EQ(ai->shopInCounter.totalAI, 0);
}

TEST_F(Customer, LeavingLowersTheCountOnceAndNeverBelowZero) {
  Racks(2);
  game::AI_Character* first = Shopper();
  game::AI_Character* second = Shopper();
  ASSERT_EQ(ai->shopInCounter.totalAI, 2);
  first->ExitCheck();
  first->ExitCheck();  // the counter and the walk both
  EXPECT_EQ(ai->shopInCounter.totalAI, 1);
  second->ExitCheck();
  EXPECT_EQ(ai->shopInCounter.totalAI, 0);
  ai->shopInCounter.Remove();
  EXPECT_EQ(ai->shopInCounter.totalAI, 0);
}

TEST_F(Customer, FiftyOrLessOnTheDrawOffersTheCardAboveItTheCash) {
  Racks(1);
  ai->my_Case = &line;
  const struct {
    int draw;
    const char* offered;
  } cases[] = {{0, "card"}, {50, "card"}, {51, "cash"}, {99, "cash"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.draw);
    game::AI_Character* c = Shopper();
    c->Payment();  // the last scan: the hand goes out (and draws for itself)
    EXPECT_EQ(c->iAmDoing, "GiveMoney");
    EXPECT_EQ(c->animator->state(), "GiveMoney");
    c->payment->paymentCard->gameObject()->SetActive(false);
    c->payment->paymentCash->gameObject()->SetActive(false);
    c->payment->Open(k.draw);
    EXPECT_STREQ(c->payment->offered(), k.offered);
    const bool card = std::string(k.offered) == "card";
    const int cards = line.openedCard, cash = line.openedCash;
    game::IClickable* tapped = card ? static_cast<game::IClickable*>(c->payment->paymentCard.get())
                                    : c->payment->paymentCash.get();
    tapped->OnClick(5.5f);  // out of reach
    EXPECT_STREQ(c->payment->offered(), k.offered);
    tapped->OnClick(1.f);
    EXPECT_STREQ(c->payment->offered(), "");
    EXPECT_EQ(line.openedCard, cards + (card ? 1 : 0));
    EXPECT_EQ(line.openedCash, cash + (card ? 0 : 1));
    EXPECT_EQ(c->animator->state(), c->animator->defaultState);  // "Idle"
  }
}

TEST_F(Customer, AModelWithoutTheGrabStillTakesTheProduct) {
  ai->aI_Characters.clear();
  AddTemplate("Stiff", 1, /*withTakeClip=*/false);
  Racks(1);
  BuildSurface();
  game::AI_Character* c = Shopper();
  double tookAt = -1;
  Follow(c, 60.0, [&] {
    if (tookAt < 0 && c->iAmDoing == "TakeProduct") tookAt = world->time.time;
    return c->bag->totalProduct() == 1;
  });
  ASSERT_GE(tookAt, 0);
  EXPECT_NEAR(world->time.time - tookAt, game::AI_Character::kTakeTimeout, 0.05);
}

TEST(StuckWatch, AskTwiceForAWayThenGivesUpUnlessTheWalkerGetsNearer) {
  using V = game::StuckWatch::Verdict;
  game::StuckWatch w;
  const auto run = [&](float seconds, float from, float to) {
    V last = V::Walking;
    const int frames = static_cast<int>(seconds * 60.f);
    for (int i = 1; i <= frames && last == V::Walking; ++i)
      last = w.Tick(from + (to - from) * static_cast<float>(i) / frames, 1.f / 60.f);
    return last;
  };
  w.Reset();
  EXPECT_EQ(run(3.9f, 10.f, 10.f), V::Walking);
  EXPECT_EQ(run(0.2f, 10.f, 10.f), V::Reroute);
  EXPECT_EQ(run(4.1f, 10.f, 9.9f), V::GiveUp);  // a little nearer is no progress
  // Getting on resets the patience and the new way.
  w.Reset();
  EXPECT_EQ(run(4.1f, 10.f, 10.f), V::Reroute);
  EXPECT_EQ(run(3.f, 10.f, 8.f), V::Walking);
  EXPECT_EQ(run(4.1f, 8.f, 8.f), V::Reroute);
  // Right there is no holdup.
  w.Reset();
  EXPECT_EQ(run(10.f, 0.2f, 0.2f), V::Walking);
}

TEST_F(Customer, AWalkerWhoLostItsWayGetsANewOne) {
  Racks(1);
  BuildSurface();
  game::AI_Character* c = Shopper();
  world->Step(3.0);
  ASSERT_EQ(c->iAmDoing, "Move");
  c->navMesh->ResetPath();  // the way forgotten: it stands
  world->Step(0.5);         // time to brake
  const eng::Vec3 stood = c->gameObject()->position();
  world->Step(3.0);
  EXPECT_LT(glm::distance(c->gameObject()->position(), stood), 0.05f);
  EXPECT_TRUE(world->StepUntil(20.0, [&] { return c->bag->totalProduct() == 1; }));
}

TEST_F(Customer, ACustomerBoxedInMovesOnFromEachStepAndIsGoneInTheEnd) {
  // A pen round the spawn point: no way out.
  const eng::Vec3 at = ai->startPos->position();
  const struct {
    float x, z, w, d;
  } walls[] = {{0.f, -1.2f, 2.6f, 0.2f},
               {0.f, 1.2f, 2.6f, 0.2f},
               {-1.2f, 0.f, 0.2f, 2.6f},
               {1.2f, 0.f, 0.2f, 2.6f}};
  for (const auto& w : walls) {
    eng::GameObject* g = Point("PenWall", at + eng::Vec3(w.x, 1.f, w.z));
    g->AddComponent<eng::BoxCollider>(eng::Vec3(w.w, 2.f, w.d));
  }
  Racks(3);
  BuildSurface();
  ai->my_Case = &line;
  game::AI_Character* c = Shopper();
  const std::size_t racks = Visits(*c).size();
  eng::Ref<game::AI_Character> alive(c);
  std::vector<double> movedOn;  // when it gave up a rack, and when it began to leave
  game::Rack* heading = c->targetRack.get();
  ASSERT_TRUE(world->StepUntil(200.0, [&] {
    if (!alive) return true;
    if (alive->targetRack.get() != heading) {
      heading = alive->targetRack.get();
      movedOn.push_back(world->time.time);
    }
    return false;
  }));
  // A second's wait, then four seconds without getting nearer, a new way and four more at each
  // rack (a little longer at the first, while it still creeps into the pen's corner); then
  // leaving takes as long again before it is removed where it stands.
  ASSERT_EQ(movedOn.size(), racks);
  double last = 0;
  for (double t : movedOn) {
    EXPECT_GE(t - last, 8.9);
    EXPECT_LE(t - last, 12.0);
    last = t;
  }
  EXPECT_GE(world->time.time - last, 8.9);
  EXPECT_LE(world->time.time - last, 12.0);
  EXPECT_TRUE(line.line.empty());
  EXPECT_EQ(ai->shopInCounter.totalAI, 0);
  for (const game::Rack* r : data->insideShopRack) EXPECT_EQ(Products(*r), 6);
}

}  // namespace
}  // namespace customers_test
