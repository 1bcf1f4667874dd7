#include "content/ui/GameHud.h"

#include "content/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/ui/Joystick.h"
#include "game/core/UIManager.h"
#include "game/input/DesktopSticks.h"
#include "game/player/JoystickController.h"
#include "game/settings/Switch.h"
#include "game/ui/SelectableUI.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;
using eng::ui::Color;

namespace {

eng::ui::Joystick* Stick(GameObject* hud, const std::string& name, eng::Vec2 anchor,
                         eng::Vec2 pos) {
  auto* base = Icon(hud, name, "stickBase", anchor, pos, {460, 460});
  base->raycastTarget = true;  // the whole disc takes the finger
  GameObject* g = base->gameObject();
  auto* knob = Icon(g, name + "Knob", "stickKnob", {0.5f, 0.5f}, {0, 0}, {200, 200});
  auto* stick = g->AddComponent<eng::ui::Joystick>();
  stick->knob = knob->gameObject();
  return stick;
}

// A dark card in the middle of a full-screen dimmer.
GameObject* Modal(GameObject* hud, const std::string& name, eng::Vec2 size,
                  const std::string& title) {
  GameObject* dim = Fill(hud, name);
  dim->AddComponent<eng::ui::Image>()->color = Color::Hex(0x0B1219, 0.55f);
  auto* card = Panel(dim, name + "Card", {0.5f, 0.5f}, {0, 0}, size, pal::Navy(), 60);
  card->shadow = true;
  GameObject* c = card->gameObject();
  Label(Node(c, name + "TitleRow", {0.5f, 0.f}, {0, 110}, {size.x, 140}), name + "Title", title, 96,
        pal::Cream(), true);
  dim->SetActive(false);
  return c;
}

// One row of the settings card: a label on the left, an ON/OFF toggle on the right.
// The switch itself lives on `owner`, which is always active, so that the stored state is
// applied when the scene starts and not only once the panel is first opened.
template <class S>
S* SwitchRow(GameObject* owner, GameObject* card, const std::string& name, const std::string& label,
             float y, game::DataNames key) {
  GameObject* row = Node(card, name + "Row", {0.5f, 0.f}, {0, y}, {1100, 130});
  Label(Node(row, name + "LabelRow", {0.f, 0.5f}, {0, 0}, {700, 130}, {0.f, 0.5f}), name + "Label",
        label, 64, pal::Cream(), false, eng::ui::TextAlign::Left);
  auto* toggle = Panel(row, name + "Toggle", {1.f, 0.5f}, {0, 0}, {280, 110},
                       Color::Hex(0x000000, 0.0f), 55, {1.f, 0.5f});
  GameObject* t = toggle->gameObject();
  auto* onBack = Panel(t, name + "On", {0.5f, 0.5f}, {0, 0}, {280, 110}, pal::Teal(), 55);
  Label(onBack->gameObject(), name + "OnText", "ON", 56, pal::White(), true);
  auto* offBack =
      Panel(t, name + "Off", {0.5f, 0.5f}, {0, 0}, {280, 110}, Color::Hex(0x5B6B7B), 55);
  Label(offBack->gameObject(), name + "OffText", "OFF", 56, pal::Cream(), true);
  auto* button = t->AddComponent<eng::ui::Button>();
  t->SetName(name + "Switch");
  auto* sw = owner->AddComponent<S>();
  sw->button = button;
  sw->on = onBack->gameObject();
  sw->off = offBack->gameObject();
  sw->dataNames = key;
  return sw;
}

}  // namespace

