/*
 * Tells whether a configured address answers, checking at most once per frame, and whether the
 * player has been idle long enough for that blocking call. Update stamps the last busy moment and
 * isQuiet measures from it; IsInternetAvailable does not consult isQuiet, so that is left to the
 * caller.
 */
#include "game/ads/ConnectController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"

namespace game {

bool ConnectController::SetAddress(const std::string& text, std::string* error) {
  if (text.empty()) {
    addressText_.clear();
    address_.reset();
    return true;
  }
  auto parsed = eng::net::ParseNetAddress(text, error);
  if (!parsed) return false;
  addressText_ = text;
  address_ = std::move(parsed);
  return true;
}

bool ConnectController::IsInternetAvailable() {
  if (!address_) return true;
  const unsigned long long frame = world().time.frameCount;
  // The initial ~0 matches no real frame, so the first call does check.
  if (frame == checkedFrame_) return lastAnswer_;
  checkedFrame_ = frame;
  ++checksMade_;
  lastAnswer_ = eng::net::CanReach(*address_, timeoutSeconds);
  return lastAnswer_;
}

bool ConnectController::PlayerBusy() const {
  const eng::World& w = world();
  if (const auto* in = eng::Input::Of(w); in && in->touchCount() > 0) return true;
  if (const auto* keys = eng::Keyboard::Of(w)) {
    if (keys->secondaryHeld) return true;
    for (int k = 0; k <= static_cast<int>(eng::Key::F12); ++k)
      if (keys->Held(static_cast<eng::Key>(k))) return true;
  }
  return false;
}

void ConnectController::Update() {
  if (PlayerBusy()) lastBusy_ = world().time.unscaledTime;
}

// PlayerBusy is asked again because Update may not have run yet this frame. After a last touch at
// 10.0 s this turns true at 11.0 s, in unscaled time.
bool ConnectController::isQuiet() const {
  return !PlayerBusy() && world().time.unscaledTime - lastBusy_ >= kQuietSeconds;
}

}  // namespace game
