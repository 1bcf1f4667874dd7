/*
 * Builds the main HUD controls: two touch sticks, the description line, the pause and settings
 * buttons, and the two modal panels these open. Widgets are made first and then wired to game
 * components, most of which sit on objects that stay active while the panels are hidden. Pausing
 * goes through the `UIManager`, and both ways into the settings lead to one `Settings` component.
 * The `UIManager` must exist before the build, since the description line is registered with it
 * and the pause handlers keep its pointer. The result hands out the canvas, the sticks and the
 * description line.
 */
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

// `pos` is the offset of the disc's centre from the anchored corner, with y growing downwards. At
// 360 units from both edges, a disc of radius 230 keeps 130 units clear of the screen's rim.
eng::ui::Joystick* Stick(GameObject* hud, const std::string& name, eng::Vec2 anchor,
                         eng::Vec2 pos) {
  auto* base = Icon(
      hud,
      {.name = name, .anchor = anchor, .position = pos, .size = {460, 460}, .sprite = "stickBase"});
  base->raycastTarget = true;  // the whole disc takes the finger
  GameObject* g = base->gameObject();
  auto* knob = Icon(g, {.name = name + "Knob", .size = {200, 200}, .sprite = "stickKnob"});
  auto* stick = g->AddComponent<eng::ui::Joystick>();
  // The knob is a child of the disc, so it moves along with it wherever the stick is placed.
  stick->knob = knob->gameObject();
  return stick;
}

// A dark card in the middle of a full-screen dimmer, on a canvas of its own that shrinks the
// card where the screen is too small for it.
GameObject* Modal(GameObject* hud, const std::string& name, eng::Vec2 size,
                  const std::string& title) {
  // `size` is the card's own size, passed so that the canvas knows how much must fit on the
  // screen. The dimmer fills the canvas whatever the card measures.
  GameObject* dim = PanelCanvas(hud, name, kPanelOrder, size);
  dim->AddComponent<eng::ui::Image>()->color = Color::Hex(0x0B1219, 0.55f);
  auto* card =
      Panel(dim, {.name = name + "Card", .size = size, .color = pal::Navy(), .radius = 60});
  card->shadow = true;
  GameObject* c = card->gameObject();
  Label(
      Node(c, {.name = name + "TitleRow",
               .anchor = {0.5f, 0.f},
               .position = {0, 40},
               .size = {size.x - 160, 140},
               .pivot = {0.5f, 0.f}}),
      {.name = name + "Title", .text = title, .fontSize = 96, .color = pal::Cream(), .bold = true});
  // The dimmer is switched off and takes the card with it. The card is what callers need for
  // adding content, and its parent is what they need for showing the panel.
  dim->SetActive(false);
  return c;
}

// The settings card: a title, six rows of a touch size with a small gap, and the close button.
// 1400 units tall, so that it fits a screen 800x450 at its own scale (1500 units tall).
constexpr eng::Vec2 kRowSize{1100, kTouchSize};
constexpr eng::Vec2 kToggleSize{280, kTouchSize};
// A row and the 10 units of space below it.
constexpr float kRowPitch = kTouchSize + 10;
constexpr float kFirstRow = 200;
constexpr int kSettingsRows = 6;
// Rows hang from the top of the card by their centre.
constexpr float RowY(int i) { return kFirstRow + kRowPitch * (static_cast<float>(i) + 0.5f); }
// From top to bottom: 200 for the title, six row pitches, a gap of 30, the close button and a
// margin of 60. That comes to 350 + 7 * kTouchSize, so 1400 for a touch size of 150. A new row
// needs kSettingsRows raised, or it would run into the close button.
constexpr float kSettingsHeight = kFirstRow + kRowPitch * kSettingsRows + 30 + kTouchSize + 60;
constexpr eng::Vec2 kSettingsCard{1400, kSettingsHeight};

