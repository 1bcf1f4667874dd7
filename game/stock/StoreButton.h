#pragma once
// The tabs of the ordering screen: selecting one deselects all, then shows its own page.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Multicast.h"

namespace eng::ui {
class Button;
}

namespace game {

class StoreButtonsController;

class StoreButton : public eng::ComponentT<StoreButton> {
 public:
  static constexpr const char* kTypeName = "StoreButton";

  eng::Link<eng::ui::Button> button;
  eng::Link<eng::GameObject> outLine;  // marks the tab as selected; may be absent
  eng::Multicast<> whenActive;         // what the tab shows
  eng::Multicast<> whenDisable;        // what it hides
  eng::Link<StoreButtonsController> buttonsController;

  void Active();
  void NonActive();
  bool isSelected() const { return selected_; }

  void Awake() override;

 private:
  bool selected_ = false;
};

class StoreButtonsController : public eng::ComponentT<StoreButtonsController> {
 public:
  static constexpr const char* kTypeName = "StoreButtonsController";

  std::vector<eng::Link<StoreButton>> buttons;

  void NonActiveAll();
  void Awake() override;
};

}  // namespace game
