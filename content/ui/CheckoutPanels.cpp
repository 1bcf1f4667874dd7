/*
 * Builds two hidden cards at the left edge, one for cash and one for card payments, and a hidden
 * leave button on the HUD. Each card comes from the same helper and lays its keys on a shared grid
 * of three columns, whose sizes are added up into the card's height. A key press goes straight to
 * the `Cash` or `CreditCard` object through a handler that holds it by reference, so both objects
 * must outlive the panels. Each object also receives its panel's root, the object to switch on and
 * off.
 */
#include "content/ui/CheckoutPanels.h"

#include <string>

#include "content/Palette.h"
#include "content/ui/UiKit.h"
#include "game/checkout/Cash.h"
#include "game/checkout/CreditCard.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;
using eng::ui::Color;

namespace {

constexpr float kEdge = 60;  // from the screen's left edge
constexpr Vec2 kKey{240, 170};
constexpr float kGap = 24;
constexpr float kPad = 50;
constexpr float kTitle = 110;

// Left edge of a key in column 0, 1 or 2, measured from the card's left edge: 50, 314 and 578.
constexpr float ColumnX(int c) { return kPad + (kKey.x + kGap) * static_cast<float>(c); }
// Two margins, three keys and the two gaps between them: 100 + 720 + 48 = 868. The last key ends
// at 578 + 240 = 818, which leaves the right margin of 50.
constexpr float kCardWidth = kPad * 2 + kKey.x * 3 + kGap * 2;

// The cards sit this far below the middle, clear of the top bar: 1240 units are free under
// it on the shortest screen (1500 units).
constexpr float kBelowTopBar = 110;

// A card hung from the left edge, halfway down the room under the top bar, on a canvas that
// shrinks it where the screen is too small; an empty title leaves the top to the caller.
GameObject* SideCard(GameObject* hud, const std::string& name, Vec2 size,
                     const std::string& title) {
  // The height asked for holds the shift twice because the card is centred and then moved down:
  // moving it by 110 needs 110 more below the middle, and so 220 more in the whole height.
  GameObject* root =
      PanelCanvas(hud, name, kPanelOrder, {size.x + 2 * kEdge, size.y + 2 * kBelowTopBar});
  auto* card = Panel(root, {.name = name + "Card",
                            .anchor = {0.f, 0.5f},
                            .position = {kEdge, kBelowTopBar},
                            .size = size,
                            .pivot = {0.f, 0.5f},
                            .color = pal::HudBack(),
                            .radius = 50});
  card->shadow = true;
  GameObject* c = card->gameObject();
  // What is switched off is the root and not the card, so callers that get the card back must go
  // to its parent to show the panel.
  root->SetActive(false);
  if (title.empty()) return c;
  Label(
      Node(c, {.name = name + "TitleRow",
               .anchor = {0.5f, 0.f},
               .position = {0, kPad - 10},
               .size = {size.x - 2 * kPad, kTitle},
               .pivot = {0.5f, 0.f}}),
      {.name = name + "Title", .text = title, .fontSize = 68, .color = pal::Cream(), .bold = true});
  return c;
}

// `y` is the key's top edge, counted down from the top of the card. A `width` above the default
// lets a key run over the columns to its right.
eng::ui::Button* Key(GameObject* card, const std::string& name, const std::string& label, int col,
                     float y, Color color, float width = kKey.x) {
  return TextButton(card, {.name = name,
                           .anchor = {0.f, 0.f},
                           .position = {ColumnX(col), y},
                           .size = {width, kKey.y},
                           .pivot = {0.f, 0.f},
                           .label = label,
                           .color = color,
                           .fontSize = 72});
}

}  // namespace

