#pragma once
// The laptop standing in the shop: looked at it says "Tap to use it", tapped it opens the
// ordering screen.
#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Multicast.h"
#include "game/pointing/Pointing.h"

namespace game {

class TryOutLine;

class Laptop : public eng::ComponentT<Laptop>, public IOnCross, public IClickable, public IOutline {
 public:
  static constexpr const char* kTypeName = "Laptop";
  static constexpr float kLookGrace = 0.2f;
  static constexpr const char* kHint = "Tap to use it";

  eng::Link<TryOutLine> outline;
  bool onCross = false;
  eng::Multicast<> onClicked;  // raised when tapped, before the screen opens
  float rayDistance = 5;

  void OnCross(float distance) override;
  void OutCross() override;
  eng::Task CheckOutCross() override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;
  void OnClick(float distance) override;

  void Awake() override;
  void OnDisable() override;
  void OnCloned() override {
    onClicked.Clear();
    onCross = false;
  }

 private:
  eng::CoroutineId grace_;
};

}  // namespace game
