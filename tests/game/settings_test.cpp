/*
 * Runs the real game and works its settings panel and pause buttons by name, then checks three
 * places: the stored preferences, the live state they control (mixer level, frame rate, light
 * shadows, turning speed) and what a new session makes of them. Starting again within a test is
 * the restart, and the stored values carry over to it. The drag test also counts the store's
 * syncs, to tell a change that is merely applied from one that is written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/PrefStore.h"
#include "engine/scene/Light.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/player/Movement.h"
#include "game/settings/Switch.h"
#include "support/FaultyDisk.h"
#include "support/GameSession.h"

namespace {

// The settings panel of the real game scene, driven as a player would through its buttons.
class SettingsTest : public testing_support::GameSession {
 protected:
  void SetUp() override {
    GameSession::SetUp();
    Start();
  }
  // Hides the base class's Start and calls it with the values used throughout these tests. Calling
  // it again in a test begins a new session on the same stored preferences.
  void Start() {
    GameSession::Start(4.0, 3);
    ASSERT_EQ(game->world().sceneIndex(), 1);
  }
  // Steps the game once after the click so that its effects can run before the caller looks. A
  // failed ASSERT leaves just this helper; the test itself goes on.
  void Click(const char* name) {
    std::string error;
    ASSERT_TRUE(game->ui().Click(name, &error)) << error;
    game->Step(0.05);
  }
  float MusicLevel() {
    // Starts at 1 so that a parameter that cannot be read does not pass for the 0 dB of music
    // switched on.
    float db = 1;
    game->world()
        .service<eng::AudioSystem>()
        ->mixer(eng::AudioSystem::kMusicMixer)
        ->GetFloat("myvolume", db);
    return db;
  }
};

TEST_F(SettingsTest, FirstStartStoresDefaultsAndAppliesThem) {
  auto& prefs = game->prefs();
  EXPECT_EQ(prefs.GetInt("music"), 1);
  EXPECT_EQ(prefs.GetInt("sound"), 1);
  EXPECT_EQ(prefs.GetInt("fps"), 1);
  // Shadows and the FPS display start off, the other switches on; the checks below look for the
  // matching live state.
  EXPECT_EQ(prefs.GetInt("shadow"), 0);
  EXPECT_EQ(prefs.GetInt("showFps"), 0);
  EXPECT_FLOAT_EQ(prefs.GetFloat("sensivity"), 150.f);
  EXPECT_EQ(MusicLevel(), 0.f);
  EXPECT_EQ(game->world().time.targetFrameRate, 60);
  for (auto* light : game->world().FindObjectsOfType<eng::Light>())
    EXPECT_EQ(light->shadows, eng::LightShadows::None);
  EXPECT_EQ(game->world().FindObjectOfType<game::Movement>()->rotateSpeed, 150.f);
}

TEST_F(SettingsTest, SwitchesStoreApplyAndSurviveARestart) {
  Click("SettingsButton");
  Click("MusicSwitch");
  Click("FpsSwitch");
  Click("ShadowSwitch");
  Click("ShowFpsSwitch");
  EXPECT_EQ(game->prefs().GetInt("music"), 0);
  EXPECT_EQ(game->prefs().GetInt("showFps"), 1);
  EXPECT_EQ(MusicLevel(), eng::AudioMixer::kSilentDb);
  EXPECT_EQ(game->world().time.targetFrameRate, 30);
  const auto lights = game->world().FindObjectsOfType<eng::Light>();
  // Without a light the loop below would check nothing and still pass.
  ASSERT_FALSE(lights.empty());
  for (auto* light : lights) EXPECT_EQ(light->shadows, eng::LightShadows::Soft);

  // Nothing is clicked between this start and the checks, so the levels and rates must come from
  // the store.
  Start();
  EXPECT_EQ(game->prefs().GetInt("music"), 0);
  EXPECT_EQ(game->prefs().GetInt("showFps"), 1);
  EXPECT_EQ(MusicLevel(), eng::AudioMixer::kSilentDb);
  EXPECT_EQ(game->world().time.targetFrameRate, 30);
  Click("SettingsButton");
  Click("MusicSwitch");
  Click("FpsSwitch");
  EXPECT_EQ(game->prefs().GetInt("music"), 1);
  EXPECT_EQ(MusicLevel(), 0.f);
  EXPECT_EQ(game->world().time.targetFrameRate, 60);
}

TEST_F(SettingsTest, ALightMadeAfterTheShadowSwitchIsLeftAlone) {
  // Made while the game is already running but before the click. It keeps None although the switch
  // turns shadows on, so the switch must not search for lights at the moment it is clicked.
  auto* late = game->world().CreateObject("LateLamp")->AddComponent<eng::Light>();
  Click("SettingsButton");
  Click("ShadowSwitch");
  EXPECT_EQ(late->shadows, eng::LightShadows::None);
}

TEST_F(SettingsTest, SensitivitySliderSetsTheTurningSpeed) {
  Click("SettingsButton");
  std::string error;
  ASSERT_TRUE(game->ui().SetValue("SensivitySlider", "75", &error)) << error;
  EXPECT_EQ(game->world().FindObjectOfType<game::Movement>()->rotateSpeed, 75.f);
  Start();
  EXPECT_EQ(game->world().FindObjectOfType<game::Movement>()->rotateSpeed, 75.f);
}

// A drag turns the view at every step and is stored once, when it ends: by the finger lifting,
// by the panel closing under it, or by the game quitting under it.
TEST_F(SettingsTest, ASensitivityDragIsStoredOnceWhenItEnds) {
  enum class End { Lift, ClosePanel, Quit };
  // Each round ends by setting the slider back to 150 and stopping, so the next begins from the
  // same stored value.
  for (const End end : {End::Lift, End::ClosePanel, End::Quit}) {
    SCOPED_TRACE(static_cast<int>(end));
    testing_support::FaultyDisk disk;  // counts the store's syncs from the next start
    Start();
    Click("SettingsButton");
    const eng::ui::Rect track = game->ui()
                                    .FindElement("SensivitySlider")
                                    ->GetComponent<eng::ui::RectTransform>()
                                    ->ScreenRect();
    const float y = track.center().y;
    const long before = disk.syncs();
    game->ui().PointerDown(0, {track.x + 1, y});
    float last = 0;
    // The finger sweeps the track from left to right twice: i = 49 is at 98% of the width, i = 50
    // is back at 0. Neighbouring steps are never at the same place, so each must give a new speed,
    // and the last one, i = 100, ends at the left edge.
    for (int i = 1; i <= 100; ++i) {
      game->ui().PointerMove(0, {track.x + track.w * (i % 50) / 50.f, y});
      const float speed = game->world().FindObjectOfType<game::Movement>()->rotateSpeed;
      // The first step has no earlier speed to compare with.
      if (i > 1) {
        EXPECT_NE(speed, last) << i;  // the view takes each new speed at once
      }
      last = speed;
    }
    EXPECT_EQ(disk.syncs(), before) << "stored during the drag";
    EXPECT_FLOAT_EQ(game->prefs().GetFloat("sensivity"), 150.f);
    switch (end) {
      case End::Lift:
        // Lifts at the right edge although the last move was at the left one. The stored value is
        // still expected to equal last, so the place of the lift is not taken as a new setting.
        game->ui().PointerUp(0, {track.x + track.w, y});
        break;
      case End::ClosePanel:
        Click("SettingsCloseButton");
        break;
      case End::Quit:
        Stop();
        break;
    }
    const long afterEnd = disk.syncs();
    EXPECT_GT(afterEnd, before);
    // After Quit there is no running game to ask, so that case is checked through the new session
    // below.
    if (end != End::Quit) {
      EXPECT_FLOAT_EQ(game->prefs().GetFloat("sensivity"), last);
      game->ui().PointerUp(0, {track.x + track.w, y});  // a late lift stores nothing more
      EXPECT_EQ(disk.syncs(), afterEnd);
    }
    Start();
    EXPECT_EQ(game->world().FindObjectOfType<game::Movement>()->rotateSpeed, last);
    std::string error;
    ASSERT_TRUE(game->ui().Click("SettingsButton", &error)) << error;
    ASSERT_TRUE(game->ui().SetValue("SensivitySlider", "150", &error)) << error;
    EXPECT_FLOAT_EQ(game->prefs().GetFloat("sensivity"), 150.f);  // a set stores at once
    Stop();                                                       // before the counting layer goes
  }
}

TEST_F(SettingsTest, PauseButtonFreezesTimeAndResumeRestoresIt) {
  Click("PauseButton");
  EXPECT_EQ(game->world().time.timeScale, 0.f);
  // The button has to work while the time scale is 0, or the game could not be resumed.
  Click("ResumeButton");
  EXPECT_EQ(game->world().time.timeScale, 1.f);
}

}  // namespace
