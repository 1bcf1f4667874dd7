#pragma once
// The arrival notice: shown at full strength when a box arrives, then fading away.
#include "engine/core/Component.h"

namespace eng {
class AudioClip;
namespace ui {
class CanvasGroup;
}
}  // namespace eng

namespace game {

class Delivery : public eng::ComponentT<Delivery> {
 public:
  static constexpr const char* kTypeName = "Delivery";

  eng::AudioClip* notificationSound = nullptr;
  eng::Link<eng::ui::CanvasGroup> canvasGroup;
  float closeSpeed = 0.5f;  // alpha lost per game second
  float alphaValue = 1.f;

  void Open();
  bool isFading() const;

  void Start() override;

 private:
  eng::Task Fade();
  eng::CoroutineId fade_;
};

}  // namespace game
