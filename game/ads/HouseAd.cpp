/*
 * Runs the shop's own promotion as a rewarded ad. The provider hands out one-shot ad objects that
 * share a single panel; showing one starts the panel, whose Update counts real seconds, grants the
 * reward, and later ends the showing through Finish, as Close does early. Layout decides how many
 * tiles fit and must run before Fill, which puts that many goods into them and moves the starting
 * point on for the next showing.
 */
#include "game/ads/HouseAd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/UIManager.h"

namespace game {

namespace {

// One showing of the panel.
class HouseRewardedAd : public RewardedAd {
 public:
  HouseRewardedAd(HouseAd* panel, bool pause) : panel_(panel), pause_(pause) {}
  bool CanShowAd() const override {
    const HouseAd* p = panel_.get();
    return !shown_ && p && !p->isShowing();
  }
  void Show(std::function<void()> onReward) override {
    HouseAd* p = CanShowAd() ? panel_.get() : nullptr;
    // Spent even when the panel is gone or busy: the ad cannot be tried again, and its owner hears
    // the failed handler instead.
    shown_ = true;
    if (p) {
      p->pauseGame = pause_;
      if (p->Show(std::move(onReward), onAdFullScreenContentClosed)) return;
    }
    if (onAdFullScreenContentFailed) onAdFullScreenContentFailed();
  }

