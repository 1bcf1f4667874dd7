/*
 * Caps the canvas scale at the largest one that still leaves minSize canvas units on both axes.
 */
#include "game/ui/CanvasShrink.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace game {

void CanvasShrink::Start() {
  // Kept apart from scaleFactor, which Fit overwrites, so the scale can grow back to it.
  if (const auto* c = gameObject()->GetComponent<eng::ui::Canvas>()) base_ = c->scaleFactor;
  Fit();
}

void CanvasShrink::Fit() {
  auto* canvas = gameObject()->GetComponent<eng::ui::Canvas>();
  const auto* ui = eng::ui::UiSystem::Of(&world());
  if (!canvas || !ui || base_ <= 0.f) return;
  const eng::Vec2 screen = ui->screenSize();
  // On a 2400 by 1080 screen with the default minSize this is min(1, 0.8) = 0.8, so a base of 1
  // becomes 0.8.
  const float fit = std::min(screen.x / minSize.x, screen.y / minSize.y);
  const float scale = std::min(base_, fit);
  if (scale > 0.f && scale != canvas->scaleFactor) canvas->scaleFactor = scale;
}

}  // namespace game
