#pragma once
// The player's level and experience: one point per customer served, 5 x level points a level.
#include <vector>

#include "engine/core/Component.h"
#include "game/data/Data.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

namespace game {

struct Level {
  DataNames levelDataName = DataNames::levelIndex;
  // Opens the stored level; the first level is 1.
  Data Load() const { return Data(std::string(ToString(levelDataName)), 1); }
};

struct Exp {
  DataNames expDataName = DataNames::expIndex;
  // Experience reads 0 until first written.
  Data Load() const { return Data(std::string(ToString(expDataName))); }
};

class LevelController : public eng::ComponentT<LevelController> {
 public:
  static constexpr const char* kTypeName = "LevelController";

  Level level;
  Exp exp;
  float min = 0.f;                   // the experience at which the bar is empty
  eng::Link<eng::ui::Image> slider;  // the bar's fill
  eng::Link<eng::ui::Text> levelTxt;

  int getLevel() const;
  int getExp() const;
  // One experience point, with the bar's animation; levels up at 5 x level.
  void AddExp();
  // A development aid: a level at once, then one point.
  void Debug_AddExp();

  void Awake() override;
  void OnDestroy() override;

  void UpdateValue();
  void UpdateValue(float value);
  void UpdateValuePlus(float value, float plusValue);

 private:
  float max() const { return 5.f * static_cast<float>(getLevel()); }
  void Check();
  eng::Task AddExpRoutine();
};

}  // namespace game
