/*
 * Builds the price entry card under the HUD and hands its widgets to the game::EnterPrices
 * component that runs it. The layout goes from the outside in: dimmer, card, amounts, slider, then
 * the bottom buttons, with the widgets that the component needs kept in local pointers. Those
 * pointers are stored in the component first, and then the slider and button events are bound to
 * its methods, so input travels from a widget through a small lambda into EnterPrices. The tree is
 * hidden and registered with UIManager last, after the wiring is done.
 */
#include "content/ui/PricePanel.h"

#include <cmath>

#include "content/Palette.h"
#include "content/ui/UiKit.h"
#include "game/core/UIManager.h"
#include "game/shelves/EnterPrices.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;
using eng::ui::Color;
using eng::ui::TextAlign;

namespace {

// On a canvas of its own that shrinks it where the screen is smaller than the card.
constexpr Vec2 kCard{2000, 1300};
// The info block starts at x = 680 on the card, and 680 + 1240 = 1920 leaves 80 units to the right
// edge of the 2000-unit card, the same margin the picture has on the left. A change to either
// width means redoing that sum.
constexpr float kRowWidth = 1240;

// A label on the left and an amount on the right, `y` down the parent; `textName` names the
// amount's text.
struct AmountRowParams {
  // Prefix for the names of the row's objects: "PriceCost" gives PriceCostRow, PriceCostLabel,
  // PriceCostRule and so on. Only the amount's text is left out of this, as it takes `textName`
  // unchanged.
  std::string name{};
  std::string label{};
  float y = 0;
  std::string textName{};
};

// Returns the amount's text.
w::Text* AmountRow(GameObject* parent, const AmountRowParams& p) {
  // With anchor and pivot both at the top left, `y` is the distance from the parent's top edge to
  // the row's own. Rows are 100 units tall, so callers stack them without gaps by stepping `y` by
  // 100.
  GameObject* row = Node(parent, {.name = p.name + "Row",
                                  .anchor = {0.f, 0.f},
                                  .position = {0, p.y},
                                  .size = {kRowWidth, 100},
                                  .pivot = {0.f, 0.f}});
  // Label fills the object it is given, so each text gets a Node of its own to set its box. The
  // label's box hangs from the row's left edge and the amount's from the right edge, both inset by
  // 40.
  Label(Node(row, {.name = p.name + "LabelRow",
                   .anchor = {0.f, 0.5f},
                   .position = {40, 0},
                   .size = {700, 100},
                   .pivot = {0.f, 0.5f}}),
        {.name = p.name + "Label",
         .text = p.label,
         .fontSize = 58,
         .color = pal::Muted(),
         .align = TextAlign::Left});
  auto* value = Label(Node(row, {.name = p.name + "ValueRow",
                                 .anchor = {1.f, 0.5f},
                                 .position = {-40, 0},
                                 .size = {500, 100},
                                 .pivot = {1.f, 0.5f}}),
                      {.name = p.textName,
                       .text = "0.00",
                       .fontSize = 68,
                       .color = pal::Cream(),
                       .bold = true,
                       .align = TextAlign::Right});
  // A thin line along the bottom of the row. It is 1240 - 80 = 1160 wide and centred, so its ends
  // match the 40-unit inset of the texts.
  auto* rule = Panel(row, {.name = p.name + "Rule",
                           .anchor = {0.5f, 1.f},
                           .size = {kRowWidth - 80, 4},
                           .pivot = {0.5f, 1.f},
                           .color = Color::Hex(0xFFF4E2, 0.08f),
                           .radius = 2});
  rule->raycastTarget = false;
  return value;
}

// A square, thumb-sized button showing a sign; `anchor` is also its pivot.
w::Button* StepButton(GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 anchor) {
  // The label stays empty because the sign is an icon laid on top. Sharing `anchor` with the pivot
  // keeps the button inside the parent: {1, 0.5} puts its right edge on the parent's right edge.
  // TextButton rounds corners by half the height, so 150 by 150 comes out as a circle.
  auto* b = TextButton(parent, {.name = name,
                                .anchor = anchor,
                                .size = {kTouchSize, kTouchSize},
                                .pivot = anchor,
                                .color = pal::NavyLight(),
                                .fontSize = 64});
  // Icon turns off its own touch handling, so a press on the sign still reaches the button
  // beneath.
  Icon(b->gameObject(), {.name = name + "Icon", .size = {110, 110}, .sprite = sprite});
  return b;
}

}  // namespace

