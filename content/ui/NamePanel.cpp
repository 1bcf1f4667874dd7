/*
 * Builds the dialog for renaming the shop and leaves it hidden. One pass creates a dimmed canvas
 * under the HUD object, a card on it, and on the card a title, a text field, a row of notes and
 * two buttons. The widgets are then tied to one StoreNamePanel component on the canvas root: typed
 * text, saving and closing all go through it, and no state is kept here. UIManager must exist
 * before the call, because the finished panel is stored in its instance.
 */
#include "content/ui/NamePanel.h"

#include "content/Palette.h"
#include "content/ui/UiKit.h"
#include "game/core/UIManager.h"
#include "game/identity/StoreNamePanel.h"
#include "game/identity/StoreNameRules.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;
using eng::ui::Color;
using eng::ui::TextAlign;

namespace {

// On a canvas of its own that shrinks it where the screen is smaller than the card. The field
// holds twenty of the widest letters at its font size.
constexpr Vec2 kCard{1900, 920};
// Shared by the field and the row of notes under it, so their edges line up; on the 1900-unit card
// it leaves 100 units on each side.
constexpr float kFieldWidth = 1700;
// 1700 / 20 gives each letter 85 units, a little more than this font size; a larger font or a
// longer limit needs a wider field.
constexpr float kFieldFont = 76;

}  // namespace

game::StoreNamePanel* BuildStoreNamePanel(GameObject* hud) {
  // The dimmer takes every touch, so nothing behind the panel reacts while it is open.
  GameObject* root = PanelCanvas(hud, "StoreNamePanel", kPanelOrder, kCard);
  root->AddComponent<w::Image>()->color = Color::Hex(0x0B1219, 0.6f);
  auto* panel = root->AddComponent<game::StoreNamePanel>();

  auto* cardImg =
      Panel(root, {.name = "StoreNameCard", .size = kCard, .color = pal::Navy(), .radius = 60});
  cardImg->shadow = true;
  GameObject* card = cardImg->gameObject();
  Label(Node(card, {.name = "StoreNameTitleRow",
                    .anchor = {0.5f, 0.f},
                    .position = {0, 50},
                    .size = {1300, 140},
                    .pivot = {0.5f, 0.f}}),
        {.name = "StoreNameTitle",
         .text = "Name your shop",
         .fontSize = 88,
         .color = pal::Cream(),
         .bold = true});
  // Anchor and pivot are both the top right corner, so the negative x moves the button 40 units
  // inward from the card's edge.
  auto* close = IconButton(card, {.name = "StoreNameCloseButton",
                                  .anchor = {1.f, 0.f},
                                  .position = {-40, 40},
                                  .size = kTouchSize,
                                  .pivot = {1.f, 0.f},
                                  .sprite = "cross"});
  Label(Node(card, {.name = "StoreNameSubtitleRow",
                    .anchor = {0.5f, 0.f},
                    .position = {0, 200},
                    .size = {1500, 90},
                    .pivot = {0.5f, 0.f}}),
        {.name = "StoreNameSubtitle",
         .text = "It goes up on the sign over the shop front",
         .fontSize = 56,
         .color = pal::Muted()});

  auto* fieldBack = Panel(card, {.name = "StoreNameInput",
                                 .anchor = {0.5f, 0.f},
                                 .position = {0, 330},
                                 .size = {kFieldWidth, 190},
                                 .pivot = {0.5f, 0.f},
                                 .color = pal::White(),
                                 .radius = 12});  // the focus ring's corners
  // The input sits on the white panel itself, so the field is as large as its 1700 by 190
  // background.
  auto* input = fieldBack->gameObject()->AddComponent<w::TextInput>();
  input->fontSize = kFieldFont;
  input->textColor = Color::Hex(0x1E2430);

  // The field ends at 330 + 190 = 520, so this row starts 25 units below it.
  GameObject* notes = Node(card, {.name = "StoreNameNotes",
                                  .anchor = {0.5f, 0.f},
                                  .position = {0, 545},
                                  .size = {kFieldWidth, 90},
                                  .pivot = {0.5f, 0.f}});
  Label(Node(notes, {.name = "StoreNameRuleRow",
                     .anchor = {0.f, 0.5f},
                     .position = {20, 0},
                     .size = {1200, 90},
                     .pivot = {0.f, 0.5f}}),
        {.name = "StoreNameRule",
         .text = "Latin letters, digits and signs",
         .fontSize = 54,
         .color = pal::Muted(),
         .align = TextAlign::Left});
  // The text here is only what the label starts with; the panel receives the label as countTxt
  // below. The rule takes 1220 units from the left and this takes 380 from the right, which leaves
  // 100 of the 1700 between them.
  auto* count = Label(Node(notes, {.name = "StoreNameCountRow",
                                   .anchor = {1.f, 0.5f},
                                   .position = {-20, 0},
                                   .size = {360, 90},
                                   .pivot = {1.f, 0.5f}}),
                      {.name = "StoreNameCount",
                       .text = "0 / 20",
                       .fontSize = 58,
                       .color = pal::Cream(),
                       .bold = true,
                       .align = TextAlign::Right});

  auto* ok = TextButton(card, {.name = "StoreNameOkButton",
                               .anchor = {0.5f, 1.f},
                               .position = {0, -70},
                               .size = {560, kTouchSize},
                               .pivot = {0.5f, 1.f},
                               .label = "Save name",
                               .color = pal::Teal(),
                               .fontSize = 72});

  // The handlers below capture the panel by raw pointer. That relies on the panel component living
  // on the root that also holds these widgets.
  panel->input = input;
  panel->countTxt = count;
  input->onValueChanged.Add([panel](const std::string& t) { panel->OnValueChanged(t); });
  ok->onClick.Add([panel] { panel->ChangeName(); });
  close->onClick.Add([panel] { panel->Close(); });

  // Hidden only after everything is built and wired; whoever opens the dialog activates this root,
  // which is the returned component's own object.
  root->SetActive(false);
  game::UIManager::Instance()->storeNamePanel = panel;
  return panel;
}

}  // namespace content