HudParts BuildGameControls(eng::World& world, GameObject* hud) {
  HudParts parts;
  parts.canvas = hud;
  auto* ui = game::UIManager::Instance();

  // Sticks: walking on the left thumb, looking on the right.
  GameObject* sticks = Fill(hud, "Sticks");
  auto* controller = sticks->AddComponent<game::JoystickController>();
  controller->move = Stick(sticks, "MoveStick", {0.f, 1.f}, {360, -340});
  controller->turn = Stick(sticks, "TurnStick", {1.f, 1.f}, {-360, -340});
  parts.sticks = controller;
  auto* desktop = sticks->AddComponent<game::DesktopSticks>();
  desktop->move = controller->move;
  desktop->turn = controller->turn;

  // The description line, above the sticks' reach.
  GameObject* selectable = Fill(hud, "SelectablePanel");
  auto* panel = selectable->AddComponent<game::SelectableUI>();
  auto* line =
      Panel(selectable, "DescriptionLine", {0.5f, 1.f}, {0, -620}, {1500, 130}, pal::HudBack(), 65);
  line->raycastTarget = false;
  panel->description.parent = line->gameObject();
  panel->description.description =
      Label(line->gameObject(), "DescriptionText", "", 60, pal::Cream(), true);
  line->gameObject()->SetActive(false);
  ui->selectableUI = panel;
  parts.selectable = panel;

  // Pause and settings, top right.
  auto* pauseButton =
      IconButton(hud, "PauseButton", "pause", {1.f, 0.f}, {-50, 50}, 130, {1.f, 0.f});
  auto* settingsButton =
      IconButton(hud, "SettingsButton", "gear", {1.f, 0.f}, {-210, 50}, 130, {1.f, 0.f});

  GameObject* pauseCard = Modal(hud, "PausePanel", {1100, 760}, "Paused");
  GameObject* pausePanel = pauseCard->parent();
  auto* resume = TextButton(pauseCard, "ResumeButton", "Resume", {0.5f, 0.5f}, {0, 20}, {640, 150},
                            pal::Orange(), 72);
  auto* pauseSettings = TextButton(pauseCard, "PauseSettingsButton", "Settings", {0.5f, 0.5f},
                                   {0, 210}, {640, 150}, pal::NavyLight(), 64);
  pauseButton->onClick.Add([ui, pausePanel] {
    pausePanel->SetActive(true);
    ui->Pause();
  });
  resume->onClick.Add([ui, pausePanel] {
    pausePanel->SetActive(false);
    ui->Resume();
  });

  GameObject* settingsCard = Modal(hud, "SettingsPanel", {1400, 1160}, "Settings");
  GameObject* settingsPanel = settingsCard->parent();
  auto* settings = hud->AddComponent<game::Settings>();
  settings->panel = settingsPanel;
  auto* audio = world.service<eng::AudioSystem>();
  auto* music = SwitchRow<game::AudioSourceSwitch>(hud, settingsCard, "Music", "Music", 260,
                                                   game::DataNames::music);
  music->audioMixer = audio ? audio->mixer(eng::AudioSystem::kMusicMixer) : nullptr;
  auto* sound = SwitchRow<game::AudioSourceSwitch>(hud, settingsCard, "Sound", "Sound effects", 410,
                                                   game::DataNames::sound);
  sound->audioMixer = audio ? audio->mixer(eng::AudioSystem::kEffectsMixer) : nullptr;
  SwitchRow<game::FpsSwitch>(hud, settingsCard, "Fps", "60 frames per second", 560,
                             game::DataNames::fps);
  SwitchRow<game::ShadowSwitch>(hud, settingsCard, "Shadow", "Shadows", 710,
                                game::DataNames::shadow);

  GameObject* sensRow = Node(settingsCard, "SensivityRow", {0.5f, 0.f}, {0, 860}, {1100, 130});
  Label(Node(sensRow, "SensivityLabelRow", {0.f, 0.5f}, {0, 0}, {500, 130}, {0.f, 0.5f}),
        "SensivityLabel", "Look speed", 64, pal::Cream(), false, eng::ui::TextAlign::Left);
  GameObject* sliderObj =
      Node(sensRow, "SensivitySlider", {1.f, 0.5f}, {0, 0}, {560, 70}, {1.f, 0.5f});
  sliderObj->AddComponent<eng::ui::Image>()->color = Color::Hex(0x000000, 0.0f);
  auto* slider = sliderObj->AddComponent<eng::ui::Slider>();
  slider->minValue = 30;
  slider->maxValue = 300;
  slider->wholeNumbers = true;
  auto* sens = hud->AddComponent<game::Sensivity>();
  sens->slider = slider;

  auto* close = TextButton(settingsCard, "SettingsCloseButton", "Done", {0.5f, 1.f}, {0, -110},
                           {520, 140}, pal::Orange(), 64);
  settingsButton->onClick.Add([settings] { settings->Open(); });
  pauseSettings->onClick.Add([settings] { settings->Open(); });
  close->onClick.Add([settings] { settings->Close(); });
  return parts;
}

}  // namespace content
