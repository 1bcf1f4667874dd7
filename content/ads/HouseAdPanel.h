#pragma once
#include "content/ads/AdsAsset.h"

namespace eng {
class World;
}

namespace game {
class AdsController;
class HouseAd;
}  // namespace game

namespace content {

// The house ad's full-screen panel on a canvas of its own above every other, hidden until an
// ad shows. It promotes the catalogue's goods (their pictures, names and market prices).
game::HouseAd* BuildHouseAdPanel(eng::World& world, float countdownSeconds);

// The ad service for the whole run: the shared controller with its online check and both
// loaders on the house service. Kept over scene changes; a second call finds the first and
// builds nothing.
game::AdsController* BuildAds(eng::World& world, const AdsSettings& settings);

}  // namespace content
