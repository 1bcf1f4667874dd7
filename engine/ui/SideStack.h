#pragma once
// Stacks its items down the right-hand side of the screen, each under the one before, and
// starts a further column to the left when the next one would run into something: a column of
// buttons that keeps clear of what else is on the screen (sticks, a bar at the top, panels) at
// every size. Where the items do not fit at their own size, all of them are shrunk together
// (sizes, corners and texts), no further than a finger's touch and a readable text allow;
// a second column is started only where one shrunk to a little over half does not fit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/ui/Widgets.h"

namespace eng::ui {

class SideStack : public ComponentT<SideStack> {
 public:
  static constexpr const char* kTypeName = "SideStack";

  struct Item {
    Link<RectTransform> rect;  // placed by its top-left corner in its parent, a full-screen node
    Link<GameObject> shownBy;  // laid out only while this is active too (none: the item itself)
  };
  // In order: the first goes to the top right.
  std::vector<Item> items;
  // What the items keep clear of, wherever each is now (hidden ones too: a panel that fades in
  // later must find its place free).
  std::vector<Link<RectTransform>> avoid;
  // Canvas units: the free band at the screen's edges, and between an item and anything else.
  float margin = 50.f;
  float gap = 20.f;
  // The items stay right of this fraction of the screen's width (the middle, where the player
  // aims, and what is under it).
  float leftLimit = 0.6f;
  // Screen pixels: the smallest side of an item, and the smallest text.
  float minTouch = 48.f;
  float minText = 15.f;

  // The factor the items were shrunk by now (1: their own size), and whether they all found a
  // free place.
  float shrink() const { return shrink_; }
  bool fits() const { return fits_; }
  void Apply();

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void OnCloned() override {
    base_.clear();
    inputs_.clear();
  }

 private:
  struct Base {
    RectTransform* rt = nullptr;
    Vec2 size, position;
    Graphic* graphic = nullptr;
    float radius = 0.f;
    Text* text = nullptr;
    float font = 0.f;
  };
  void Capture();
  void Scale(float s);

  std::vector<Base> base_;
  std::vector<float> inputs_;  // what the last layout was made for
  float shrink_ = 1.f;
  bool fits_ = true;
};

}  // namespace eng::ui
