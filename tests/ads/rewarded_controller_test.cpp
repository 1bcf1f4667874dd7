// The ad loaders, the shared controller and the caller's wait, on a scripted service.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsTestSupport.h"
#include "engine/input/Input.h"
#include "engine/platform/PrefStore.h"
#include "game/ads/AdsController.h"
#include "game/ads/ConnectController.h"
#include "game/data/Data.h"
#include "support/GameFixture.h"
#include "support/LocalServer.h"

namespace {

using game::AdsController;
using game::RewardedController;
using game::RewardTicket;
using Phase = game::RewardedController::Phase;
using testing_support::ScriptedProvider;

// Runs the waits, as the bank's component would.
struct Waiter : eng::ComponentT<Waiter> {
  static constexpr const char* kTypeName = "Waiter";
};

class RewardedControllerTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    waiter = world->CreateObject("waiter")->AddComponent<Waiter>();
  }
  // The shared controller with both loaders on one scripted service, woken together as the
  // scene would build it.
  AdsController* Build(const std::string& checkAddress = "") {
    eng::World::ConstructionScope scope(*world);
    auto* obj = world->CreateObject("AdsController");
    connect = obj->AddComponent<game::ConnectController>();
    EXPECT_TRUE(connect->SetAddress(checkAddress));
    general = obj->AddComponent<RewardedController>();
    general->rewardedId = "unit-general";
    garbage = obj->AddComponent<game::RewardedGarbageController>();
    garbage->garbageRewardedId = "unit-garbage";
    for (RewardedController* l : {general, static_cast<RewardedController*>(garbage)}) {
      l->provider = provider;
      l->connect = connect;
      l->testDeviceIds = {"device-1"};
    }
    ads = obj->AddComponent<AdsController>();
    ads->rewardedController = general;
    ads->rewardedGarbageController = garbage;
    return ads;
  }
  void Frame() { world->Frame(1.f / 60); }
  testing_support::ScriptedAd* GeneralAd() { return provider->latest["unit-general"]; }
  // A wait as the bank runs it, counting what it paid.
  void Wait(RewardTicket ticket, int& paid) {
    waiter->StartCoroutine(
        RewardedController::WaitForReward(std::move(ticket), [&paid] { ++paid; }));
  }

  std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
  game::ConnectController* connect = nullptr;
  RewardedController* general = nullptr;
  game::RewardedGarbageController* garbage = nullptr;
  AdsController* ads = nullptr;
  Waiter* waiter = nullptr;
};

TEST_F(RewardedControllerTest, OnlineLoadersConfigureTheServiceAndKeepOneAdOfTheirUnit) {
  Build();
  EXPECT_FALSE(general->canShowAds());  // nothing before the first frame
  Frame();
  EXPECT_TRUE(general->canShowAds());
  EXPECT_TRUE(garbage->canShowAds());
  EXPECT_EQ(provider->units, (std::vector<std::string>{"unit-general", "unit-garbage"}));
  EXPECT_TRUE(provider->pauseWhileShowing);
  EXPECT_EQ(provider->testDevices, std::vector<std::string>{"device-1"});
  EXPECT_EQ(provider->initialized, 2);

  // Closed or failed to open: a fresh ad is requested the next frame.
  ads->ShowRewarded("", 1);
  GeneralAd()->Close();
  EXPECT_TRUE(general->canShowAds());  // not destroyed inside its own callback
  Frame();
  EXPECT_EQ(provider->units.size(), 3u);
  EXPECT_EQ(provider->units.back(), "unit-general");
  EXPECT_FALSE(GeneralAd()->shown);  // a fresh one
  ads->ShowRewardedGarbage("", 1);
  provider->latest["unit-garbage"]->FailToShow();
  Frame();
  EXPECT_EQ(provider->units.back(), "unit-garbage");
  EXPECT_TRUE(garbage->canShowAds());
}

