/*
 * Plays a sound and shows a notice at full alpha, then fades it with a coroutine. Start registers
 * the component with the order object, when there is one.
 */
#include "game/stock/Delivery.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/stock/Order.h"

namespace game {

void Delivery::Start() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->order) gm->order->delivery = this;
}

bool Delivery::isFading() const {
  return fade_ && gameObject() && gameObject()->world() &&
         gameObject()->world()->scheduler().IsRunning(fade_);
}

void Delivery::Open() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->audioManager) gm->audioManager->PlaySound(notificationSound);
  alphaValue = 1.f;
  if (canvasGroup) canvasGroup->alpha = 1.f;
  // A second arrival during a fade replaces the running coroutine; otherwise two would lower
  // alphaValue together.
  if (fade_) StopCoroutine(fade_);
  fade_ = StartCoroutine(Fade());
}

eng::Task Delivery::Fade() {
  // At the default 0.5 per second, going from 1 to 0.2 takes about 1.6 seconds, after which alpha
  // drops straight to 0.
  while (alphaValue > 0.2f) {
    co_await eng::NextFrame();
    alphaValue -= world().time.deltaTime * closeSpeed;
    if (canvasGroup) canvasGroup->alpha = alphaValue > 0.2f ? alphaValue : 0.f;
  }
  if (canvasGroup) canvasGroup->alpha = 0.f;
  fade_ = {};
}

}  // namespace game
