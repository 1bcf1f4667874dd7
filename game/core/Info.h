#pragma once
#include <string>

namespace game {

// Shared state and default distances, owned by GameManager.
struct Info {
  float width = 0;                // reference screen width for interface scaling; 0: the real one
  float maxRaycastDistance = 20;  // length of the pointing and tapping rays
  float raycastDistance = 5;      // reach of world objects
  std::string doing = "none";     // the player's last notable action (kDoing* below)
  bool isHandFull = false;
  int totalNps = 0;  // customers served since the game scene started
  bool isDayTime = false;
};

// The words of Info::doing.
inline constexpr const char* kDoingNone = "none";
inline constexpr const char* kDoingCanPlace = "CanPlace";
inline constexpr const char* kDoingClickTicket = "ClickTicket";
inline constexpr const char* kDoingDestroyBox = "DestroyBox";
inline constexpr const char* kDoingEarnMoney = "EarnMoney";
inline constexpr const char* kDoingShopOpen = "ShopOpen";
inline constexpr const char* kDoingOnCase = "OnCase";
inline constexpr const char* kDoingForceToGarbage = "ForceToGarbage";
inline constexpr const char* kDoingOpenStore = "OpenStore";

}  // namespace game