TEST_F(RewardedControllerTest, AFailedLoadIsRetriedAfterAPauseAndAStaleAnswerIsIgnored) {
  provider->answerAtOnce = false;
  Build();
  Frame();
  ASSERT_EQ(provider->pending.size(), 2u);
  provider->AnswerLoad(/*fail=*/true);  // the general loader's request
  world->Step(RewardedController::kLoadRetrySeconds / 2);
  EXPECT_EQ(provider->pending.size(), 1u);
  world->Step(RewardedController::kLoadRetrySeconds);
  ASSERT_EQ(provider->pending.size(), 2u);
  EXPECT_EQ(general->phase(), Phase::loading);
  // A newer request replaced an older one still open: only the newer answer counts.
  general->LoadAd();
  provider->AnswerLoad();  // the garbage loader's
  provider->AnswerLoad();  // the general loader's replaced request
  EXPECT_FALSE(general->canShowAds());
  provider->AnswerLoad();
  EXPECT_TRUE(general->canShowAds());
  EXPECT_TRUE(garbage->canShowAds());
}

TEST_F(RewardedControllerTest, NothingLoadedMeansNothingShownAndNoWait) {
  provider->answerAtOnce = false;
  Build();
  Frame();
  const RewardTicket t = ads->ShowRewarded("garbageUse", 10);
  EXPECT_FALSE(t.valid());
  EXPECT_TRUE(t.settled());
  EXPECT_FALSE(general->canShowAds());
  EXPECT_FALSE(general->canTakeReward);
  int paid = 0;
  Wait(t, paid);
  world->Step(1);
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(game::Data("garbageUse").hasKey());
}

TEST_F(RewardedControllerTest, EarnedRewardWritesItsValueAndTheWaitPaysOneFrameLater) {
  Build();
  Frame();
  const RewardTicket t = ads->ShowRewarded("garbageUse", 13);
  int paid = 0;
  Wait(t, paid);
  Frame();
  EXPECT_EQ(paid, 0);
  GeneralAd()->Earn();
  EXPECT_TRUE(general->canTakeReward);
  EXPECT_TRUE(t.earned());
  EXPECT_EQ(game::Data("garbageUse").value(), 13);
  EXPECT_EQ(general->dataName, "null");
  EXPECT_EQ(general->dataValue, 0);
  Frame();  // the wait reads it at this frame's end
  EXPECT_EQ(paid, 0);
  Frame();  // and pays at the next one's
  EXPECT_EQ(paid, 1);
  world->Step(1);
  EXPECT_EQ(paid, 1);
  // The callers' empty name leaves no key behind.
  ads->ShowRewarded("", 1);
  GeneralAd()->Earn();
  EXPECT_FALSE(prefs->HasKey(""));
}

// An ad closed early and a later ad shown for another caller: the shared flag turns true for
// the later one, but only the wait that started it collects.
TEST_F(RewardedControllerTest, AWaitWhoseAdClosedEarlyNeverCollectsALaterReward) {
  Build();
  Frame();
  int money = 0, energy = 0;
  const RewardTicket first = ads->ShowRewarded("", 1);
  Wait(first, money);
  GeneralAd()->Close();
  Frame();
  Frame();
  EXPECT_TRUE(first.settled());
  EXPECT_FALSE(first.earned());
  EXPECT_FALSE(general->canTakeReward);

  const RewardTicket second = ads->ShowRewarded("", 1);
  ASSERT_TRUE(second.valid());
  Wait(second, energy);
  GeneralAd()->Earn();
  GeneralAd()->Close();
  EXPECT_TRUE(general->canTakeReward);  // the design's flag, shared by both waits
  world->Step(1);
  EXPECT_EQ(money, 0);
  EXPECT_EQ(energy, 1);
  EXPECT_FALSE(first.earned());
}