CheckoutPanels BuildCheckoutPanels(GameObject* hud, game::Cash& cash, game::CreditCard& card,
                                   const std::vector<MoneyPiece>& pieces) {
  CheckoutPanels out;

  // Cash: notes in two rows, coins in two, then take back, clear and accept.
  const float row = kKey.y + kGap;
  // The first row starts under the title: 40 + 110 + 20 = 170. With a row step of 194, the five
  // rows and the margins make the card 1186 units tall.
  const float top = kPad - 10 + kTitle + 20;
  const float cashHeight = top + 5 * row - kGap + 20 + kPad;
  GameObject* cashCard = SideCard(hud, "CashPanel", {kCardWidth, cashHeight}, "Give the change");
  out.cashPanel = cashCard->parent();
  int notes = 0, coins = 0;
  for (const MoneyPiece& p : pieces) {
    // Notes and coins are counted apart, so the two kinds may come mixed in `pieces` and still
    // fill their own rows in order.
    int& n = p.coin ? coins : notes;
    const int line = (p.coin ? 2 : 0) + n / 3;  // three to a row
    const float y = top + row * static_cast<float>(line);
    auto* b = Key(cashCard, p.button, p.label, n % 3, y,
                  p.coin ? Color::Hex(0x8A7B5A) : Color::Hex(0x3E7D5A));
    ++n;
    // Copied out of the piece so that the handler doesn't refer to `pieces`, which may be gone by
    // the time the key is pressed. The `Dollar` itself must still exist then.
    const game::Dollar* tmpl = p.tmpl;
    const bool coin = p.coin;
    b->onClick.Add([&cash, tmpl, coin] {
      if (coin)
        cash.CoinSound();
      else
        cash.DollarSound();
      cash.AddDollar(tmpl);
    });
  }
  // Under the four rows of money, with 20 units of extra space to set the actions apart: 170 + 776
  // + 20 = 966.
  const float actions = top + 4 * row + 20;
  Key(cashCard, "CashBack", "Back", 0, actions, pal::NavyLight())->onClick.Add([&cash] {
    cash.Back();
  });
  Key(cashCard, "CashClear", "Clear", 1, actions, pal::Coral())->onClick.Add([&cash] {
    cash.Remove();
  });
  Key(cashCard, "CashAccept", "OK", 2, actions, pal::Teal())->onClick.Add([&cash] {
    cash.Enter();
  });
  cash.panel = out.cashPanel;

  // Card: the keyed amount on top, then 7 8 9 / 4 5 6 / 1 2 3 / . 0 Del, then accept.
  const float display = 150;
  // The display takes the title's place here, so the keys start at 50 + 150 + 24 = 224 and the
  // card is 1220 units tall.
  const float keysTop = kPad + display + kGap;
  const float cardHeight = keysTop + 5 * row - kGap + kPad;
  GameObject* keypad = SideCard(hud, "KeypadPanel", {kCardWidth, cardHeight}, "");
  out.keypadPanel = keypad->parent();
  auto* screen = Panel(keypad, {.name = "KeypadDisplay",
                                .anchor = {0.f, 0.f},
                                .position = {kPad, kPad},
                                .size = {kCardWidth - 2 * kPad, display},
                                .pivot = {0.f, 0.f},
                                .color = Color::Hex(0x0B1219, 0.7f),
                                .radius = 30});
  screen->raycastTarget = false;
  // The text box is 80 units narrower than the display, which keeps the right-aligned amount off
  // the rounded edge.
  auto* keyed = Label(Node(screen->gameObject(), {.name = "KeypadTextRow",
                                                  .size = {kCardWidth - 2 * kPad - 80, display}}),
                      {.name = "KeypadText",
                       .fontSize = 84,
                       .color = pal::Cream(),
                       .bold = true,
                       .align = eng::ui::TextAlign::Right});
  // Added to the list, not put in its place, so price texts that the card already has are kept.
  card.priceTexts.emplace_back(keyed);
  const char* digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3"};
  for (int i = 0; i < 9; ++i) {
    // A string of its own for each key, copied into the handler; a reference to it would dangle
    // after this pass of the loop.
    const std::string d = digits[i];
    const int line = i / 3;
    Key(keypad, "KeypadKey" + d, d, i % 3, keysTop + row * static_cast<float>(line),
        pal::NavyLight())
        ->onClick.Add([&card, d] { card.Write(d); });
  }
  Key(keypad, "KeypadDot", ".", 0, keysTop + 3 * row, pal::NavyLight())->onClick.Add([&card] {
    card.Dot();
  });
  Key(keypad, "KeypadKey0", "0", 1, keysTop + 3 * row, pal::NavyLight())->onClick.Add([&card] {
    card.Write("0");
  });
  Key(keypad, "KeypadDelete", "Del", 2, keysTop + 3 * row, pal::Coral())->onClick.Add([&card] {
    card.Remove();
  });
  // Starts in column 0 and spans the three columns: 868 - 100 = 768 units.
  Key(keypad, "KeypadEnter", "OK", 0, keysTop + 4 * row, pal::Teal(), kCardWidth - 2 * kPad)
      ->onClick.Add([&card] { card.Enter(); });
  card.panel = out.keypadPanel;

  // Leaving the station: bottom right, where the turning stick is while walking (the sticks
  // are hidden in the station).
  out.leaveButton = TextButton(hud, {.name = "LeaveButton",
                                     .anchor = {1.f, 1.f},
                                     .position = {-kTopBarMargin, -130},
                                     .size = {420, kTouchSize},
                                     .pivot = {1.f, 1.f},
                                     .label = "Leave",
                                     .color = pal::Orange(),
                                     .fontSize = 68});
  // Hidden until the station is entered. No handler is added here; the button is handed out in the
  // result.
  out.leaveButton->gameObject()->SetActive(false);
  return out;
}

}  // namespace content
