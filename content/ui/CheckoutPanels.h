#pragma once
// The checkout's screen panels: the cash panel (notes, coins, take back, clear, accept), the
// card keypad (digits, separator, delete, accept) and the HUD's leave button. Both panels sit
// at the left edge, so the customer, the counter and the monitor stay in view.
#include <vector>

#include "content/checkout/CheckoutParts.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
}
}  // namespace eng

namespace game {
class Cash;
class CreditCard;
}  // namespace game

namespace content {

struct CheckoutPanels {
  eng::GameObject* cashPanel = nullptr;    // "CashPanel"
  eng::GameObject* keypadPanel = nullptr;  // "KeypadPanel"
  eng::ui::Button* leaveButton = nullptr;  // "LeaveButton", hidden
};

// Builds the panels on canvases of their own under `hud` and binds their buttons to `cash`
// and `card` (which get the panels as theirs); `pieces` are the notes and coins offered.
CheckoutPanels BuildCheckoutPanels(eng::GameObject* hud, game::Cash& cash, game::CreditCard& card,
                                   const std::vector<MoneyPiece>& pieces);

}  // namespace content
