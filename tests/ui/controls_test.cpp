/*
 * Checks how buttons, sliders, text fields and a custom control answer to pointers, typing and
 * window events. Pointer calls carry an id, and the control under the press keeps that pointer
 * until its release, wherever the finger goes in between. Buttons decide on release, sliders
 * follow the pointer's x, and text goes to the one field that has the focus. The tests send a
 * sequence of calls and compare recorded clicks, values or texts, so the order of the calls is
 * part of what is tested.
 */
#include <functional>
#include <vector>

#include "ui_test_helpers.h"

namespace uitest {
namespace {

using ButtonTest = UiTest;

TEST_F(ButtonTest, ClickNeedsPressAndReleaseOnTheButton) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, Vec2>> steps;  // d(own), m(ove), u(p)
    int clicks;
  };
  // The button covers 0 to 100 on both axes, so the first point is on it and the second well
  // outside.
  const Vec2 in{50, 50}, out{500, 500};
  // Both ends of the gesture count: the press must begin on the button and the release must happen
  // over it. What the finger does in between does not matter.
  const Case cases[] = {
      {"tap", {{'d', in}, {'u', in}}, 1},
      {"press only", {{'d', in}}, 0},
      {"slide off and release", {{'d', in}, {'m', out}, {'u', out}}, 0},
      {"slide off and back", {{'d', in}, {'m', out}, {'m', in}, {'u', in}}, 1},
      {"press elsewhere, release on it", {{'d', out}, {'m', in}, {'u', in}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int clicks = 0;
    GameObject* canvas = MakeCanvas();
    MakeButton(canvas, "Ok", 0, 0, 100, 100, &clicks);
    for (auto [kind, p] : c.steps) {
      if (kind == 'd') ui.PointerDown(1, p);
      if (kind == 'm') ui.PointerMove(1, p);
      if (kind == 'u') ui.PointerUp(1, p);
    }
    EXPECT_EQ(clicks, c.clicks);
    // Removed at once, so the next case's press at the same place cannot land on this button.
    world.DestroyImmediate(canvas);
  }
}

TEST_F(ButtonTest, LockedButtonsTakeNoClicksButStillBlockTheWorld) {
  struct Case {
    const char* what;
    // The panel is the button's parent, which lets a case lock the button through a group above
    // it.
    std::function<void(Button&, GameObject& panel)> lock;
  };
  const Case cases[] = {
      {"not interactable", [](Button& b, GameObject&) { b.interactable = false; }},
      {"group not interactable",
       [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>()->interactable = false; }},
      {"component disabled", [](Button& b, GameObject&) { b.SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int clicks = 0;
    GameObject* canvas = MakeCanvas();
    GameObject* panel = Box(canvas, "Panel", 0, 0, 200, 200);
    Button* b = MakeButton(panel, "Ok", 0, 0, 100, 100, &clicks);
    c.lock(*b, *panel);
    EXPECT_FALSE(b->IsInteractable());
    // Pressing from code obeys the same lock as a finger and reports the refusal by returning
    // false.
    EXPECT_FALSE(b->Press());
    ui.PointerDown(1, {50, 50});
    // Asked while the finger is still down, because the answer belongs to a running press. A
    // locked button must not let the tap through to the shop.
    EXPECT_TRUE(ui.PointerOnUi(1));
    ui.PointerUp(1, {50, 50});
    EXPECT_EQ(clicks, 0);
    world.DestroyImmediate(canvas);
  }
}

TEST_F(ButtonTest, SwitchedOffWhileHeldDoesNotClick) {
  int clicks = 0;
  Button* b = MakeButton(MakeCanvas(), "Ok", 0, 0, 100, 100, &clicks);
  ui.PointerDown(1, {50, 50});
  EXPECT_TRUE(b->pressed());
  // The press was valid when it began, so the button has to check again on release.
  b->interactable = false;
  ui.PointerUp(1, {50, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->pressed());
}

using SliderTest = UiTest;

TEST_F(SliderTest, ValueKeptInRange) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // With whole numbers the range still wins over rounding: 9 in 0.5..2.5 is limited to 2.5, which
  // would round to 3, outside the range, so the result is 2.
  const Case cases[] = {
      {0, 10, false, 15, 10},         {0, 10, false, -3, 0},  {0, 10, false, 2.5f, 2.5f},
      {0, 10, true, 3.4f, 3},         {0, 10, true, 3.6f, 4}, {0.5f, 2.5f, true, 9, 2},
      {-1, 1, false, -0.25f, -0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " set " << c.set);
    // A slider without a game object is enough here, since setting a value needs no rectangle.
    Slider s;
    s.minValue = c.min;
    s.maxValue = c.max;
    s.wholeNumbers = c.whole;
    s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected);
  }
}

TEST_F(SliderTest, ChangeEventOnlyOnChange) {
  Slider s;
  s.maxValue = 10;
  std::vector<float> seen;
  s.onValueChanged.Add([&](float v) { seen.push_back(v); });
  s.SetValue(5);
  s.SetValue(5);
  // Moves the value to 7 without an event, which is why 7 is missing from the list below.
  s.SetValueWithoutNotify(7);
  s.SetValue(20);  // clamped to 10: a change
  s.SetValue(30);  // clamped to 10 again: none
  EXPECT_EQ(seen, (std::vector<float>{5, 10}));
  EXPECT_FLOAT_EQ(s.normalizedValue(), 1.f);
}

TEST_F(SliderTest, PressAndDragSetTheValueFromX) {
  GameObject* g = Box(MakeCanvas(), "Volume", 100, 0, 200, 40);  // the track spans x 100..300
  auto* s = g->AddComponent<Slider>();
  s->maxValue = 100;
  g->AddComponent<Image>();
  std::vector<float> seen;
  s->onValueChanged.Add([&](float v) { seen.push_back(v); });
  ui.PointerDown(1, {150, 20});
  // The press alone sets the value: x 150 is 50 of 200 pixels into the track, a quarter of 0..100.
  EXPECT_FLOAT_EQ(s->value(), 25);
  ui.PointerMove(1, {900, 300});  // keeps the finger off the track
  // The y is ignored, and an x beyond the end of the track gives the end of the range.
  EXPECT_FLOAT_EQ(s->value(), 100);
  ui.PointerMove(1, {0, 20});
  EXPECT_FLOAT_EQ(s->value(), 0);
  ui.PointerUp(1, {0, 20});
  ui.PointerMove(1, {200, 20});  // released: moves no longer count
  EXPECT_FLOAT_EQ(s->value(), 0);
  EXPECT_EQ(seen, (std::vector<float>{25, 100, 0}));
}

using TextInputTest = UiTest;

TEST_F(TextInputTest, SetTextCleansAndLimits) {
  struct Case {
    const char* what;
    int limit;
    std::string in, out;
  };
  // A limit of 0 means no limit. Some literals are split because a hex escape swallows every hex
  // digit after it: without the split, the b after FF or the 5 after AC would become part of the
  // escape. In the first case four two-byte letters go in and three come out, six bytes.
  const Case cases[] = {
      {"limit counts characters, not bytes", 3, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F",
       "\xC3\xA4\xC3\xB6\xC3\xBC"},
      {"control characters dropped", 0, "a\tb\nc\x7F\r", "abc"},
      {"C1 controls dropped", 0, "a\xC2\x85z", "az"},
      {"broken UTF-8 dropped", 0,
       "a\xFF"
       "b\xC3",
       "ab"},
      {"euro sign kept", 2,
       "\xE2\x82\xAC"
       "5!",
       "\xE2\x82\xAC"
       "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextInput t;
    t.characterLimit = c.limit;
    t.SetText(c.in);
    EXPECT_EQ(t.text, c.out);
  }
}

TEST_F(TextInputTest, TypingGoesToTheTappedFieldAndEndsOnSubmitOrTapElsewhere) {
  GameObject* canvas = MakeCanvas();
  // Something to tap that is interface but takes no text, used at the end of the test.
  Panel(canvas, "Background", 0, 300, 400, 100);
  auto makeInput = [&](const char* name, float y) {
    GameObject* g = Box(canvas, name, 0, y, 300, 50);
    g->AddComponent<Image>();
    return g->AddComponent<TextInput>();
  };
  TextInput* name = makeInput("Name", 0);
  TextInput* city = makeInput("City", 100);
  name->characterLimit = 4;
  std::vector<std::string> changes, ends;
  name->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
  name->onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

  ui.TypeText("x");  // nothing focused
  Tap({10, 10});
  EXPECT_TRUE(name->focused);
  EXPECT_EQ(ui.focused(), name);
  ui.TypeText("Jo\xC3\xAB");
  // Three of the four allowed characters are taken, so the first l fits and the rest is dropped.
  ui.TypeText("lle");  // over the limit
  ui.Backspace();
  ui.Backspace();  // takes the whole two-byte character
  EXPECT_EQ(name->text, "Jo");
  // One event for each call that changed the text. TypeText reports its result once, not letter by
  // letter, and the x typed without focus left nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"Jo\xC3\xAB",
                                               "Jo\xC3\xAB"
                                               "l",
                                               "Jo\xC3\xAB", "Jo"}));

  ui.Submit();
  EXPECT_FALSE(name->focused);
  EXPECT_EQ(ends, (std::vector<std::string>{"Jo"}));
  // Submitting also dropped the focus, so there is no field left to end a second time.
  ui.Submit();  // already ended
  EXPECT_EQ(ends.size(), 1u);

  Tap({10, 10});
  Tap({10, 110});  // the other field takes the focus
  EXPECT_TRUE(city->focused);
  EXPECT_FALSE(name->focused);
  ui.TypeText("Oslo");
  EXPECT_EQ(city->text, "Oslo");
  // Nothing was typed into the name field this time; losing the focus is enough to end the edit.
  EXPECT_EQ(ends.size(), 2u);

  Tap({10, 10});
  // The point lies on the background panel, which spans y 300 to 400.
  Tap({10, 350});  // a panel, not a field
  EXPECT_EQ(ui.focused(), nullptr);
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(TextInputTest, HiddenFieldLosesFocusAtEndOfFrame) {
  GameObject* g = Box(MakeCanvas(), "Name", 0, 0, 300, 50);
  g->AddComponent<Image>();
  auto* t = g->AddComponent<TextInput>();
  int ends = 0;
  t->onEndEdit.Add([&](const std::string&) { ++ends; });
  Tap({10, 10});
  g->SetActive(false);
  // Hiding the field does not itself take the focus away; that happens when the frame runs.
  world.Frame(1.f / 60);
  EXPECT_EQ(ui.focused(), nullptr);
  // The edit ends as if submitted, so listeners still hear of it when the field disappears.
  EXPECT_EQ(ends, 1);
  ui.TypeText("a");
  EXPECT_EQ(t->text, "");
}

TEST_F(TextInputTest, WindowEventsReachTheFocusedField) {
  GameObject* g = Box(MakeCanvas(), "Name", 0, 0, 300, 50);
  g->AddComponent<Image>();
  auto* t = g->AddComponent<TextInput>();
  // HandleEvent returns true when the interface takes the event and false when the game should
  // have it.
  auto ev = [](InputEventType type) {
    InputEvent e;
    e.type = type;
    return e;
  };
  InputEvent text = ev(InputEventType::Text);
  text.text = "W";
  InputEvent key = ev(InputEventType::KeyDown);
  key.key = Key::W;
  EXPECT_FALSE(ui.HandleEvent(text));  // no field: the game gets it
  EXPECT_FALSE(ui.HandleEvent(key));
  InputEvent down = ev(InputEventType::PointerDown);
  down.pos = {10, 10};
  // Copied from the press to keep the same position and pointer, which makes the two a tap.
  InputEvent up = down;
  up.type = InputEventType::PointerUp;
  EXPECT_TRUE(ui.HandleEvent(down));
  EXPECT_TRUE(ui.HandleEvent(up));
  EXPECT_TRUE(ui.HandleEvent(key));  // typing must not walk the player
  EXPECT_TRUE(ui.HandleEvent(text));
  InputEvent enter = key;
  enter.key = Key::Enter;
  EXPECT_TRUE(ui.HandleEvent(enter));
  // One W, although both a key event and a text event arrived: the key is held back from the game
  // but adds no letter, and Enter ends the edit without adding one.
  EXPECT_EQ(t->text, "W");
  EXPECT_FALSE(t->focused);
}

using MultiPointerTest = UiTest;

TEST_F(MultiPointerTest, EachPointerKeepsItsOwnControl) {
  GameObject* canvas = MakeCanvas();
  int a = 0, b = 0;
  MakeButton(canvas, "A", 0, 0, 100, 100, &a);
  MakeButton(canvas, "B", 200, 0, 100, 100, &b);
  GameObject* sg = Box(canvas, "S", 0, 200, 100, 40);
  auto* s = sg->AddComponent<Slider>();
  sg->AddComponent<Image>();

  // Three fingers are down together, and their moves and releases are mixed on purpose: ending one
  // press must not end or move another.
  ui.PointerDown(1, {50, 50});
  ui.PointerDown(2, {250, 50});
  ui.PointerDown(3, {10, 220});
  ui.PointerMove(3, {75, 220});  // dragging the slider with one finger...
  ui.PointerUp(1, {50, 50});     // ...while another taps A
  EXPECT_EQ(a, 1);
  // The track starts at x 0 and is 100 wide, so x 75 on the slider's default range of 0..1 gives
  // 0.75.
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
  ui.PointerMove(2, {900, 50});
  ui.PointerUp(2, {900, 50});  // B's finger slid off
  EXPECT_EQ(b, 0);
  ui.PointerUp(3, {75, 220});
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
}

// A control that owns its finger, like an on-screen stick.
class Stick : public ComponentT<Stick, Selectable> {
 public:
  static constexpr const char* kTypeName = "Stick";
  // One entry for each hook call, in order, so a missing, extra or misdirected call shows up in
  // the comparison.
  std::vector<std::string> log;
  void OnPointerDown(const PointerEvent& e) override {
    log.push_back("down " + std::to_string(e.pointerId));
  }
  void OnDrag(const PointerEvent& e) override {
    // Measured from where the press began, not from the last move: pressed at 100 and moved to 130
    // gives 30.
    log.push_back("drag " + std::to_string(static_cast<int>(e.position.x - e.pressPosition.x)));
  }
  void OnPointerUp(const PointerEvent& e) override {
    // Tells whether the finger was still on the control when it was lifted.
    log.push_back("up " + std::string(e.over ? "over" : "off"));
  }
};

TEST_F(MultiPointerTest, CustomControlsGetTheirPointerHooks) {
  GameObject* g = Box(MakeCanvas(), "Stick", 0, 0, 200, 200);
  g->AddComponent<Image>();
  auto* stick = g->AddComponent<Stick>();
  ui.PointerDown(4, {100, 100});
  ui.PointerDown(5, {700, 100});  // the world: not the stick's
  ui.PointerMove(4, {130, 100});
  ui.PointerMove(5, {710, 100});
  // The release is far outside the stick and comes without a move before it. The stick still gets
  // its release, and no drag is added.
  ui.PointerUp(4, {400, 100});
  ui.PointerUp(5, {710, 100});
  EXPECT_EQ(stick->log, (std::vector<std::string>{"down 4", "drag 30", "up off"}));
}

}  // namespace
}  // namespace uitest
