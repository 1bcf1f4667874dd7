#pragma once
// A shelf's price ticket: shows the selling price of what lies on the shelf; tapping it opens
// the price entry panel.
#include <string>

#include "engine/core/Component.h"
#include "game/pointing/Pointing.h"

namespace eng {
class TextMesh;
class Collider;
}  // namespace eng

namespace game {

class Shelf;
class SelectableUI;
class TryOutLine;

class Ticket : public eng::ComponentT<Ticket>, public IClickable, public IOnCross, public IOutline {
 public:
  static constexpr const char* kTypeName = "Ticket";

  std::string description;  // the hint while looked at
  eng::Link<Shelf> shelf;
  eng::Link<eng::TextMesh> priceTxt;
  float price = 0;
  eng::Link<SelectableUI> selectableUI;
  eng::Link<TryOutLine> outline;
  eng::Link<eng::Collider> myCollider;
  float rayDistance = 5;

  // Hides the ticket when the shelf is empty; else shows the top product's selling price.
  void LoadPrice();
  void LoadPrice(float value);
  // Switches the collider off while the player carries a box.
  Ticket& CheckCollider();

  void OnClick(float distance) override;
  void OnCross(float distance) override;
  eng::Task CheckOutCross() override;
  void OutCross() override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloned() override;

 private:
  void DisableCollider();
  void EnableCollider();
  eng::CoroutineId grace_;
  bool listening_ = false;
};

}  // namespace game
