#pragma once
// The shop's own rewarded ad: a full-screen promotion of its goods with a countdown. Needs no
// network; the service that ships with the game.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ads/RewardedAd.h"

namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

namespace game {

// The panel: shown by a house ad, it counts down in real seconds (the game is paused under
// it); the reward comes when the count reaches 0, and closing before that earns nothing.
class HouseAd : public eng::ComponentT<HouseAd> {
 public:
  static constexpr const char* kTypeName = "HouseAd";

  struct Good {
    std::string name;
    std::string icon;   // a registered picture
    std::string price;  // as the ad prints it
  };
  struct Tile {
    eng::Link<eng::ui::RectTransform> rect;
    eng::Link<eng::ui::Image> icon;
    eng::Link<eng::ui::Text> name;
    eng::Link<eng::ui::Text> price;
  };

  float countdownSeconds = 5;
  // After the reward the panel says so this long, then closes by itself.
  float closeAfterRewardSeconds = 1;
  bool pauseGame = true;
  std::vector<Good> goods;  // what the ad promotes, a few at each showing in turn
  std::vector<Tile> tiles;
  // A tile is never lower than this (canvas units): fewer rows rather than small pictures.
  float minTileHeight = 520;
  // The tiles are laid out in it: three across on a wide screen, two on a tall one.
  eng::Link<eng::ui::RectTransform> grid;
  eng::Link<eng::ui::Button> closeButton;
  eng::Link<eng::ui::Text> countdownTxt;
  eng::Link<eng::ui::Text> statusTxt;
  eng::Link<eng::ui::Image> countdownRing;

  bool isShowing() const { return showing_; }
  bool rewarded() const { return rewarded_; }
  // Seconds until the reward; 0 once earned or while hidden.
  float secondsLeft() const;
  // Covers the screen; false (and nothing changes) while it is already showing.
  bool Show(std::function<void()> onReward, std::function<void()> onClosed);
  // The close button: ends the showing, with no reward unless it was already earned.
  void Close();
  // What the next showing starts from (tests, and automation, tell showings apart by it).
  std::size_t nextGood() const { return nextGood_; }
  // How many tiles this screen shows.
  std::size_t shownTiles() const { return shownTiles_; }

  void Update() override;
  void OnDestroy() override;
  void OnCloned() override;

 private:
  void Fill();
  void Layout();
  void Redraw();
  void Finish();
  bool showing_ = false;
  bool rewarded_ = false;
  double elapsed_ = 0;
  float heldTimeScale_ = 1;
  bool heldPause_ = false;
  std::size_t nextGood_ = 0;
  eng::Vec2 laidOutSize_{0, 0};
  std::size_t shownTiles_ = 0;
  std::function<void()> onReward_;
  std::function<void()> onClosed_;
};

// The house service: loading is instant while its panel exists.
class HouseAdProvider : public RewardedAdProvider {
 public:
  explicit HouseAdProvider(HouseAd* panel) : panel_(panel) {}
  void SetPauseWhileShowing(bool pause) override;
  void SetTestDeviceIds(const std::vector<std::string>&) override {}
  void Initialize() override {}
  void Load(const std::string& unitId, LoadDone done) override;
  HouseAd* panel() const { return panel_.get(); }

 private:
  eng::Ref<HouseAd> panel_;
  bool pause_ = true;
};

}  // namespace game
