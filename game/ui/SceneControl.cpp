/*
 * Writes the stored level number into the level texts at start, storing 1 first when there is none
 * yet.
 */
#include "game/ui/SceneControl.h"

#include "engine/ui/Widgets.h"
#include "game/data/Data.h"

namespace game {

void SceneControl::Start() {
  Data level("FakeLevelId");
  if (!level.hasKey()) level.SetValue(1);
  const std::string label = "Level " + std::to_string(level.value());
  for (auto* t : levelText)
    if (t) t->text = label;
}

void IconUI::SetIcon(const std::string& sprite) {
  if (icon) icon->sprite = sprite;
}

}  // namespace game
