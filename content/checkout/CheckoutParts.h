#pragma once
// The checkout's things in the world: the monitor's three screens and the notes and coins the
// player lays on the counter.
#include <string>
#include <vector>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {
class Dollar;
class Monitor;
}  // namespace game

namespace content {

// One note or coin the cash panel offers: its template (registered as "Checkout/<name>"), its
// button's name ("CashNote20", "CashCoin25") and label ("20", "0.25").
struct MoneyPiece {
  game::Dollar* tmpl = nullptr;
  std::string button;
  std::string label;
  bool coin = false;
};

// Notes 1, 5, 10, 20, 50, 100, then coins 0.01, 0.05, 0.10, 0.25, 0.50 (made once per world).
std::vector<MoneyPiece> RegisterMoneyTemplates(eng::World& world);

// "Checkout/ShoeBox": how a pair of shoes shows on the counter, a box in a random colour with
// the shoes' picture on its four sides.
eng::GameObject* RegisterCounterBoxTemplate(eng::World& world);

// The screens on the monitor at `screenAnchor` ("CashierScreen"), written into `monitor`;
// `keyedTexts` gets the card screen's keyed-amount text.
void BuildMonitorScreens(eng::World& world, eng::GameObject* screenAnchor, game::Monitor& monitor,
                         std::vector<eng::GameObject*>& keyedTexts);

}  // namespace content