TEST_F(RewardedControllerTest, ASecondRequestWhileAnAdShowsLeavesTheShowingOneToItsWait) {
  Build();
  Frame();
  int a = 0, b = 0;
  const RewardTicket showing = ads->ShowRewarded("", 1);
  Wait(showing, a);
  const RewardTicket extra = ads->ShowRewarded("", 1);  // the ad is on screen already
  EXPECT_FALSE(extra.valid());
  Wait(extra, b);
  GeneralAd()->Earn();
  world->Step(0.5);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(RewardedControllerTest, ASecondControllerRemovesItselfAndTheFirstOutlivesSceneChanges) {
  world->RegisterScene(0, "A", [](eng::World&, eng::Scene&) {});
  world->RegisterScene(1, "B", [](eng::World& w, eng::Scene&) { w.CreateObject("InB"); });
  world->LoadScene(0);
  AdsController* first = Build();
  Frame();
  auto* second = world->CreateObject("Copy")->AddComponent<AdsController>();
  EXPECT_EQ(AdsController::Instance(), first);
  Frame();
  EXPECT_EQ(world->Find("Copy"), nullptr);
  (void)second;
  const std::size_t units = provider->units.size();
  world->LoadScene(1);
  Frame();
  EXPECT_NE(world->Find("InB"), nullptr);
  EXPECT_EQ(AdsController::Instance(), first);
  EXPECT_EQ(world->Find("AdsController"), first->gameObject());
  EXPECT_TRUE(first->rewardedController->canShowAds());
  EXPECT_EQ(provider->units.size(), units);  // the loaders did not start again
}

TEST_F(RewardedControllerTest, AControllerMadeOnDemandHasLoadersButNoAds) {
  AdsController* made = AdsController::Instance();
  ASSERT_NE(made, nullptr);
  world->Step(0.5);
  ASSERT_TRUE(made->rewardedController);
  ASSERT_TRUE(made->rewardedGarbageController);
  EXPECT_NE(made->rewardedController.get(),
            static_cast<RewardedController*>(made->rewardedGarbageController.get()));
  EXPECT_FALSE(made->rewardedController->canShowAds());
  EXPECT_FALSE(made->ShowRewarded("", 1).valid());
}

// Offline: the loaders check again every 5 s, never while a finger is on the screen, and load
// once the address answers.
TEST_F(RewardedControllerTest, OfflineLoadersWaitForAQuietFrameAndRetryEveryFiveSeconds) {
  eng::Input input(*world);
  testing_support::LocalServer server;
  ASSERT_TRUE(server.ok());
  const std::string address = "127.0.0.1:" + std::to_string(server.port());
  server.Stop();  // refused from now on
  Build(address);
  input.FingerDown(0, {100, 100});
  world->Step(3);
  EXPECT_EQ(connect->checksMade(), 0);  // the player is touching the screen
  input.FingerUp(0, {100, 100});
  world->Step(game::ConnectController::kQuietSeconds / 2);
  EXPECT_EQ(connect->checksMade(), 0);
  world->Step(game::ConnectController::kQuietSeconds);
  EXPECT_EQ(connect->checksMade(), 1);  // both loaders, one check
  EXPECT_EQ(general->phase(), Phase::offline);
  EXPECT_FALSE(ads->ShowRewarded("", 1).valid());
  world->Step(RewardedController::kOfflineRetrySeconds - 1.5);
  EXPECT_EQ(connect->checksMade(), 1);
  ASSERT_TRUE(server.Listen(server.port())) << "the port was taken meanwhile";
  world->Step(2);
  EXPECT_EQ(connect->checksMade(), 2);
  EXPECT_TRUE(general->canShowAds());
  EXPECT_TRUE(garbage->canShowAds());
}

TEST_F(RewardedControllerTest, WithNoAddressALoaderLoadsAtOnceEvenWhileThePlayerActs) {
  eng::Input input(*world);
  Build();
  input.FingerDown(0, {100, 100});
  Frame();
  EXPECT_TRUE(general->canShowAds());
  EXPECT_EQ(connect->checksMade(), 0);  // nothing was checked, nothing blocked
}

}  // namespace
