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

constexpr Vec2 kCard{2000, 1240};  // fits the 1350 units of height a wide phone leaves
constexpr float kRowWidth = 1240;

// A label on the left and an amount on the right; returns the amount's text.
w::Text* AmountRow(GameObject* parent, const std::string& name, const std::string& label, float y,
                   const std::string& textName) {
  GameObject* row = Node(parent, name + "Row", {0.f, 0.f}, {0, y}, {kRowWidth, 100}, {0.f, 0.f});
  Label(Node(row, name + "LabelRow", {0.f, 0.5f}, {40, 0}, {700, 100}, {0.f, 0.5f}), name + "Label",
        label, 58, pal::Muted(), false, TextAlign::Left);
  auto* value = Label(Node(row, name + "ValueRow", {1.f, 0.5f}, {-40, 0}, {500, 100}, {1.f, 0.5f}),
                      textName, "0.00", 68, pal::Cream(), true, TextAlign::Right);
  auto* rule = Panel(row, name + "Rule", {0.5f, 1.f}, {0, 0}, {kRowWidth - 80, 4},
                     Color::Hex(0xFFF4E2, 0.08f), 2, {0.5f, 1.f});
  rule->raycastTarget = false;
  return value;
}

// A square, thumb-sized button showing a sign.
w::Button* StepButton(GameObject* parent, const std::string& name, const std::string& sprite,
                      Vec2 anchor, Vec2 pivot) {
  auto* b = TextButton(parent, name, "", anchor, {0, 0}, {150, 150}, pal::NavyLight(), 64, pivot);
  Icon(b->gameObject(), name + "Icon", sprite, {0.5f, 0.5f}, {0, 0}, {110, 110});
  return b;
}

}  // namespace

