#include "game/pointing/TryOutLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Outline.h"

namespace game {

void TryOutLine::Awake() { LoadStep(); }

void TryOutLine::LoadStep() {
  if (!outlineSO) {
    // A template belongs to no world; the assets are the running world's.
    const eng::World* w = gameObject()->world() ? gameObject()->world() : eng::World::current();
    if (w) outlineSO = w->registry.Asset<OutlineSO>(kOutlineSOPath);
  }
  if (!outline) {
    outline = gameObject()->GetComponent<eng::Outline>();
    if (!outline) outline = gameObject()->AddComponent<eng::Outline>();
    // Seen through shelves and boxes too, so the player always knows what the tap would hit.
    outline->mode = eng::OutlineMode::OutlineAll;
  }
  CloseOutline();
}

void TryOutLine::OpenOutline(bool isPositive) {
  LoadStep();
  // Without the shared asset the header's defaults still give a readable outline.
  static const OutlineSO kFallback;
  const OutlineSO& so = outlineSO ? *outlineSO : kFallback;
  outline->SetEnabled(true);
  outline->color = isPositive ? so.positiveColor : so.negativeColor;
  outline->width = so.size;
}

void TryOutLine::CloseOutline() {
  if (!outline) return;
  outline->width = 0;
  outline->SetEnabled(false);
}

}  // namespace game