// `hud` must not be null, and should sit on a canvas, since the panel takes its scale from there.
// The UIManager instance must already exist, because it is written to at the end.
game::EnterPrices* BuildPricePanel(GameObject* hud, const game::PriceEnergyTiers& energy) {
  // The dimmer takes every touch, so nothing behind the panel reacts while it is open.
  GameObject* root = PanelCanvas(hud, "PricePanel", kPricePanelOrder, kCard);
  root->AddComponent<w::Image>()->color = Color::Hex(0x0B1219, 0.6f);
  // Added before the widgets because the slider below reads its lower limit from this component.
  auto* panel = root->AddComponent<game::EnterPrices>();
  panel->energyTiers = energy;

  auto* cardImg =
      Panel(root, {.name = "PriceCard", .size = kCard, .color = pal::Navy(), .radius = 60});
  cardImg->shadow = true;
  GameObject* card = cardImg->gameObject();
  Label(Node(card, {.name = "PriceTitleRow",
                    .anchor = {0.5f, 0.f},
                    .position = {0, 40},
                    .size = {1200, 140},
                    .pivot = {0.5f, 0.f}}),
        {.name = "PriceTitle",
         .text = "Set the price",
         .fontSize = 88,
         .color = pal::Cream(),
         .bold = true});
  auto* close = IconButton(card, {.name = "PriceCloseButton",
                                  .anchor = {1.f, 0.f},
                                  .position = {-40, 40},
                                  .size = kTouchSize,
                                  .pivot = {1.f, 0.f},
                                  .sprite = "cross"});

  // The product's picture on a lighter tile.
  auto* frame = Panel(card, {.name = "PricePictureFrame",
                             .anchor = {0.f, 0.f},
                             .position = {80, 220},
                             .size = {520, 520},
                             .pivot = {0.f, 0.f},
                             .color = pal::NavyLight(),
                             .radius = 54});
  frame->raycastTarget = false;
  // Created without a sprite; the panel receives the pointer as iconImage. The 440-unit picture
  // leaves 40 units of the 520-unit tile showing on each side.
  auto* icon = Icon(frame->gameObject(), {.name = "PriceIcon", .size = {440, 440}});
  icon->color = pal::White();

  // The chosen price, large, then what it is measured against.
  GameObject* info = Node(card, {.name = "PriceInfo",
                                 .anchor = {0.f, 0.f},
                                 .position = {680, 220},
                                 .size = {kRowWidth, 520},
                                 .pivot = {0.f, 0.f}});
  auto* pill = Panel(info, {.name = "PriceValuePill",
                            .anchor = {0.f, 0.f},
                            .size = {kRowWidth, 200},
                            .pivot = {0.f, 0.f},
                            .color = pal::NavyLight(),
                            .radius = 50});
  pill->raycastTarget = false;
  Label(Node(pill->gameObject(), {.name = "PriceValueLabelRow",
                                  .anchor = {0.f, 0.5f},
                                  .position = {50, 0},
                                  .size = {500, 120},
                                  .pivot = {0.f, 0.5f}}),
        {.name = "PriceValueLabel",
         .text = "Selling price",
         .fontSize = 60,
         .color = pal::Muted(),
         .align = TextAlign::Left});
  auto* priceTxt = Label(Node(pill->gameObject(), {.name = "PriceValueRow",
                                                   .anchor = {1.f, 0.5f},
                                                   .position = {-50, 0},
                                                   .size = {700, 180},
                                                   .pivot = {1.f, 0.5f}}),
                         {.name = "PriceValueText",
                          .text = "0.00",
                          .fontSize = 124,
                          .color = pal::Gold(),
                          .bold = true,
                          .align = TextAlign::Right});
  // The pill takes the top 200 units of the 520-unit block and the three rows run from 215 to 515.
  // There is no room for a fourth: it would reach down to 835 on the card, over the bolt and into
  // the slider row.
  auto* costTxt = AmountRow(
      info, {.name = "PriceCost", .label = "Cost", .y = 215, .textName = "PriceCostText"});
  auto* marketTxt = AmountRow(
      info,
      {.name = "PriceMarket", .label = "Market price", .y = 315, .textName = "PriceMarketText"});
  auto* profitTxt = AmountRow(
      info,
      {.name = "PriceProfit", .label = "Profit per unit", .y = 415, .textName = "PriceProfitText"});

  // The slider between the step buttons. The top of its range costs energy: a strip under that
  // part of the track and a bolt above it say so; the panel moves them with the maximum.
  GameObject* sliderRow = Node(card, {.name = "PriceSliderRow",
                                      .anchor = {0.f, 0.f},
                                      .position = {80, 830},
                                      .size = {1840, kTouchSize},
                                      .pivot = {0.f, 0.f}});
  auto* minus = StepButton(sliderRow, "PriceMinusButton", "minus", {0.f, 0.5f});
  auto* plus = StepButton(sliderRow, "PricePlusButton", "plus", {1.f, 0.5f});
  // Centred in the 1840-unit row, the track starts at (1840 - 1420) / 2 = 210. The step buttons
  // take 150 at each end, which leaves 60 units between button and track.
  constexpr float kTrack = 1420;
  // Has the same size and centre as the slider object below, so a position along one is the same
  // position along the other. Both must keep using kTrack, or the energy marks would drift from
  // the slider.
  GameObject* track = Node(sliderRow, {.name = "PriceEnergyTrack", .size = {kTrack, kTouchSize}});
  // Zero width, so no strip is marked until the panel sizes it. Its centre is 50 units below the
  // track's, which puts it at 117 to 133 in the 150-unit row.
  auto* zone = Panel(track, {.name = "PriceEnergyZone",
                             .position = {0, 50},
                             .size = {0, 16},
                             .color = pal::Gold(),
                             .radius = 8});
  zone->raycastTarget = false;
  // Centred 120 units above the middle of the track, the bolt covers 753 to 817 on the card. That
  // is the gap between the info block, which ends at 740, and the slider row, which begins at 830.
  auto* zoneIcon = Icon(
      track,
      {.name = "PriceEnergyZoneIcon", .position = {0, -120}, .size = {64, 64}, .sprite = "bolt"});
  GameObject* sliderObj = Node(sliderRow, {.name = "PriceSlider", .size = {kTrack, kTouchSize}});
  sliderObj->AddComponent<w::Image>()->color = Color::Hex(0x000000, 0.0f);  // takes the finger
  auto* slider = sliderObj->AddComponent<w::Slider>();
  // Read from the component once, here, so that both start from the same lower limit. The upper
  // limit of 1 is just a starting value.
  slider->minValue = panel->minimumPrice;
  slider->maxValue = 1;
  slider->fillColor = pal::Teal();
  slider->trackColor = Color::Hex(0x000000, 0.35f);

  // Bottom: raise the range, what OK would charge in energy, save.
  auto* flashBack = Panel(card, {.name = "PriceFlashButton",
                                 .anchor = {0.f, 1.f},
                                 .position = {80, -70},
                                 .size = {640, kTouchSize},
                                 .pivot = {0.f, 1.f},
                                 .color = Color::Hex(0x7A5AD8),
                                 .radius = kTouchSize / 2});
  flashBack->shadow = true;
  // Put together by hand because TextButton centres its label over the whole button. Here the bolt
  // is centred at 85 and so ends at 135, and the caption starts at 150.
  GameObject* flashObj = flashBack->gameObject();
  Icon(flashObj, {.name = "PriceFlashIcon",
                  .anchor = {0.f, 0.5f},
                  .position = {85, 0},
                  .size = {100, 100},
                  .sprite = "bolt"});
  Label(Node(flashObj, {.name = "PriceFlashLabelRow",
                        .anchor = {0.f, 0.5f},
                        .position = {150, 0},
                        .size = {460, 130},
                        .pivot = {0.f, 0.5f}}),
        {.name = "PriceFlashLabel",
         .text = "+100 to the maximum",
         .fontSize = 54,
         .color = pal::White(),
         .bold = true,
         .align = TextAlign::Left})
      ->wrap = true;  // two lines
  // Placed on the object that carries the pill's image, as TextButton does, so the button covers
  // the pill and not just its caption.
  auto* flash = flashObj->AddComponent<w::Button>();

  // The bottom row is tightly measured: the raise button covers 80 to 720, this pill 820 to 1340
  // and OK 1440 to 1920, with 100 units between neighbours. Widening one means moving the others.
  auto* energyBack = Panel(card, {.name = "PriceEnergyPill",
                                  .anchor = {0.f, 1.f},
                                  .position = {820, -70},
                                  .size = {520, kTouchSize},
                                  .pivot = {0.f, 1.f},
                                  .color = pal::NavyLight(),
                                  .radius = kTouchSize / 2});
  // It only shows a figure, so unlike its two neighbours it takes no touches.
  energyBack->raycastTarget = false;
  GameObject* energyObj = energyBack->gameObject();
  Icon(energyObj, {.name = "PriceEnergyIcon",
                   .anchor = {0.f, 0.5f},
                   .position = {80, 0},
                   .size = {100, 100},
                   .sprite = "energy"});
  Label(Node(energyObj, {.name = "PriceEnergyLabelRow",
                         .anchor = {0.f, 0.5f},
                         .position = {145, 0},
                         .size = {230, 110},
                         .pivot = {0.f, 0.5f}}),
        {.name = "PriceEnergyLabel",
         .text = "Energy",
         .fontSize = 56,
         .color = pal::Muted(),
         .align = TextAlign::Left});
  auto* energyTxt = Label(Node(energyObj, {.name = "PriceEnergyRow",
                                           .anchor = {1.f, 0.5f},
                                           .position = {-50, 0},
                                           .size = {110, 120},
                                           .pivot = {1.f, 0.5f}}),
                          {.name = "PriceEnergyText",
                           .text = "0",
                           .fontSize = 84,
                           .color = pal::Cream(),
                           .bold = true,
                           .align = TextAlign::Right});

  auto* ok = TextButton(card, {.name = "PriceOkButton",
                               .anchor = {1.f, 1.f},
                               .position = {-80, -70},
                               .size = {480, kTouchSize},
                               .pivot = {1.f, 1.f},
                               .label = "OK",
                               .color = pal::Teal(),
                               .fontSize = 80});

  // The panel changes where these two marks sit, so it gets their RectTransforms instead of the
  // images. The lookup finds one because Node adds it to each element it creates.
  panel->energyZone = zone->gameObject()->GetComponent<w::RectTransform>();
  panel->energyZoneIcon = zoneIcon->gameObject()->GetComponent<w::RectTransform>();
  // These pointers are set before any callback is bound, so a callback never runs on a panel that
  // is still missing its widgets.
  panel->okButton = ok;
  panel->flashButton = flash;
  panel->iconImage = icon;
  panel->energyTxt = energyTxt;
  panel->costTxt = costTxt;
  panel->priceTxt = priceTxt;
  panel->marketPriceTxt = marketTxt;
  panel->profitTxt = profitTxt;
  panel->slider = slider;

  // A drag lands on whole tenths, so prices read like prices; the step buttons keep to them.
  slider->onValueChanged.Add(
      [panel](float v) { panel->OnValueChanged(std::round(v * 10.f) / 10.f); });
  // The lambdas hold a bare pointer to the panel, so it has to live as long as the widgets do. It
  // sits on the root object, which is an ancestor of each of them.
  ok->onClick.Add([panel] { panel->Save(); });
  flash->onClick.Add([panel] { panel->Flash(); });
  close->onClick.Add([panel] { panel->Close(); });
  // The step of 0.1 matches the slider's rounding, where 2.34 becomes round(23.4) / 10 = 2.3 and
  // 2.25 becomes 2.3 as well. A step that is not a whole number of tenths would reach prices that
  // a drag cannot.
  minus->onClick.Add([panel] { panel->AddPrice(-kPriceStep); });
  plus->onClick.Add([panel] { panel->AddPrice(kPriceStep); });

  // The objects are not created hidden, so this is what keeps the panel closed at first; opening
  // it means activating the root again.
  root->SetActive(false);
  game::UIManager::Instance()->enterPrices = panel;
  return panel;
}

}  // namespace content
