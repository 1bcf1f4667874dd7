#pragma once
// Finds the end-day button a free place: a pill over the clock where the screen is tall enough,
// else a round moon button over the clock, else a round one in the top bar's gap left of the
// settings and pause buttons. A place counts as free when the button stays on the screen and
// meets none of `avoid` that is shown (the top bar's pills, the hint line, the notices).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/ui/Widgets.h"

namespace content {

class EndDayPlace : public eng::ComponentT<EndDayPlace> {
 public:
  static constexpr const char* kTypeName = "EndDayPlace";

  eng::Link<eng::GameObject> label;  // hidden while round
  eng::Link<eng::GameObject> icon;   // at the left of the pill, centred when round
  std::vector<eng::Link<eng::ui::RectTransform>> avoid;
  float pillWidth = 330;
  float height = 150;
  float margin = 50;      // from the screen's left edge
  float aboveBottom = 0;  // the pill's bottom edge, above the screen's bottom edge
  float topBarRight = 0;  // the round button's right edge, from the screen's right edge
  float topBarTop = 50;
  float iconInset = 52;  // the icon's centre from the pill's left edge

  int place() const { return place_; }  // 0 pill, 1 round over the clock, 2 round in the top bar
  void Apply();

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void OnCloned() override { place_ = 0; }

 private:
  void Put(int place);
  bool Free() const;
  int place_ = 0;
};

}  // namespace content
