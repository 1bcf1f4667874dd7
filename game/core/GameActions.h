#pragma once
#include <string>

#include "engine/core/Multicast.h"
#include "game/core/Singleton.h"

namespace game {

// The game-wide hub through which objects tell each other what happened.
class GameActions : public eng::ComponentT<GameActions, Singleton<GameActions>> {
 public:
  static constexpr const char* kTypeName = "GameActions";
  using Action = eng::Multicast<>;
  using ActionS = eng::Multicast<std::string>;
  using ActionF = eng::Multicast<float>;
  using ActionInteger = eng::Multicast<int>;

  Action pauseHandler;
  Action resumeHandler;
  Action newLicenseHandler;
  ActionF openCashHandler;        // amount to pay
  ActionF openCreditCardHandler;  // amount to pay
  Action priceChanged;
  Action growthHandler;
  ActionInteger levelUpHandler;    // the new level
  ActionS changeStoreNameHandler;  // the new shop name
  Action dayTimeHandler;
  Action nightHandler;
  Action takeSelectObjectHandler;
  Action dropSelectObjectHandler;

  GameActions() = default;
  // A copy starts with no subscribers: they belong to live objects.
  GameActions(const GameActions& o) : ComponentT(o) {}
};

}  // namespace game