game::EnterPrices* BuildPricePanel(GameObject* hud) {
  // The dimmer takes every touch, so nothing behind the panel reacts while it is open.
  GameObject* root = Fill(hud, "PricePanel");
  root->AddComponent<w::Image>()->color = Color::Hex(0x0B1219, 0.6f);
  auto* panel = root->AddComponent<game::EnterPrices>();

  auto* cardImg = Panel(root, "PriceCard", {0.5f, 0.5f}, {0, 0}, kCard, pal::Navy(), 60);
  cardImg->shadow = true;
  GameObject* card = cardImg->gameObject();
  Label(Node(card, "PriceTitleRow", {0.5f, 0.f}, {0, 105}, {1200, 140}), "PriceTitle",
        "Set the price", 88, pal::Cream(), true);
  auto* close =
      IconButton(card, "PriceCloseButton", "cross", {1.f, 0.f}, {-50, 45}, 130, {1.f, 0.f});

  // The product's picture on a lighter tile.
  auto* frame = Panel(card, "PricePictureFrame", {0.f, 0.f}, {80, 200}, {540, 540},
                      pal::NavyLight(), 54, {0.f, 0.f});
  frame->raycastTarget = false;
  auto* icon = Icon(frame->gameObject(), "PriceIcon", "", {0.5f, 0.5f}, {0, 0}, {440, 440});
  icon->color = pal::White();

  // The chosen price, large, then what it is measured against.
  GameObject* info = Node(card, "PriceInfo", {0.f, 0.f}, {680, 200}, {kRowWidth, 540}, {0.f, 0.f});
  auto* pill = Panel(info, "PriceValuePill", {0.f, 0.f}, {0, 0}, {kRowWidth, 210}, pal::NavyLight(),
                     50, {0.f, 0.f});
  pill->raycastTarget = false;
  Label(
      Node(pill->gameObject(), "PriceValueLabelRow", {0.f, 0.5f}, {50, 0}, {500, 120}, {0.f, 0.5f}),
      "PriceValueLabel", "Selling price", 60, pal::Muted(), false, TextAlign::Left);
  auto* priceTxt = Label(
      Node(pill->gameObject(), "PriceValueRow", {1.f, 0.5f}, {-50, 0}, {700, 180}, {1.f, 0.5f}),
      "PriceValueText", "0.00", 124, pal::Gold(), true, TextAlign::Right);
  auto* costTxt = AmountRow(info, "PriceCost", "Cost", 235, "PriceCostText");
  auto* marketTxt = AmountRow(info, "PriceMarket", "Market price", 335, "PriceMarketText");
  auto* profitTxt = AmountRow(info, "PriceProfit", "Profit per unit", 435, "PriceProfitText");

  // The slider between the step buttons. The last tenth of its track costs energy: a strip
  // under the track and a bolt above it say so.
  GameObject* sliderRow =
      Node(card, "PriceSliderRow", {0.f, 0.f}, {80, 800}, {1840, 150}, {0.f, 0.f});
  auto* minus = StepButton(sliderRow, "PriceMinusButton", "minus", {0.f, 0.5f}, {0.f, 0.5f});
  auto* plus = StepButton(sliderRow, "PricePlusButton", "plus", {1.f, 0.5f}, {1.f, 0.5f});
  constexpr float kTrack = 1420;
  auto* zone = Panel(sliderRow, "PriceEnergyZone", {0.5f, 0.5f}, {kTrack * 0.45f, 50},
                     {kTrack * 0.1f, 16}, pal::Gold(), 8);
  zone->raycastTarget = false;
  Icon(sliderRow, "PriceEnergyZoneIcon", "bolt", {0.5f, 0.5f}, {kTrack * 0.45f, -85}, {64, 64});
  GameObject* sliderObj = Node(sliderRow, "PriceSlider", {0.5f, 0.5f}, {0, 0}, {kTrack, 120});
  sliderObj->AddComponent<w::Image>()->color = Color::Hex(0x000000, 0.0f);  // takes the finger
  auto* slider = sliderObj->AddComponent<w::Slider>();
  slider->minValue = panel->minimumPrice;
  slider->maxValue = 1;
  slider->fillColor = pal::Teal();
  slider->trackColor = Color::Hex(0x000000, 0.35f);

  // Bottom: raise the range, what the price costs in energy, save.
  auto* flashBack = Panel(card, "PriceFlashButton", {0.f, 1.f}, {80, -70}, {600, 150},
                          Color::Hex(0x7A5AD8), 75, {0.f, 1.f});
  flashBack->shadow = true;
  GameObject* flashObj = flashBack->gameObject();
  Icon(flashObj, "PriceFlashIcon", "bolt", {0.f, 0.5f}, {95, 0}, {112, 112});
  Label(Node(flashObj, "PriceFlashLabelRow", {0.f, 0.5f}, {165, 0}, {400, 120}, {0.f, 0.5f}),
        "PriceFlashLabel", "Max +100", 64, pal::White(), true, TextAlign::Left);
  auto* flash = flashObj->AddComponent<w::Button>();

  auto* energyBack = Panel(card, "PriceEnergyPill", {0.5f, 1.f}, {0, -70}, {560, 150},
                           pal::NavyLight(), 75, {0.5f, 1.f});
  energyBack->raycastTarget = false;
  GameObject* energyObj = energyBack->gameObject();
  Icon(energyObj, "PriceEnergyIcon", "energy", {0.f, 0.5f}, {80, 0}, {112, 112});
  Label(Node(energyObj, "PriceEnergyLabelRow", {0.f, 0.5f}, {150, 0}, {260, 110}, {0.f, 0.5f}),
        "PriceEnergyLabel", "Energy", 56, pal::Muted(), false, TextAlign::Left);
  auto* energyTxt =
      Label(Node(energyObj, "PriceEnergyRow", {1.f, 0.5f}, {-55, 0}, {150, 120}, {1.f, 0.5f}),
            "PriceEnergyText", "0", 84, pal::Cream(), true, TextAlign::Right);

  auto* ok = TextButton(card, "PriceOkButton", "OK", {1.f, 1.f}, {-80, -70}, {560, 150},
                        pal::Teal(), 80, {1.f, 1.f});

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
  ok->onClick.Add([panel] { panel->Save(); });
  flash->onClick.Add([panel] { panel->Flash(); });
  close->onClick.Add([panel] { panel->Close(); });
  minus->onClick.Add([panel] { panel->AddPrice(-kPriceStep); });
  plus->onClick.Add([panel] { panel->AddPrice(kPriceStep); });

  root->SetActive(false);
  game::UIManager::Instance()->enterPrices = panel;
  return panel;
}

}  // namespace content