// One row of the settings card: a label on the left, an ON/OFF toggle on the right.
struct SwitchRowParams {
  std::string name{};
  std::string label{};
  float y = 0;
  // The stored setting that the row switches. A row that leaves it out would share the one for
  // music, so each call names its own.
  game::DataNames key = game::DataNames::music;
};

// The switch itself lives on `owner`, which is always active, so that the stored state is
// applied when the scene starts and not only once the panel is first opened.
template <class S>
S* SwitchRow(GameObject* owner, GameObject* card, const SwitchRowParams& p) {
  // The base for the names of the row's parts, so it has to differ from row to row for them to be
  // found by name.
  const std::string& name = p.name;
  GameObject* row = Node(
      card, {.name = name + "Row", .anchor = {0.5f, 0.f}, .position = {0, p.y}, .size = kRowSize});
  // The label gets what the toggle leaves over, less a gap of 40: 1100 - 280 - 40 = 780 units.
  Label(Node(row, {.name = name + "LabelRow",
                   .anchor = {0.f, 0.5f},
                   .size = {kRowSize.x - kToggleSize.x - 40, kRowSize.y},
                   .pivot = {0.f, 0.5f}}),
        {.name = name + "Label",
         .text = p.label,
         .fontSize = 64,
         .color = pal::Cream(),
         .align = eng::ui::TextAlign::Left});
  // A fully transparent holder. The ON and OFF faces lie on top of each other inside it at the
  // same size, so swapping them doesn't move anything. A radius of half the height gives them
  // round ends.
  auto* toggle = Panel(row, {.name = name + "Toggle",
                             .anchor = {1.f, 0.5f},
                             .size = kToggleSize,
                             .pivot = {1.f, 0.5f},
                             .color = Color::Hex(0x000000, 0.0f),
                             .radius = kToggleSize.y / 2});
  GameObject* t = toggle->gameObject();
  auto* onBack = Panel(t, {.name = name + "On",
                           .size = kToggleSize,
                           .color = pal::Teal(),
                           .radius = kToggleSize.y / 2});
  Label(
      onBack->gameObject(),
      {.name = name + "OnText", .text = "ON", .fontSize = 56, .color = pal::White(), .bold = true});
  auto* offBack = Panel(t, {.name = name + "Off",
                            .size = kToggleSize,
                            .color = Color::Hex(0x5B6B7B),
                            .radius = kToggleSize.y / 2});
  Label(offBack->gameObject(), {.name = name + "OffText",
                                .text = "OFF",
                                .fontSize = 56,
                                .color = pal::Cream(),
                                .bold = true});
  // The button sits on the holder and not on a face, so it stays active whichever face is showing.
  auto* button = t->AddComponent<eng::ui::Button>();
  // Renamed after its children were made: the object to look for is "MusicSwitch", not
  // "MusicToggle".
  t->SetName(name + "Switch");
  // `S` must have the fields `button`, `on`, `off` and `dataNames`. One owner can carry several
  // switches of the same type, as it does for music and sound, so use the returned pointer to tell
  // them apart rather than a search by type.
  auto* sw = owner->AddComponent<S>();
  sw->button = button;
  sw->on = onBack->gameObject();
  sw->off = offBack->gameObject();
  sw->dataNames = p.key;
  return sw;
}

}  // namespace

