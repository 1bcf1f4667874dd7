#pragma once
// Lays its children out left to right from the top-left corner, each at its own size, and
// starts a new line below when the next one would not fit the screen's width: a bar of pills
// that stays one row where there is room and never runs under its neighbours where there is
// not. Elements hung under the bar follow its last line.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/ui/Widgets.h"

namespace eng::ui {

class WrapRow : public ComponentT<WrapRow> {
 public:
  static constexpr const char* kTypeName = "WrapRow";
  // Canvas units: the free band at the screen's left, top and right edges, between elements,
  // and between lines.
  float margin = 50.f;
  float gap = 40.f;
  float lineGap = 30.f;
  // Kept free at the right end of the first line (for what is anchored there).
  float reserveRight = 0.f;
  // Hung `belowGap` under the last line, each no wider than the screen less the margins.
  std::vector<Link<RectTransform>> below;
  float belowGap = 30.f;
  // For each of `below`, how much further down it hangs (a stack under the bar); none: 0.
  std::vector<float> belowDrops;

  // The lines it takes now.
  int lines() const { return lines_; }
  // Places the children and what hangs below for the screen now.
  void Apply();

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void OnCloned() override {
    belowWidths_.clear();
    lines_ = 1;
  }

 private:
  std::vector<float> belowWidths_;  // the widths they were given, kept where there is room
  int lines_ = 1;
};

}  // namespace eng::ui
