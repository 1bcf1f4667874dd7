/*
 * Spends stored charges on presses and refills the stock when a press finds it empty. OnClick
 * chooses between Use and Rewarded; both are virtual, so a subclass can replace either step. Awake
 * must create data first, since the stock reads as 0 without it.
 */
#include "game/ads/RewardedButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace game {

void RewardedButton::Awake() {
  data.emplace(std::string(ToString(dataNames)), giveValue);  // the first stock on a new device
  if (!button) button = gameObject()->GetComponent<eng::ui::Button>();
  if (button) button->onClick.Add([this] { OnClick(); });
  Check();
}

bool RewardedButton::Check() {
  const int total = stock();
  if (adsIcon) adsIcon->SetActive(total == 0);
  if (totalTxt) totalTxt->text = total != 0 ? std::to_string(total) : std::string();
  return total != 0;
}

void RewardedButton::OnClick() {
  if (stock() != 0)
    Use();
  else
    Rewarded();
}

bool RewardedButton::Use() {
  if (!data || stock() == 0) return false;
  data->SetValue(stock() - 1);
  // Locked until ReopenLater unlocks it, so rapid presses cannot drain several charges.
  if (button) button->interactable = false;
  StartCoroutine(ReopenLater());
  Check();
  onUsed.Invoke();
  return true;
}

void RewardedButton::OpenButton() {
  if (button) button->interactable = true;
}

eng::Task RewardedButton::ReopenLater() {
  co_await eng::Wait(kReopenSeconds);
  OpenButton();
}

void RewardedButton::Rewarded() { StartCoroutine(RewardAtEndOfFrame()); }

eng::Task RewardedButton::RewardAtEndOfFrame() {
  co_await eng::EndOfFrame();
  if (data) data->SetValue(stock() + giveValue);
  // From an empty stock with giveValue 3, the stock rises to 3 and this leaves 2.
  Use();
  Check();
}

}  // namespace game
