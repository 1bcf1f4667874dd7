/*
 * Stores experience and level, raises the level when the points are full, and fills the bar over
 * time. AddExp starts a coroutine that settles a finished level, stores the new point, moves the
 * bar and settles again. Several can overlap, so they meet through the stored values, which are
 * read afresh at each use.
 */
#include "game/progress/LevelController.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"
#include "game/core/UIManager.h"

namespace game {

int LevelController::getLevel() const { return level.Load().value(); }
int LevelController::getExp() const { return exp.Load().value(); }

void LevelController::Awake() {
  if (UIManager* ui = UIManager::Instance()) ui->levelController = this;
  UpdateValue();
}

void LevelController::OnDestroy() {
  // Cleared only if it is still this one, so a controller registered later is kept.
  if (UIManager::HasInstance() && UIManager::Instance()->levelController == this)
    UIManager::Instance()->levelController = nullptr;
}

void LevelController::Check() {
  // At level 1 the fifth point makes 5 == 5: the level becomes 2 and the points 0. The test is for
  // equality, so the count must not step past max() unchecked.
  if (static_cast<float>(getExp()) == max()) {
    const int next = getLevel() + 1;
    level.Load().SetValue(next);
    if (GameActions::HasInstance()) GameActions::Instance()->levelUpHandler(next);
    exp.Load().SetValue(0);
  }
  UpdateValue();
}

void LevelController::AddExp() { StartCoroutine(AddExpRoutine()); }

void LevelController::Debug_AddExp() {
  const int next = getLevel() + 1;
  level.Load().SetValue(next);
  if (GameActions::HasInstance()) GameActions::Instance()->levelUpHandler(next);
  AddExp();
}

eng::Task LevelController::AddExpRoutine() {
  float shown = static_cast<float>(getExp());
  float target = shown + 1.f;
  const int before = getLevel();
  // An earlier routine may still be moving the bar with the full count stored; without this check
  // a stored 5 would become 6 and miss the equality test.
  Check();
  // A level completed before this point rose just now: the bar fills from the new level's
  // start, not from where the old level ended.
  if (getLevel() != before) {
    shown = static_cast<float>(getExp());
    target = shown + 1.f;
  }
  // Stored before the bar moves, so the point counts even if the animation is cut short.
  exp.Load().SetValue(getExp() + 1);
  while (shown < target) {
    // Never past what is stored: another point's level-up may have emptied the bar meanwhile.
    UpdateValue(std::min(shown, static_cast<float>(getExp())));
    const float step = world().time.deltaTime;
    // The bar gains one point per second; the last step lands exactly on target, which ends the
    // loop.
    shown = target - shown <= step ? target : shown + step;
    co_await eng::EndOfFrame();
  }
  Check();
}

void LevelController::UpdateValue() { UpdateValue(static_cast<float>(getExp())); }

void LevelController::UpdateValue(float value) {
  if (getLevel() == 1) {
    // Only the drawing differs at level 1: against 5 + 4 = 9, three points fill a third of the bar
    // when min is 0.
    UpdateValuePlus(value, 4.f);
    return;
  }
  if (slider) slider->fillAmount = (value - min) / (max() - min);
  if (levelTxt) levelTxt->text = std::to_string(getLevel());
}

void LevelController::UpdateValuePlus(float value, float plusValue) {
  if (slider) slider->fillAmount = (value - min) / (max() + plusValue - min);
  if (levelTxt) levelTxt->text = std::to_string(getLevel());
}

}  // namespace game
