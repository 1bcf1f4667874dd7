/*
 * Drives the game's shared services and small UI components in a bare world, with frames stepped
 * by hand. The service tests look up Instance before, during and after creation, duplication and
 * removal. The two managers are then paused, released and ended to see which events each raises
 * and in what order. The rest covers the loading bar, level label, save files and canvas scale.
 * Start-up work and the removal of duplicates need a frame, so one is run before their results are
 * read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/Loading.h"
#include "game/core/UIManager.h"
#include "game/ui/LoadingBarFake.h"
#include "game/ui/SceneControl.h"
#include "game/ui/UIScaler.h"
#include "support/GameFixture.h"
#include "support/SaveFiles.h"

namespace {

using namespace game;

class ManagersTest : public testing_support::GameFixture {};

TEST_F(ManagersTest, SecondServiceRemovesItselfAndInstanceKeepsTheFirst) {
  auto* first = world->CreateObject("ui")->AddComponent<UIManager>();
  auto* second = world->CreateObject("ui2")->AddComponent<UIManager>();
  EXPECT_EQ(UIManager::Instance(), first);
  world->Frame(1.f / 60);
  EXPECT_EQ(world->Find("ui2"), nullptr);
  EXPECT_EQ(UIManager::Instance(), first);
  (void)second;
}

TEST_F(ManagersTest, InstanceCreatesANamedObjectOnce) {
  EXPECT_EQ(world->Find("GameActions"), nullptr);
  auto* a = GameActions::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), "GameActions");
  EXPECT_EQ(GameActions::Instance(), a);
  world->Frame(1.f / 60);
  EXPECT_EQ(GameActions::Instance(), a);
}

// Instance finds ui inside the scope, before it wakes. If waking then took the already known
// service for a duplicate, ui would remove itself; the frame gives such a removal time to happen.
TEST_F(ManagersTest, ServiceFoundBeforeItsOwnCreationStepStays) {
  UIManager* ui;
  {
    eng::World::ConstructionScope scope(*world);
    ui = world->CreateObject("ui")->AddComponent<UIManager>();
    // Another object asks for it before the service has woken.
    EXPECT_EQ(UIManager::Instance(), ui);
  }
  world->Frame(1.f / 60);
  EXPECT_NE(world->Find("ui"), nullptr);
  EXPECT_EQ(UIManager::Instance(), ui);
}

TEST_F(ManagersTest, RemovedServiceIsReplacedOnNextLookup) {
  auto* a = GameActions::Instance();
  world->DestroyImmediate(a->gameObject());
  auto* b = GameActions::Instance();
  ASSERT_NE(b, nullptr);
  // A stale pointer would be non-null as well, so finding the object by name is what shows that a
  // new one was made.
  EXPECT_NE(world->Find("GameActions"), nullptr);
}

// Release at 0 s, new block at 0.5 s: at 0.95 s the UI is still blocked, at 1.05 s it is free. The
// later block neither cancels the pending release nor restarts its second.
TEST_F(ManagersTest, BlockingReleaseIsNotCancelledByANewBlock) {
  auto* ui = world->CreateObject("ui")->AddComponent<UIManager>();
  world->Frame(1.f / 60);
  ui->SetBlocking(true);
  ui->SetBlocking(false);
  world->Step(0.5);
  ui->SetBlocking(true);
  EXPECT_TRUE(ui->blockingUI());
  world->Step(0.45);
  EXPECT_TRUE(ui->blockingUI());
  world->Step(0.1);
  EXPECT_FALSE(ui->blockingUI());  // one second after the release, despite the later block
}

TEST_F(ManagersTest, PauseFreezesTimeAndOnlyUIManagerTellsTheHub) {
  auto* gm = world->CreateObject("gm")->AddComponent<GameManager>();
  auto* ui = world->CreateObject("ui")->AddComponent<UIManager>();
  int paused = 0, resumed = 0;
  GameActions::Instance()->pauseHandler.Add([&] { ++paused; });
  GameActions::Instance()->resumeHandler.Add([&] { ++resumed; });
  gm->Pause();
  EXPECT_EQ(world->time.timeScale, 0.f);
  EXPECT_EQ(paused, 0);
  // Without this, the zero scale checked after ui->Pause could be left over from gm. The final
  // count of one resume also shows that Continue tells the hub nothing.
  gm->Continue();
  ui->Pause();
  EXPECT_EQ(world->time.timeScale, 0.f);
  EXPECT_EQ(paused, 1);
  ui->Resume();
  EXPECT_EQ(world->time.timeScale, 1.f);
  EXPECT_EQ(resumed, 1);
}

// A win runs the UI manager's events before the game manager's, and in each the default end before
// the win; a run goes the other way round. The run handlers are added in the opposite order to the
// one expected, so the order of subscribing cannot explain the result.
TEST_F(ManagersTest, EventOrderOfTheTwoManagers) {
  std::vector<std::string> log;
  auto* gm = world->CreateObject("gm")->AddComponent<GameManager>();
  auto* ui = world->CreateObject("ui")->AddComponent<UIManager>();
  auto rec = [&](const char* s) { return [&log, s] { log.push_back(s); }; };
  ui->gameEvents.onLoadScene.Add(rec("ui.load"));
  gm->gameEvents.onLoadScene.Add(rec("gm.load"));
  ui->gameEvents.endEvents.defaultEnd.Add(rec("ui.end"));
  ui->gameEvents.endEvents.win.Add(rec("ui.win"));
  gm->gameEvents.endEvents.defaultEnd.Add(rec("gm.end"));
  gm->gameEvents.endEvents.win.Add(rec("gm.win"));
  gm->gameEvents.endEvents.lose.Add(rec("gm.lose"));
  ui->gameEvents.runHandler.Add(rec("ui.run"));
  gm->gameEvents.runHandler.Add(rec("gm.run"));
  world->Frame(1.f / 60);  // Start: the load events
  gm->OnWinGame();
  gm->OnRun();
  EXPECT_EQ(log, (std::vector<std::string>{"ui.load", "gm.load", "ui.end", "ui.win", "gm.end",
                                           "gm.win", "gm.run", "ui.run"}));
  log.clear();
  gm->OnLoseGame();
  EXPECT_EQ(log, (std::vector<std::string>{"ui.end", "gm.end", "gm.lose"}));
}

TEST_F(ManagersTest, InfoDefaults) {
  Info info;
  EXPECT_EQ(info.width, 0.f);
  EXPECT_EQ(info.maxRaycastDistance, 20.f);
  EXPECT_EQ(info.raycastDistance, 5.f);
  EXPECT_EQ(info.doing, "none");
  EXPECT_FALSE(info.isHandFull);
  EXPECT_EQ(info.totalNps, 0);
  EXPECT_FALSE(info.isDayTime);
}

TEST_F(ManagersTest, LoadingBarFinishesInTheFrameThatReachesThreeSeconds) {
  auto* root = world->CreateObject("loading");
  auto* bar = root->AddComponent<LoadingBarFake>();
  auto* shown = world->CreateObject("bar");
  shown->SetActive(false);
  bar->loadingObject = shown;
  bar->fillImage = shown->AddComponent<eng::ui::Image>();
  int done = 0;
  std::uint64_t doneFrame = 0;
  bar->loadingDone.Add([&] {
    ++done;
    doneFrame = world->time.frameCount;
  });
  world->Frame(0.25f);
  EXPECT_TRUE(shown->activeSelf());
  // One frame before the loop and ten in it make 11 x 0.25 = 2.75 s, so the next reaches 3 s in
  // frame 12. Quarters add up without rounding error, which lets the test demand the exact frame.
  for (int i = 0; i < 10; ++i) world->Frame(0.25f);  // 2.75 s
  EXPECT_EQ(done, 0);
  EXPECT_NEAR(bar->fillImage->fillAmount, 2.75f / 3.f, 1e-5f);
  world->Frame(0.25f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(doneFrame, 12u);
  EXPECT_FALSE(shown->activeSelf());
  world->Step(2.0);
  EXPECT_EQ(done, 1);
}

// With no FakeLevelId stored, filling the label also writes the key as 1.
TEST_F(ManagersTest, LevelLabelSeedsFakeLevelId) {
  auto* g = world->CreateObject("hud");
  auto* sc = g->AddComponent<SceneControl>();
  auto* t = g->AddComponent<eng::ui::Text>();
  sc->levelText = {t};
  world->Frame(1.f / 60);
  EXPECT_EQ(t->text, "Level 1");
  EXPECT_EQ(prefs->GetInt("FakeLevelId"), 1);
}

TEST_F(ManagersTest, LoadingCreatesFolderAndFilesWithoutTruncating) {
  world->CreateObject("loading")->AddComponent<Loading>();
  world->Frame(1.f / 60);
  for (const char* f : {"dataController", "productList", "deliveryInfo", "boxList"})
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + f + ".json")) << f;
  testing_support::WriteRawSave(SaveFolder(), JsonFileNames::boxList, "{\"a\":1}\n");
  Restart();
  world->CreateObject("loading")->AddComponent<Loading>();
  world->Frame(1.f / 60);
  // The raw line is seven characters and a newline, 8 bytes; a second start that truncated the
  // file would leave 0.
  EXPECT_EQ(std::filesystem::file_size(SaveFolder() + "boxList.json"), 8u);
}

TEST(UIScalerTest, ScaleByScreenWidth) {
  const struct {
    float width, offset, scale;
  } table[] = {{1080, 0.2f, 0.4f}, {1485, 0.2f, 0.7f}, {1801, 0.2f, 0.8f}, {1000, 0.2f, 0.3f},
               {1800, 0.2f, 0.7f}, {1484, 0.2f, 0.6f}, {1400, 0.2f, 0.4f}, {1401, 0.f, 0.8f}};
  for (auto& c : table) {
    eng::World w;
    w.screenWidth = static_cast<int>(c.width);
    UIScalerSO so{c.offset};
    auto* g = w.CreateObject("canvas");
    auto* canvas = g->AddComponent<eng::ui::Canvas>();
    g->AddComponent<UIScaler>()->uIScalerSO = &so;  // sized when created
    auto* s = g->GetComponent<UIScaler>();
    // The pointer is set only after AddComponent returns, so this call sizes the canvas with the
    // offset in place.
    s->RestoreSize();
    EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-6f) << c.width;
    EXPECT_EQ(s->infoWidth, c.width);
  }
}

}  // namespace
