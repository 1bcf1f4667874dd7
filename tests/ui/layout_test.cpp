/*
 * Checks how anchors, pivots, offsets and the canvas scale turn into pixel rectangles. Positions
 * and sizes are given in canvas units, resolved against the parent's rectangle and multiplied by
 * the scale factor. The tests build small trees, ask for ScreenRect and compare it with numbers
 * worked out by hand, also after the screen size has changed.
 */
#include <functional>

#include "ui_test_helpers.h"

namespace uitest {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

using LayoutTest = UiTest;

// Screen 1000x500 px at scale 2: the canvas is 500x250 units.
TEST_F(LayoutTest, AnchorsPivotsAndStretchWithScaleFactor) {
  struct Case {
    const char* what;
    std::function<void(RectTransform&)> set;
    Rect px;
  };
  const Case cases[] = {
      {"top-left, pivot top-left",
       [](RectTransform& t) {
         // 10, 20 units become 20, 40 pixels at scale 2, and the size doubles in the same way.
         t.Place({0, 0}, {10, 20}, {100, 50}, {0, 0});
       },
       {20, 40, 200, 100}},
      {"centred",
       [](RectTransform& t) {
         // With no pivot given, the element's middle sits on the anchor: (500 - 100) / 2 is 200
         // units, or 400 pixels.
         t.Place({0.5f, 0.5f}, {0, 0}, {100, 50});
       },
       {400, 200, 200, 100}},
      {"bottom-right corner, pivot bottom-right",
       [](RectTransform& t) {
         // The offset moves the bottom-right corner to 490, 240 units, so the top-left one is at
         // 450, 220, or 900, 440 pixels.
         t.Place({1, 1}, {-10, -10}, {40, 20}, {1, 1});
       },
       {900, 440, 80, 40}},
      {"stretched with insets",
       [](RectTransform& t) { t.Stretch(10, 20, 30, 40); },
       {20, 40, 920, 380}},
      {"stretched keeps insets whatever the pivot",
       [](RectTransform& t) {
         // The insets are left, top, right and bottom: the width is 500 - 10 - 30 = 460 units, or
         // 920 pixels. A pivot in the corner must not shift that.
         t.pivot = {0.f, 1.f};
         t.Stretch(10, 20, 30, 40);
       },
       {20, 40, 920, 380}},
      {"bottom bar stretched across",
       [](RectTransform& t) {
         t.anchorMin = {0, 1};
         t.anchorMax = {1, 1};
         t.pivot = {0.5f, 1.f};
         // Across, the anchors are apart, so 0 means exactly the parent's width. Down, they
         // coincide, so 60 is the height itself.
         t.sizeDelta = {0, 60};
       },
       {0, 380, 1000, 120}},
  };
  ui.SetScreenSize(1000, 500);
  GameObject* canvas = MakeCanvas("Canvas", 0, 2.f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* t = world.CreateObject(c.what, canvas)->AddComponent<RectTransform>();
    c.set(*t);
    ExpectRect(t->ScreenRect(), c.px.x, c.px.y, c.px.w, c.px.h);
  }
}

TEST_F(LayoutTest, NestedElementsFollowParentsAndSkipObjectsWithoutRect) {
  ui.SetScreenSize(1000, 500);
  GameObject* canvas = MakeCanvas("Canvas", 0, 2.f);
  canvas->AddComponent<RectTransform>()->Place({0, 0}, {50, 50},
                                               {10, 10});  // ignored: a canvas is the screen
  GameObject* panel = world.CreateObject("Panel", canvas);
  panel->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  GameObject* group =
      world.CreateObject("Group", panel);  // no RectTransform: passes its parent's rect on
  auto* child = world.CreateObject("Child", group)->AddComponent<RectTransform>();
  child->Stretch(5, 5, 5, 5);

  ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), 300, 150, 400, 200);
  // Five units are ten pixels on every side of the panel's 300, 150, 400x200.
  ExpectRect(child->ScreenRect(), 310, 160, 380, 180);

  ui.SetScreenSize(2000, 500);  // a resize moves everything anchored
  // The canvas is now 1000 units wide, so the centred panel starts at 400 units, or 800 pixels,
  // and the child ten pixels further in.
  ExpectRect(child->ScreenRect(), 810, 160, 380, 180);
}

TEST(LayoutDefaults, ScreenIs1280x720UntilSet) {
  World world;
  GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* t = world.CreateObject("Full", canvas)->AddComponent<RectTransform>();
  t->Stretch();
  ExpectRect(t->ScreenRect(), 0, 0, 1280, 720);  // no UiSystem at all
  // Adding the system without setting a size must not change the layout.
  UiSystem ui(world);
  EXPECT_EQ(ui.screenSize(), Vec2(1280, 720));
  ExpectRect(t->ScreenRect(), 0, 0, 1280, 720);
}

}  // namespace
}  // namespace uitest