HudParts BuildGameControls(eng::World& world, GameObject* hud) {
  HudParts parts;
  parts.canvas = hud;
  auto* ui = game::UIManager::Instance();

  // Sticks: walking on the left thumb, looking on the right.
  GameObject* sticks = Fill(hud, "Sticks");
  // The sticks are made before the other controls, so that those draw over them where they meet.
  auto* controller = sticks->AddComponent<game::JoystickController>();
  controller->move = Stick(sticks, "MoveStick", {0.f, 1.f}, {360, -360});
  controller->turn = Stick(sticks, "TurnStick", {1.f, 1.f}, {-360, -360});
  parts.sticks = controller;
  // Works on the same two sticks as the controller, so it can be wired only after they are made.
  // Whoever reads the sticks needn't know where the input came from.
  auto* desktop = sticks->AddComponent<game::DesktopSticks>();
  desktop->move = controller->move;
  desktop->turn = controller->turn;

  // The description line, under the top bar: well away from the screen's centre, where the
  // player aims, and from the shelf and ticket just below it.
  GameObject* selectable = Fill(hud, "SelectablePanel");
  // The component sits on the outer object, which stays active, while the line inside it is shown
  // and hidden. On the line itself it would be switched off together with it.
  auto* panel = selectable->AddComponent<game::SelectableUI>();
  auto* line = Panel(selectable, {.name = "DescriptionLine",
                                  .anchor = {0.5f, 0.f},
                                  .position = {0, kTopBarBottom + 30},
                                  .size = {1500, 130},
                                  .pivot = {0.5f, 0.f},
                                  .color = pal::HudBack(),
                                  .radius = 65});
  // The line is for reading only; touches on it go through to what is behind.
  line->raycastTarget = false;
  // Handed out as a transform, so that the line's place can be changed from outside.
  parts.hintLine = line->gameObject()->GetComponent<eng::ui::RectTransform>();
  panel->description.parent = line->gameObject();
  panel->description.description =
      Label(line->gameObject(),
            {.name = "DescriptionText", .fontSize = 60, .color = pal::Cream(), .bold = true});
  line->gameObject()->SetActive(false);
  ui->selectableUI = panel;
  parts.selectable = panel;

  // Pause and settings, top right.
  auto* pauseButton = IconButton(hud, {.name = "PauseButton",
                                       .anchor = {1.f, 0.f},
                                       .position = {-kTopBarMargin, kTopBarMargin},
                                       .size = kTouchSize,
                                       .pivot = {1.f, 0.f},
                                       .sprite = "pause"});
  // One button further in from the right edge: the margin, the width of the pause button and a gap
  // of 40.
  auto* settingsButton =
      IconButton(hud, {.name = "SettingsButton",
                       .anchor = {1.f, 0.f},
                       .position = {-(kTopBarMargin + kTouchSize + 40), kTopBarMargin},
                       .size = kTouchSize,
                       .pivot = {1.f, 0.f},
                       .sprite = "gear"});

  GameObject* pauseCard = Modal(hud, "PausePanel", {1100, 720}, "Paused");
  // The handlers switch the dimmer, not the card, so that both come and go together.
  GameObject* pausePanel = pauseCard->parent();
  auto* resume = TextButton(pauseCard, {.name = "ResumeButton",
                                        .anchor = {0.5f, 0.f},
                                        .position = {0, 260},
                                        .size = {640, kTouchSize},
                                        .pivot = {0.5f, 0.f},
                                        .label = "Resume",
                                        .color = pal::Orange(),
                                        .fontSize = 72});
  // Placed under the resume button with a gap of 60. With a touch size of 150 it runs from 470 to
  // 620, which leaves 100 units below it in the card of 720.
  auto* pauseSettings = TextButton(pauseCard, {.name = "PauseSettingsButton",
                                               .anchor = {0.5f, 0.f},
                                               .position = {0, 260 + kTouchSize + 60},
                                               .size = {640, kTouchSize},
                                               .pivot = {0.5f, 0.f},
                                               .label = "Settings",
                                               .color = pal::NavyLight(),
                                               .fontSize = 64});
  // Showing the panel and pausing the game belong together, and the resume button undoes both.
  // Hiding the panel in some other way would leave the game paused with no button in sight.
  pauseButton->onClick.Add([ui, pausePanel] {
    pausePanel->SetActive(true);
    ui->Pause();
  });
  resume->onClick.Add([ui, pausePanel] {
    pausePanel->SetActive(false);
    ui->Resume();
  });

  GameObject* settingsCard = Modal(hud, "SettingsPanel", kSettingsCard, "Settings");
  GameObject* settingsPanel = settingsCard->parent();
  // Lives on the HUD because the panel it opens is inactive at first.
  auto* settings = hud->AddComponent<game::Settings>();
  settings->panel = settingsPanel;
  // There may be no audio system. The switches are still built then, with a null mixer, so the
  // card keeps its rows.
  auto* audio = world.service<eng::AudioSystem>();
  auto* music = SwitchRow<game::AudioSourceSwitch>(
      hud, settingsCard,
      {.name = "Music", .label = "Music", .y = RowY(0), .key = game::DataNames::music});
  music->audioMixer = audio ? audio->mixer(eng::AudioSystem::kMusicMixer) : nullptr;
  auto* sound = SwitchRow<game::AudioSourceSwitch>(
      hud, settingsCard,
      {.name = "Sound", .label = "Sound effects", .y = RowY(1), .key = game::DataNames::sound});
  sound->audioMixer = audio ? audio->mixer(eng::AudioSystem::kEffectsMixer) : nullptr;
  SwitchRow<game::FpsSwitch>(
      hud, settingsCard,
      {.name = "Fps", .label = "60 frames per second", .y = RowY(2), .key = game::DataNames::fps});
  SwitchRow<game::ShadowSwitch>(
      hud, settingsCard,
      {.name = "Shadow", .label = "Shadows", .y = RowY(3), .key = game::DataNames::shadow});

  // Built by hand because it holds a slider in place of a toggle, but it takes row 4 of the same
  // grid. The label's 500 and the slider's 560 leave a gap of 40 in the row's 1100.
  GameObject* sensRow = Node(
      settingsCard,
      {.name = "SensivityRow", .anchor = {0.5f, 0.f}, .position = {0, RowY(4)}, .size = kRowSize});
  Label(Node(sensRow, {.name = "SensivityLabelRow",
                       .anchor = {0.f, 0.5f},
                       .size = {500, kRowSize.y},
                       .pivot = {0.f, 0.5f}}),
        {.name = "SensivityLabel",
         .text = "Look speed",
         .fontSize = 64,
         .color = pal::Cream(),
         .align = eng::ui::TextAlign::Left});
  GameObject* sliderObj = Node(sensRow, {.name = "SensivitySlider",
                                         .anchor = {1.f, 0.5f},
                                         .size = {560, kTouchSize},
                                         .pivot = {1.f, 0.5f}});
  // Invisible, but it gives the slider a surface of the full touch height to be grabbed by.
  sliderObj->AddComponent<eng::ui::Image>()->color = Color::Hex(0x000000, 0.0f);
  auto* slider = sliderObj->AddComponent<eng::ui::Slider>();
  // The range is set before the slider is handed to `Sensivity`, so a stored value meets the right
  // limits. Whole numbers make it move in steps of one.
  slider->minValue = 30;
  slider->maxValue = 300;
  slider->wholeNumbers = true;
  // On the HUD like the switches, so it doesn't depend on the settings panel having been opened.
  auto* sens = hud->AddComponent<game::Sensivity>();
  sens->slider = slider;
  SwitchRow<game::FrameTimeSwitch>(
      hud, settingsCard,
      {.name = "ShowFps", .label = "Frame time", .y = RowY(5), .key = game::DataNames::showFps});

  // Hung from the card's bottom edge by the same 60 units that kSettingsHeight sets aside for it.
  auto* close = TextButton(settingsCard, {.name = "SettingsCloseButton",
                                          .anchor = {0.5f, 1.f},
                                          .position = {0, -60},
                                          .size = {520, kTouchSize},
                                          .pivot = {0.5f, 1.f},
                                          .label = "Done",
                                          .color = pal::Orange(),
                                          .fontSize = 64});
  settingsButton->onClick.Add([settings] { settings->Open(); });
  // Leaves the pause panel active and the game paused; the settings open on top of that state.
  pauseSettings->onClick.Add([settings] { settings->Open(); });
  close->onClick.Add([settings] { settings->Close(); });
  return parts;
}

}  // namespace content
