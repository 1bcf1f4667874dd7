#pragma once
// The online check the ad loaders wait for, and when it may run.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/OnlineCheck.h"

namespace game {

class ConnectController : public eng::ComponentT<ConnectController> {
 public:
  static constexpr const char* kTypeName = "ConnectController";
  // How long the player must have left the screen and keys alone before a check may block a
  // frame: a check never lands while the player is walking, turning or tapping.
  static constexpr double kQuietSeconds = 1.0;

  float timeoutSeconds = 0.8f;  // at most 1 s, so a closed network never holds a frame long

  // The address to check; empty means no check (always online). False, keeping the old
  // address, when the text is no address the check accepts.
  bool SetAddress(const std::string& text, std::string* error = nullptr);
  const std::string& address() const { return addressText_; }
  // Whether there is an address to check (else the device counts as online, at no cost).
  bool checks() const { return address_.has_value(); }

  // Blocks for at most `timeoutSeconds`: whether the address answered. Two loaders asking in
  // one frame share one check.
  bool IsInternetAvailable();
  // No finger on the screen, no key or mouse button held, for the last kQuietSeconds.
  bool isQuiet() const;
  int checksMade() const { return checksMade_; }

  void Update() override;
  void OnCloned() override {
    lastBusy_ = -1e9;
    checkedFrame_ = ~0ull;
    checksMade_ = 0;
  }

 private:
  bool PlayerBusy() const;
  std::string addressText_;
  std::optional<eng::net::NetAddress> address_;
  double lastBusy_ = -1e9;
  unsigned long long checkedFrame_ = ~0ull;
  bool lastAnswer_ = false;
  int checksMade_ = 0;
};

}  // namespace game
