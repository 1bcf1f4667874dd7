/*
 * Switches an element between its built placement and one at the right edge below `under`,
 * choosing again on every Apply from the screen's current shape.
 */
#include "engine/ui/PortraitPlace.h"

#include "engine/ui/UiSystem.h"

namespace eng::ui {

void PortraitPlace::Apply() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  if (!saved_) {
    anchorMin_ = rt->anchorMin;
    anchorMax_ = rt->anchorMax;
    pivot_ = rt->pivot;
    position_ = rt->anchoredPosition;
    saved_ = true;
  }
  const UiSystem* ui = UiSystem::Of(&world());
  const Vec2 screen = ui ? ui->screenSize() : Vec2(1280.f, 720.f);
  portrait_ = screen.y > screen.x && under;
  if (portrait_) {
    rt->anchorMin = rt->anchorMax = {1.f, 0.f};
    rt->pivot = {1.f, 0.f};
    // With `under` at y 20, 100 high, and a gap of 30, the element's top lands at 150.
    rt->anchoredPosition = {-rightMargin, under->anchoredPosition.y + under->sizeDelta.y + gap};
  } else {
    rt->anchorMin = anchorMin_;
    rt->anchorMax = anchorMax_;
    rt->pivot = pivot_;
    rt->anchoredPosition = position_;
  }
}

}  // namespace eng::ui
