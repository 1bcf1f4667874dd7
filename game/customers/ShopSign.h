#pragma once
// What the open and the closed sign have in common: looked at with empty hands the sign lights
// up and says what a tap does; a tap switches the shop and shows the other sign.
#include "engine/core/Component.h"
#include "game/pointing/Pointing.h"

namespace eng {
class AudioClip;
class GameObject;
}  // namespace eng

namespace game {

class TryOutLine;

class ShopSign : public eng::Component, public IOnCross, public IClickable, public IOutline {
 public:
  static constexpr float kLookGrace = 0.2f;

  eng::AudioClip* openSound = nullptr;  // played when the sign is tapped
  bool onCross = false;
  eng::Link<TryOutLine> tryOutLine;  // the sign's own when not set
  float rayDistance = 5;

  void OnCross(float distance) override;
  void OutCross() override;
  eng::Task CheckOutCross() override;
  void OpenOutline(bool isPositive) override;
  void CloseOutline() override;

  void Awake() override;
  // A sign hidden while looked at (the tap that switched it) takes its hint with it.
  void OnDisable() override;
  void OnCloned() override { onCross = false; }

 protected:
  virtual const char* hint() const = 0;
  // The tap: plays the sound, sets the shop's flag, shows `other` and hides this sign.
  void Switch(bool open, eng::GameObject* other);

 private:
  eng::CoroutineId grace_;
};

}  // namespace game
