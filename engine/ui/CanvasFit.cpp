#include "engine/ui/CanvasFit.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace eng::ui {

float CanvasFit::FitScale(float baseScale, Vec2 screen, Vec2 content, float margin) {
  if (baseScale <= 0.f) return baseScale;
  float fit = 1.f;
  if (content.x > 0.f) fit = std::min(fit, (screen.x / baseScale - 2.f * margin) / content.x);
  if (content.y > 0.f) fit = std::min(fit, (screen.y / baseScale - 2.f * margin) / content.y);
  // A screen too small for any content keeps a visible scale rather than none.
  return baseScale * std::max(fit, 0.05f);
}

void CanvasFit::Apply() {
  Canvas* own = gameObject()->GetComponent<Canvas>();
  if (!own || !base) return;
  const UiSystem* ui = UiSystem::Of(&world());
  const Vec2 screen = ui ? ui->screenSize() : Vec2{1280.f, 720.f};
  own->scaleFactor = FitScale(base->scaleFactor, screen, content, margin);
}

}  // namespace eng::ui
