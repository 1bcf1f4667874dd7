/*
 * Drives the interface by element name, the way a script would, and checks both the effect and the
 * error text. SetUp builds one small shop panel with a button, a slider and a text field, whose
 * events are recorded in the fixture's clicks, slides and edits. The tests list the visible
 * elements, look them up by name or path, click them and set their values, then compare the
 * records with what a player's own input would have caused. Refused calls must leave those records
 * and values as they were.
 */
#include <functional>

#include "ui_test_helpers.h"

namespace uitest {
namespace {

class AutomationTest : public UiTest {
 protected:
  int clicks = 0;
  std::vector<float> slides;
  std::vector<std::string> edits;
  GameObject* canvas = nullptr;
  GameObject* shop = nullptr;
  Button* buy = nullptr;
  Slider* volume = nullptr;
  TextInput* name = nullptr;

  void SetUp() override {
    canvas = MakeCanvas("Hud");
    shop = Panel(canvas, "Shop", 0, 0, 600, 400)->gameObject();
    buy = MakeButton(shop, "Buy", 10, 10, 200, 80, &clicks);
    // The label is a child of the button, and its words are also what the listing reports as the
    // button's own text.
    auto* label = world.CreateObject("Label", buy->gameObject())->AddComponent<Text>();
    label->text = "Buy now";
    GameObject* v = Box(shop, "Volume", 10, 100, 300, 40);
    v->AddComponent<Image>();
    volume = v->AddComponent<Slider>();
    volume->maxValue = 5;
    // The handlers capture the fixture, so they record into the members that the tests compare.
    volume->onValueChanged.Add([this](float x) { slides.push_back(x); });
    GameObject* n = Box(shop, "Name", 10, 200, 300, 60);
    name = n->AddComponent<TextInput>();
    name->onEndEdit.Add([this](const std::string& s) { edits.push_back(s); });
  }
};

TEST_F(AutomationTest, VisibleElementsDescribeWhatThePlayerSees) {
  volume->SetValue(2.5f);
  name->SetText("Ada");
  // This panel, the faded one and the bare RectTransform are three different reasons to be left
  // out of the listing.
  Panel(shop, "Hidden", 0, 0, 10, 10)->gameObject()->SetActive(false);
  GameObject* faded = Panel(shop, "Faded", 0, 0, 10, 10)->gameObject();
  faded->AddComponent<CanvasGroup>()->alpha = 0.f;
  world.CreateObject("Empty", shop)->AddComponent<RectTransform>();  // neither drawn nor pressed

  const auto els = ui.VisibleElements();
  std::vector<std::string> seen;
  seen.reserve(els.size());
  for (const ElementInfo& e : els) seen.push_back(e.name + ":" + e.kind + ":" + e.text);
  // Parents come before their children and siblings in order of creation. Volume carries both an
  // Image and a Slider and is listed once, as the control.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Shop:Image:", "Buy:Button:Buy now", "Label:Text:Buy now",
                                      "Volume:Slider:2.5", "Name:TextInput:Ada"}));
  EXPECT_FLOAT_EQ(els[1].rect.x, 10);
  EXPECT_FLOAT_EQ(els[1].rect.w, 200);
  EXPECT_TRUE(els[1].interactable);
  // Index 2 is the label: it is drawn inside the button but takes no presses itself.
  EXPECT_FALSE(els[2].interactable);

  shop->AddComponent<CanvasGroup>()->interactable = false;
  // The group sits on the shop panel, so the lock reaches the button from its parent while the
  // button stays listed.
  EXPECT_FALSE(ui.VisibleElements()[1].interactable);
  canvas->SetActive(false);
  EXPECT_TRUE(ui.VisibleElements().empty());
}

TEST_F(AutomationTest, FindElementByNameOrPathUnderActiveCanvasesOnly) {
  // Has the same name as the button but lies under no canvas, so a search through the whole world
  // could return the wrong object.
  world.CreateObject("Buy");  // not interface
  EXPECT_EQ(ui.FindElement("Buy"), buy->gameObject());
  // A path may start below the canvas, as here, or at the canvas itself, as in the next lookup.
  EXPECT_EQ(ui.FindElement("Shop/Buy/Label"), buy->gameObject()->child(0));
  EXPECT_EQ(ui.FindElement("Hud/Shop/Buy"), buy->gameObject());
  EXPECT_EQ(ui.FindElement("Nope"), nullptr);
  shop->SetActive(false);
  EXPECT_EQ(ui.FindElement("Buy"), nullptr);
  EXPECT_EQ(ui.FindElement("Shop/Buy"), nullptr);
}

