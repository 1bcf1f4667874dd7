/*
 * Flows the active children into lines and hangs the `below` elements under the last one. Apply
 * recomputes everything from the current screen size, so repeated calls follow a resize.
 */
#include "engine/ui/WrapRow.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace eng::ui {

void WrapRow::Apply() {
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  const float scale = canvas && canvas->scaleFactor > 0.f ? canvas->scaleFactor : 1.f;
  const UiSystem* ui = UiSystem::Of(&world());
  const float width = (ui ? ui->screenSize().x : 1280.f) / scale;

  float x = margin, y = margin, lineHeight = 0.f;
  float right = width - margin - reserveRight;
  lines_ = 1;
  for (auto& child : gameObject()->children()) {
    if (!child->activeSelf()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    const Vec2 size = rt->sizeDelta;
    // The first element of a line is placed even when it is too wide, otherwise it would wrap
    // forever onto empty lines.
    if (x > margin && x + size.x > right) {
      x = margin;
      y += lineHeight + lineGap;
      lineHeight = 0.f;
      right = width - margin;
      ++lines_;
    }
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->pivot = {0.f, 0.f};
    rt->anchoredPosition = {x, y};
    x += size.x + gap;
    lineHeight = std::max(lineHeight, size.y);
  }

  // The original widths are remembered because the loop below overwrites sizeDelta.x; reading them
  // back each time would make a narrowing permanent.
  if (belowWidths_.size() != below.size()) {
    belowWidths_.clear();
    for (auto& b : below) belowWidths_.push_back(b ? b->sizeDelta.x : 0.f);
  }
  for (std::size_t i = 0; i < below.size(); ++i) {
    RectTransform* b = below[i].get();
    if (!b) continue;
    const float drop = i < belowDrops.size() ? belowDrops[i] : 0.f;
    b->anchoredPosition.y = y + lineHeight + belowGap + drop;
    b->sizeDelta.x = std::min(belowWidths_[i], width - 2.f * margin);
  }
}

}  // namespace eng::ui
