#pragma once
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

namespace game {

// A trigger that raises its scene event when something touches it.
class Coin : public eng::ComponentT<Coin> {
 public:
  static constexpr const char* kTypeName = "Coin";
  eng::SceneEvent whenGetCoin;
  void OnTriggerEnter(eng::Collider*) override { whenGetCoin.Invoke(); }
};

}  // namespace game
