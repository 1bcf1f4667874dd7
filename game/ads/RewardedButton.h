#pragma once
// A button with a stored stock of charges: a press spends one; on an empty stock it offers a
// reward instead.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Link.h"
#include "engine/core/Multicast.h"
#include "game/data/Data.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace game {

class RewardedButton : public eng::ComponentT<RewardedButton> {
 public:
  static constexpr const char* kTypeName = "RewardedButton";
  // How long the button stays locked after a charge is spent.
  static constexpr double kReopenSeconds = 0.3;

  DataNames dataNames = DataNames::garbageUse;
  eng::Link<eng::ui::Button> button;   // found on the same object when the scene sets none
  eng::Link<eng::GameObject> adsIcon;  // optional: the badge inviting to watch an ad
  eng::Link<eng::ui::Text> totalTxt;
  std::optional<Data> data;
  int giveValue = 3;
  // Raised for every charge spent, after the stock went down.
  eng::Multicast<> onUsed;

  int stock() const { return data ? data->value() : 0; }

  void OnClick();
  // Redraws; whether the stock is not empty.
  virtual bool Check();
  // Spends one charge: false on an empty stock.
  virtual bool Use();
  void OpenButton();
  // A press on an empty stock. Here: at the end of the frame the stock grows by giveValue and
  // one of the new charges is spent at once.
  virtual void Rewarded();

  void Awake() override;
  void OnEnable() override { Check(); }
  void OnCloned() override { onUsed.Clear(); }

 private:
  eng::Task ReopenLater();
  eng::Task RewardAtEndOfFrame();
};

}  // namespace game