TEST_F(AutomationTest, ClickPressesLikeATapOrSaysWhyNot) {
  std::string err;
  ASSERT_TRUE(ui.Click("Buy", &err)) << err;
  EXPECT_EQ(clicks, 1);
  // A finished click must not leave the button looking held down.
  EXPECT_FALSE(buy->pressed());

  struct Case {
    const char* what;
    const char* target;
    std::function<void()> setup;
    const char* message;
  };
  // Every case breaks one thing and expects its own message, so a refusal for the wrong reason
  // fails too.
  const Case cases[] = {
      {"absent", "Sell", [] {}, "no interface element named 'Sell'"},
      {"inactive", "Buy", [&] { buy->gameObject()->SetActive(false); }, "'Buy' is inactive"},
      {"inactive parent", "Buy", [&] { shop->SetActive(false); }, "'Buy' is inactive"},
      {"locked group", "Buy", [&] { shop->AddComponent<CanvasGroup>()->interactable = false; },
       "'Buy' is in a canvas group that is not interactable"},
      {"not interactable", "Buy", [&] { buy->interactable = false; }, "'Buy' is not interactable"},
      {"hidden group", "Buy", [&] { shop->AddComponent<CanvasGroup>()->alpha = 0.f; },
       "'Buy' is hidden"},
      {"not a button", "Volume", [] {}, "'Volume' is a Slider, not a Button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup();
    err.clear();
    EXPECT_FALSE(ui.Click(c.target, &err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // Undo for the next case.
    buy->gameObject()->SetActive(true);
    shop->SetActive(true);
    buy->interactable = true;
    // The groups stay on the panel but are switched off. A disabled group must not count, or the
    // later cases would report the locked group instead of their own reason.
    for (auto* g : shop->GetComponents<CanvasGroup>()) g->SetEnabled(false);
  }
  // Still the one click from the start: none of the refused calls reached the handler.
  EXPECT_EQ(clicks, 1);
  // The error pointer is optional.
  EXPECT_TRUE(ui.Click("Buy", nullptr));
  EXPECT_EQ(clicks, 2);
}

TEST_F(AutomationTest, SetValueFeedsSlidersAndTextFields) {
  std::string err;
  EXPECT_TRUE(ui.SetValue("Volume", "3.5", &err)) << err;
  // The blanks around the number are accepted, and 9 is clamped to maxValue, 5.
  EXPECT_TRUE(ui.SetValue("Volume", " 9 ", &err)) << err;  // kept in range
  EXPECT_TRUE(ui.SetValue("Volume", "5", &err)) << err;    // no change, no event
  // Three accepted calls leave two events, since setting 5 on a slider already at 5 changes
  // nothing.
  EXPECT_EQ(slides, (std::vector<float>{3.5f, 5.f}));

  // The newline is a control character and is dropped, while the two-byte letter stays whole. One
  // call ends the edit once.
  EXPECT_TRUE(ui.SetValue("Name", "Gr\xC3\xA9ta\n", &err)) << err;
  EXPECT_EQ(name->text, "Gr\xC3\xA9ta");
  EXPECT_EQ(edits, (std::vector<std::string>{"Gr\xC3\xA9ta"}));

  struct Case {
    const char* target;
    const char* value;
    const char* message;
  };
  // The whole string has to be a finite number: 2x has a valid start and nan is a word float
  // parsers know, yet both are refused.
  const Case cases[] = {
      {"Volume", "loud", "'loud' is not a number"},
      {"Volume", "", "'' is not a number"},
      {"Volume", "2x", "'2x' is not a number"},
      {"Volume", "nan", "'nan' is not a number"},
      {"Buy", "1", "'Buy' is a Button, not a Slider or TextInput"},
      {"Shop", "1", "'Shop' is an Image, not a Slider or TextInput"},
      {"Gone", "1", "no interface element named 'Gone'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " = " + c.value);
    err.clear();
    EXPECT_FALSE(ui.SetValue(c.target, c.value, &err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  volume->interactable = false;
  EXPECT_FALSE(ui.SetValue("Volume", "1", &err));
  EXPECT_NE(err.find("not interactable"), std::string::npos) << err;
  // Neither the unreadable numbers nor the call on the locked slider moved the value from 5.
  EXPECT_FLOAT_EQ(volume->value(), 5.f);
}

}  // namespace
}  // namespace uitest
