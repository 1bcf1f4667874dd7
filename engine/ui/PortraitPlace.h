#pragma once
// On an upright screen, hangs its element at the right edge under another one (and follows it
// down); on a wide screen, keeps the element where it was built. A bottom panel between the
// sticks has room on a wide screen, but not between the big sticks of an upright phone.
#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/ui/Widgets.h"

namespace eng::ui {

class PortraitPlace : public ComponentT<PortraitPlace> {
 public:
  static constexpr const char* kTypeName = "PortraitPlace";

  Link<RectTransform> under;  // anchored at the top of the screen
  float gap = 30.f;           // canvas units under it
  float rightMargin = 50.f;   // canvas units from the right edge

  bool portrait() const { return portrait_; }
  void Apply();

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void OnCloned() override { saved_ = false; }

 private:
  bool saved_ = false, portrait_ = false;
  Vec2 anchorMin_, anchorMax_, pivot_, position_;
};

}  // namespace eng::ui