 private:
  eng::Ref<HouseAd> panel_;
  bool pause_;
  bool shown_ = false;
};

}  // namespace

void HouseAdProvider::SetPauseWhileShowing(bool pause) { pause_ = pause; }

// Calls done before returning, so the caller must be ready for the answer inside Load.
void HouseAdProvider::Load(const std::string& /*unitId*/, LoadDone done) {
  // Every unit shows the same promotion: there is nothing to fetch.
  if (HouseAd* p = panel_.get())
    done(std::make_unique<HouseRewardedAd>(p, pause_), {});
  else
    done(nullptr, "the house ad's panel is gone");
}

void HouseAd::OnCloned() {
  showing_ = rewarded_ = heldPause_ = false;
  elapsed_ = 0;
  nextGood_ = 0;
  laidOutSize_ = {0, 0};
  shownTiles_ = 0;
  onReward_ = nullptr;
  onClosed_ = nullptr;
}

float HouseAd::secondsLeft() const {
  if (!showing_ || rewarded_) return 0;
  return std::max(0.f, countdownSeconds - static_cast<float>(elapsed_));
}

bool HouseAd::Show(std::function<void()> onReward, std::function<void()> onClosed) {
  if (showing_) return false;
  showing_ = true;
  rewarded_ = false;
  elapsed_ = 0;
  onReward_ = std::move(onReward);
  onClosed_ = std::move(onClosed);
  gameObject()->SetActive(true);
  // Clearing the remembered size forces a full Layout even if the screen has not changed since the
  // last showing.
  laidOutSize_ = {0, 0};
  Layout();
  Fill();
  Redraw();
  if (pauseGame) {
    // Remember the running scale before zeroing it, so Finish or OnDestroy can put it back.
    heldTimeScale_ = world().time.timeScale;
    heldPause_ = true;
    world().time.timeScale = 0;
  }
  if (UIManager::HasInstance()) UIManager::Instance()->SetBlocking(true);
  return true;
}

void HouseAd::Close() {
  if (!showing_) return;
  Finish();
}

void HouseAd::Finish() {
  showing_ = false;
  if (heldPause_) {
    heldPause_ = false;
    // Whoever changed the time scale meanwhile keeps their choice.
    if (world().time.timeScale == 0) world().time.timeScale = heldTimeScale_;
  }
  if (UIManager::HasInstance()) UIManager::Instance()->SetBlocking(false);
  gameObject()->SetActive(false);
  onReward_ = nullptr;
  // The handler is moved out and called last, when the panel is already hidden and its state
  // reset, so it may start a new showing at once.
  auto closed = std::move(onClosed_);
  onClosed_ = nullptr;
  if (closed) closed();
}

void HouseAd::OnDestroy() {
  // A panel destroyed while showing never reaches Finish, and the world would stay frozen without
  // this.
  if (showing_ && heldPause_ && world().time.timeScale == 0)
    world().time.timeScale = heldTimeScale_;
  showing_ = false;
}

void HouseAd::Update() {
  if (!showing_) return;
  // Real seconds: the game stands still under the ad.
  elapsed_ += world().time.unscaledDeltaTime;
  if (!rewarded_ && elapsed_ >= countdownSeconds) {
    rewarded_ = true;
    // Drops the overshoot of a long frame so the reward message keeps its full time: with a 5 s
    // count, a frame landing on 7.2 is set back to 5 and the panel closes at 6.
    elapsed_ = countdownSeconds;
    if (auto reward = std::move(onReward_)) reward();
  }
  const std::size_t shown = shownTiles_;
  Layout();
  // Fill has already moved nextGood_ past the goods on screen, so step back by the old tile count
  // first. With 10 goods, 6 tiles and nextGood_ 8 this gives (8 + 10 - 6) % 10 = 2, where the
  // showing began. Reducing the count modulo the goods keeps the unsigned subtraction from
  // wrapping when tiles outnumber goods.
  if (shownTiles_ != shown) {  // the screen turned: the same goods, as many as now fit
    nextGood_ =
        goods.empty() ? 0 : (nextGood_ + goods.size() - shown % goods.size()) % goods.size();
    Fill();
  }
  Redraw();
  if (rewarded_ && elapsed_ >= countdownSeconds + closeAfterRewardSeconds) Finish();
}

void HouseAd::Fill() {
  if (goods.empty()) return;
  for (std::size_t i = 0; i < shownTiles_ && i < tiles.size(); ++i) {
    // Wraps round the list, so goods repeat when there are fewer of them than tiles.
    const Good& g = goods[(nextGood_ + i) % goods.size()];
    Tile& t = tiles[i];
    if (t.icon) t.icon->sprite = g.icon;
    if (t.name) t.name->text = g.name;
    if (t.price) t.price->text = g.price;
  }
  nextGood_ = (nextGood_ + shownTiles_) % goods.size();
}

void HouseAd::Layout() {
  const eng::World& w = world();
  const eng::Vec2 size{static_cast<float>(w.screenWidth), static_cast<float>(w.screenHeight)};
  // Called every frame while showing; the work is done only when the screen size changed.
  if (size.x == laidOutSize_.x && size.y == laidOutSize_.y) return;
  laidOutSize_ = size;
  // Three across on a wide screen, two on a tall one; as many rows as leave each tile room for
  // a picture that reads (a low screen shows one row of three, not six postage stamps).
  const int n = static_cast<int>(tiles.size());
  const int cols = size.x >= size.y ? std::min(3, n) : std::min(2, n);
  // No tiles: leave before the divisions by cols below.
  if (cols == 0) return;
  float gridHeight = 0;  // canvas units
  if (grid) {
    const eng::ui::Canvas* canvas = nullptr;
    for (const eng::GameObject* g = grid->gameObject(); g && !canvas; g = g->parent())
      canvas = g->GetComponent<eng::ui::Canvas>();
    const float scale = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.f;
    // The rectangle is in screen pixels while minTileHeight is in canvas units, hence the
    // division.
    gridHeight = grid->ScreenRect().h / scale;
  }
  const int fit = static_cast<int>(gridHeight / minTileHeight);
  // At least one row, even without a grid, and no more than the tiles fill. Six tiles in three
  // columns allow two rows: a height of 1300 gives 1300 / 520 = 2, a height of 900 gives 1.
  const int rows = std::clamp(fit, 1, (n + cols - 1) / cols);
  shownTiles_ = static_cast<std::size_t>(std::min(n, rows * cols));
  constexpr float kGap = 60;
  for (int i = 0; i < n; ++i) {
    eng::ui::RectTransform* rt = tiles[static_cast<std::size_t>(i)].rect.get();
    if (!rt) continue;
    rt->gameObject()->SetActive(static_cast<std::size_t>(i) < shownTiles_);
    const int column = i % cols, row = i / cols;  // row by row
    const float tw = 1.f / static_cast<float>(cols), th = 1.f / static_cast<float>(rows);
    // Anchors span one cell as fractions of the grid: in 3 columns and 2 rows, tile 4 is column 1,
    // row 1, so x runs from 1/3 to 2/3 and y from 1/2 to 1.
    rt->anchorMin = {static_cast<float>(column) * tw, static_cast<float>(row) * th};
    rt->anchorMax = {static_cast<float>(column + 1) * tw, static_cast<float>(row + 1) * th};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {-kGap, -kGap};
  }
}

void HouseAd::Redraw() {
  const float left = secondsLeft();
  // Rounded up, so 4.2 s left reads 5 and 0 is not shown before the time is over.
  if (countdownTxt)
    countdownTxt->text = rewarded_ ? "" : std::to_string(static_cast<int>(std::ceil(left)));
  if (countdownRing) {
    countdownRing->filled = true;
    // Grows from empty to full: 2 of 5 seconds left gives 0.6. A zero countdown counts as full,
    // avoiding a division by zero.
    countdownRing->fillAmount = countdownSeconds > 0 ? 1.f - left / countdownSeconds : 1.f;
  }
  if (statusTxt)
    statusTxt->text = rewarded_ ? "Reward earned!" : "Watch to the end to earn your reward";
  if (closeButton) closeButton->interactable = true;
}

}  // namespace game
