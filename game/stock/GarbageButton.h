#pragma once
// The box remover: from level 3 on, one charge throws away the empty box in the player's
// hands at once; with no charge left it offers ten more for watching an ad.
#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "game/ads/RewardedButton.h"

namespace eng {
class AudioClip;
}

namespace game {

class GarbageButton : public eng::ComponentT<GarbageButton, RewardedButton> {
 public:
  static constexpr const char* kTypeName = "GarbageButton";
  static constexpr int kOpenLevel = 3;
  static constexpr float kMessageSeconds = 1.f;
  static constexpr const char* kBoxIsFull = "Box is Full You Cant Destroy";

  eng::AudioClip* removerSound = nullptr;
  eng::Link<eng::GameObject> myParent;      // hidden below level 3
  eng::Link<eng::GameObject> amountView;    // the charge badge, shown while charges are left
  eng::Link<eng::GameObject> removerPanel;  // the refill offer
  // The box destroyed by the remover flashes this for a moment (optional).
  eng::Link<eng::GameObject> boxDestroyParticle;

  bool Check() override;
  bool Use() override;
  void Rewarded() override;
  void Open(int level);
  bool isShown() const { return shown_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnCloned() override {
    RewardedButton::OnCloned();
    listening_ = false;
    shown_ = false;
  }

 private:
  void Listen(bool on);
  eng::Task PlayParticle();
  bool listening_ = false;
  bool shown_ = false;
};

// The refill offer of the box remover: an ad watched to the end gives ten charges.
class BoxRemoverPanel : public eng::ComponentT<BoxRemoverPanel> {
 public:
  static constexpr const char* kTypeName = "BoxRemoverPanel";
  static constexpr int kRefill = 10;

  eng::Link<RewardedButton> garbage;

  // `total` comes with the button's binding; the refill is always ten.
  void GiveWithAds(int total);
};

// The player's level as stored (1 before anything was stored).
int CurrentLevel();

}  // namespace game
