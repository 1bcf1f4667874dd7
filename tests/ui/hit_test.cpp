/*
 * Checks which object a point on the screen hits and whether a press belongs to the interface or
 * to the world. Canvases are ranked by sort order, and within one canvas later siblings and
 * children lie above what was drawn before them. The topmost graphic that accepts hits wins, and
 * the press then goes to the nearest control at or above it in the hierarchy. Where a press
 * started decides who owns that pointer until it is released.
 */
#include <functional>

#include "ui_test_helpers.h"

namespace uitest {
namespace {

using HitTest = UiTest;

// Two overlapping panels: "Back" first, "Front" later (drawn on top).
TEST_F(HitTest, TopMostRaycastTargetWins) {
  struct Case {
    const char* what;
    std::function<void(GameObject& front)> change;
    const char* expected;
  };
  // Being invisible is not one rule: a group at alpha 0 lets hits through, while a group at 0.3 or
  // an image whose own colour has alpha 0 still blocks.
  const Case cases[] = {
      {"later sibling is on top", [](GameObject&) {}, "Front"},
      {"raycastTarget false passes through",
       [](GameObject& f) { f.GetComponent<Image>()->raycastTarget = false; }, "Back"},
      {"inactive is ignored", [](GameObject& f) { f.SetActive(false); }, "Back"},
      {"disabled graphic is ignored",
       [](GameObject& f) { f.GetComponent<Image>()->SetEnabled(false); }, "Back"},
      {"group alpha 0 is ignored",
       [](GameObject& f) { f.AddComponent<CanvasGroup>()->alpha = 0.f; }, "Back"},
      {"faded group still blocks",
       [](GameObject& f) { f.AddComponent<CanvasGroup>()->alpha = 0.3f; }, "Front"},
      {"non-blocking group is ignored",
       [](GameObject& f) { f.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
      {"invisible colour still blocks",
       [](GameObject& f) { f.GetComponent<Image>()->color.a = 0.f; }, "Front"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* canvas = MakeCanvas();
    Panel(canvas, "Back", 0, 0, 200, 200);
    GameObject* front = Panel(canvas, "Front", 50, 50, 100, 100)->gameObject();
    c.change(*front);
    // Front covers 50 to 150 and Back 0 to 200, so the point lies in both and a skipped Front must
    // reveal Back.
    GameObject* hit = ui.Raycast({100, 100});
    // Ends the test on a miss, as the next line reads the hit object.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.expected);
    world.DestroyImmediate(canvas);
  }
}

TEST_F(HitTest, ChildrenOverParentsAndCanvasesBySortOrder) {
  GameObject* high = MakeCanvas("High", 5);
  GameObject* low = MakeCanvas("Low", 0);  // created later but sorted below
  GameObject* panel = Panel(low, "Panel", 0, 0, 400, 400)->gameObject();
  Panel(panel, "Child", 10, 10, 50, 50);
  Panel(high, "Popup", 300, 300, 100, 100);
  auto* label =
      world.CreateObject("Label", panel)->AddComponent<Text>();  // texts take no hits by default
  label->text = "hello";

  EXPECT_EQ(ui.Raycast({20, 20})->name(), "Child");
  EXPECT_EQ(ui.Raycast({200, 200})->name(), "Panel");
  // Popup and Panel overlap here. High was created first, so creation order alone would give
  // Panel.
  EXPECT_EQ(ui.Raycast({350, 350})->name(), "Popup");
  high->SetActive(false);
  EXPECT_EQ(ui.Raycast({350, 350})->name(), "Panel");
  EXPECT_FALSE(ui.IsOverUi({500, 500}));
  EXPECT_TRUE(ui.IsOverUi({350, 350}));
}

TEST_F(HitTest, GroupOnCanvasAffectsEverythingBelow) {
  GameObject* canvas = MakeCanvas();
  Panel(canvas, "Panel", 0, 0, 100, 100);
  auto* g = canvas->AddComponent<CanvasGroup>();
  // The group sits on the canvas object itself and has to reach the panel below it. It is then
  // switched back to show that the flag is read at each query.
  g->blocksRaycasts = false;
  EXPECT_FALSE(ui.IsOverUi({50, 50}));
  g->blocksRaycasts = true;
  EXPECT_TRUE(ui.IsOverUi({50, 50}));
}

TEST_F(HitTest, PressGoesToSelectableOnAncestor) {
  GameObject* canvas = MakeCanvas();
  int clicks = 0;
  GameObject* holder =
      Box(canvas, "Holder", 0, 0, 100, 100);  // a button without a graphic of its own
  holder->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
  Panel(holder, "Face", 0, 0, 100, 100);
  // The hit lands on Face, which is no control, so the search climbs to the button on its parent.
  EXPECT_EQ(ui.SelectableAt({50, 50}), holder->GetComponent<Button>());
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, PointerOnUiTellsWhereEachPressStarted) {
  GameObject* canvas = MakeCanvas();
  Panel(canvas, "Panel", 0, 0, 100, 100);  // not a control, still interface
  ui.PointerDown(1, {50, 50});
  ui.PointerDown(2, {500, 500});
  EXPECT_TRUE(ui.PointerOnUi(1));
  EXPECT_FALSE(ui.PointerOnUi(2));
  ui.PointerMove(1, {500, 500});  // leaving the panel does not hand the finger to the world
  EXPECT_TRUE(ui.PointerOnUi(1));
  // The release ends the ownership, so the pointer no longer counts as on the interface.
  ui.PointerUp(1, {500, 500});
  EXPECT_FALSE(ui.PointerOnUi(1));
  // An id that was never pressed is simply not on the interface.
  EXPECT_FALSE(ui.PointerOnUi(7));
}

}  // namespace
}  // namespace uitest
