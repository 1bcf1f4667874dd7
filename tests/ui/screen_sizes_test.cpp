// The game's interface at every screen size it meets: phones and desktop windows from 800x450
// to 3840x2160, and portrait. At each size, in the game view and with each full-screen panel
// open: nothing leaves the screen, no two things a player reads or presses overlap, texts are
// at least 14 pixels high and fit their boxes, everything pressed is at least 44 pixels, and in
// the game view nothing covers the aim point or the shelf and ticket just below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/catalogue/Product.h"
#include "game/core/GameActions.h"
#include "game/core/UIManager.h"
#include "game/data/Data.h"
#include "game/day/Day.h"
#include "game/identity/StoreNamePanel.h"
#include "game/player/JoystickController.h"
#include "game/progress/LevelController.h"
#include "game/shelves/EnterPrices.h"
#include "game/ui/SceneControl.h"
#include "game/ui/SelectableUI.h"
#include "support/TempDir.h"
#include "support/TextMeasure.h"

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::ui::Rect;

constexpr float kMinTextPx = 14;
constexpr float kMinTouchPx = 44;
constexpr float kSlack = 0.5f;  // pixels: rounding of the layout

// One thing on the screen that a player reads or presses.
struct Element {
  std::string path;
  const GameObject* object = nullptr;
  Rect rect;             // for texts, the lines as drawn inside their box
  bool pressed = false;  // a button, slider or stick
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h &&
         b.y + kSlack < a.y + a.h;
}

bool Inside(const Rect& in, const Rect& outer) {
  return in.x >= outer.x - kSlack && in.y >= outer.y - kSlack &&
         in.x + in.w <= outer.x + outer.w + kSlack && in.y + in.h <= outer.y + outer.h + kSlack;
}

bool IsAncestor(const GameObject* a, const GameObject* of) {
  for (const GameObject* g = of ? of->parent() : nullptr; g; g = g->parent())
    if (g == a) return true;
  return false;
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << " " << r.w << "x" << r.h << ")";
  return s.str();
}

// Walks one canvas as the painter draws it, checking each text and control on the way and
// collecting what may not overlap.
class CanvasCheck {
 public:
  CanvasCheck(const testing_support::TextMeasure& fonts, Vec2 screen)
      : fonts_(fonts), screen_{0, 0, screen.x, screen.y} {}

  void Walk(GameObject& root, float scale) {
    scale_ = scale;
    Node(root, screen_, root.name(), true);
  }
  const std::vector<Element>& elements() const { return elements_; }

 private:
  void Node(GameObject& g, const Rect& parent, const std::string& path, bool isRoot) {
    if (!g.activeSelf()) return;
    if (!isRoot && eng::ui::IsCanvasRoot(g)) return;  // checked as a canvas of its own
    const Rect r = isRoot ? parent
                          : eng::ui::RectTransform::Resolve(
                                parent, g.GetComponent<eng::ui::RectTransform>(), scale_);
    bool drawn = false;
    bool backdrop = false;  // a plain panel: counts when it holds something (a pill, a card)
    for (const eng::ui::Graphic* gr : g.GetComponents<eng::ui::Graphic>()) {
      if (!gr->enabled()) continue;
      drawn = true;
      if (const auto* t = dynamic_cast<const eng::ui::Text*>(gr); t && !t->text.empty())
        CheckText(*t, r, path);
      if (const auto* img = dynamic_cast<const eng::ui::Image*>(gr)) {
        if (!img->sprite.empty())
          elements_.push_back({path, &g, r, false});
        else if (img->color.a > 0.f && !isRoot)
          backdrop = true;
      }
    }
    const eng::ui::Selectable* sel = nullptr;
    for (const eng::ui::Selectable* s : g.GetComponents<eng::ui::Selectable>())
      if (s->enabled()) sel = s;
    if (sel) {
      drawn = true;
      elements_.push_back({path, &g, r, true});
      EXPECT_GE(std::min(r.w, r.h), kMinTouchPx - kSlack)
          << path << " is pressed with a finger but only " << Describe(r);
    }
    if (drawn && !isRoot) {
      EXPECT_TRUE(Inside(r, screen_)) << path << " " << Describe(r) << " leaves the screen";
    }
    const std::size_t before = elements_.size();
    for (auto& ch : g.children()) Node(*ch, r, path + "/" + ch->name(), false);
    if (backdrop && !sel && elements_.size() > before) elements_.push_back({path, &g, r, false});
  }

  void CheckText(const eng::ui::Text& t, const Rect& box, const std::string& path) {
    const float px = t.fontSize * scale_;
    EXPECT_GE(px, kMinTextPx - 0.01f)
        << path << " \"" << t.text << "\" is drawn at " << px << " px";
    const auto block = fonts_.Layout(t.text, px, t.bold, t.wrap ? box.w : 0.f);
    const float width = block.width;
    const float height = px * 1.12f * static_cast<float>(block.lines - 1) + px;
    EXPECT_LE(width, box.w + 1.f) << path << " \"" << t.text << "\" is " << width
                                  << " px wide in a box of " << box.w;
    EXPECT_LE(height, box.h + 1.f)
        << path << " \"" << t.text << "\" is " << height << " px high in a box of " << box.h;
    Rect ink{box.x, box.y + (box.h - height) / 2, width, height};
    if (t.align == eng::ui::TextAlign::Center) ink.x = box.x + (box.w - width) / 2;
    if (t.align == eng::ui::TextAlign::Right) ink.x = box.x + box.w - width;
    elements_.push_back({path, t.gameObject(), ink, false});
  }

  const testing_support::TextMeasure& fonts_;
  Rect screen_;
  float scale_ = 1;
  std::vector<Element> elements_;
};

// Nothing a player reads or presses lies on another, unless one holds the other (a button and
// its label) or the one is drawn inside the other's control.
void ExpectNoOverlaps(const std::vector<Element>& els) {
  for (std::size_t i = 0; i < els.size(); ++i)
    for (std::size_t j = i + 1; j < els.size(); ++j) {
      const Element& a = els[i];
      const Element& b = els[j];
      if (a.object == b.object || IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object))
        continue;
      EXPECT_FALSE(Overlap(a.rect, b.rect))
          << a.path << " " << Describe(a.rect) << " overlaps " << b.path << " " << Describe(b.rect);
    }
}

// The screen the game starts on, and the one its window is resized to afterwards (0: none).
// The canvas scale stays the one chosen at the start.
struct Size {
  int w, h;
  int resizedW = 0, resizedH = 0;
};

std::string Name(const Size& s) {
  std::string n = std::to_string(s.w) + "x" + std::to_string(s.h);
  if (s.resizedW > 0) n += "_then_" + std::to_string(s.resizedW) + "x" + std::to_string(s.resizedH);
  return n;
}
void PrintTo(const Size& s, std::ostream* os) { *os << Name(s); }

// 16:9 from the smallest window up, the edges of every step of the scale table, 4:3 and 16:10,
// long phones in landscape, ultra-wide monitors, and phones held upright.
const Size kSizes[] = {
    {800, 450},
    {960, 540},
    {1000, 562},
    {1001, 563},
    {1024, 768},
    {1280, 720},
    {1280, 800},
    {1366, 768},
    {1400, 787},
    {1401, 788},
    {1440, 1080},
    {1484, 835},
    {1485, 835},
    {1600, 720},
    {1600, 900},
    {1800, 1012},
    {1801, 1013},
    {1920, 1080},
    {2340, 1080},
    {2560, 1080},
    {2560, 1440},
    {3440, 1440},
    {3840, 2160},
    {720, 1280},
    {1080, 2340},
    {1080, 1920},
    // A desktop window turned upright after the start, and back: the top bar takes two rows.
    {1280, 720, 720, 1280},
    {1920, 1080, 1080, 1920},
    {720, 1280, 1280, 720},
};

class ScreenSizes : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(fonts.ok()) << "the interface fonts (DejaVu Sans) are not installed";
    app::Options o;
    o.automation = true;
    o.dataDir = dir;
    o.width = GetParam().w;
    o.height = GetParam().h;
    std::string error;
    ASSERT_TRUE(game->Init(o, &error)) << error;
    game->Step(4);  // past the loading screen
    if (GetParam().resizedW > 0) {
      eng::InputEvent e;
      e.type = eng::InputEventType::Resize;
      e.width = GetParam().resizedW;
      e.height = GetParam().resizedH;
      game->world().screenWidth = e.width;
      game->world().screenHeight = e.height;
      game->ui().HandleEvent(e);
      game->Step(0.1);
    }
    ui = game::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    // Wide values in every text that changes.
    ui->moneyController.AddMoneyTotal(99999.99f - ui->moneyController.getTotalMoney());
    ui->energyController.AddMoneyTotal(999.f - ui->energyController.getTotalMoney());
    ASSERT_NE(ui->levelController, nullptr);
    ASSERT_TRUE(ui->levelController->levelTxt);
    ui->levelController->levelTxt->text = "99";
  }

  Vec2 screen() const { return game->ui().screenSize(); }

  // Every active canvas checked on its own; returns what the one named `name` shows.
  std::vector<Element> Check(const std::string& name) {
    std::vector<Element> found;
    for (eng::ui::Canvas* c : eng::ui::CanvasesInDrawOrder(game->world())) {
      SCOPED_TRACE(c->gameObject()->name());
      CanvasCheck check(fonts, screen());
      check.Walk(*c->gameObject(), c->scaleFactor);
      ExpectNoOverlaps(check.elements());
      if (c->gameObject()->name() == name) found = check.elements();
    }
    EXPECT_FALSE(found.empty()) << "no canvas " << name << " is shown";
    return found;
  }

  testing_support::TempDir folder{"st-sizes"};
  std::string dir = folder.path();
  std::unique_ptr<app::GameApp> game = std::make_unique<app::GameApp>();
  testing_support::TextMeasure fonts;
  game::UIManager* ui = nullptr;
};

// The aim point: a square of 48 pixels at the centre; below it, where the shelf's ticket sits
// when the player aims at the shelf, a fifth of the screen down and a fifth across. The hint
// line must be shown.
void ExpectAimPointFree(const std::vector<Element>& hud, Vec2 s) {
  const Vec2 c = s / 2.f;
  const Rect aim{c.x - 24, c.y - 24, 48, 48};
  const float half = std::max(24.f, s.x * 0.1f);
  const Rect below{c.x - half, c.y - 24, 2 * half, 24 + s.y * 0.2f};
  bool hint = false;
  for (const Element& e : hud) {
    hint = hint || e.path.find("DescriptionText") != std::string::npos;
    if (Inside(e.rect, aim)) continue;  // the aim point itself
    EXPECT_FALSE(Overlap(e.rect, aim))
        << e.path << " " << Describe(e.rect) << " covers the aim point";
    EXPECT_FALSE(Overlap(e.rect, below))
        << e.path << " " << Describe(e.rect) << " covers the shelf below the aim point";
  }
  EXPECT_TRUE(hint) << "the hint line is not shown";
}

TEST_P(ScreenSizes, GameViewLeavesTheAimPointAndTheShelfBelowItFree) {
  ui->selectableUI->OpenDescription("Tap to change the price");
  // At night, with the widest weekday: the end-day button is shown beside everything else.
  game::Day* day = game->world().FindObjectOfType<game::Day>();
  ASSERT_NE(day, nullptr);
  day->day = 2;
  day->dayIndex = 2;
  ASSERT_TRUE(day->SetClock(23, 59.f));
  game->Step(0.1);
  const std::vector<Element> hud = Check("HUD");
  for (const char* name : {"DayNameText", "DayTimeText", "EndDayButton"})
    EXPECT_TRUE(std::any_of(hud.begin(), hud.end(),
                            [&](const Element& e) {
                              return e.path.size() >= std::string(name).size() &&
                                     e.path.compare(e.path.size() - std::string(name).size(),
                                                    std::string::npos, name) == 0;
                            }))
        << name << " is not shown";
  ExpectAimPointFree(hud, screen());
}

// A box in the hands (at the level where the remover shows beside its buttons), and a rack
// being moved: their button columns keep clear of the sticks, the top bar, the hint line, the
// notice and the countdown, and of the aim point.
TEST_P(ScreenSizes, BoxAndFurnitureButtonsKeepClear) {
  ASSERT_TRUE(game::GameActions::HasInstance());
  game::Data(game::DataNames::levelIndex).SetValue(3);
  game::GameActions::Instance()->levelUpHandler(3);
  game::SelectableUI& panel = *ui->selectableUI;
  for (const bool box : {true, false}) {
    SCOPED_TRACE(box ? "a box held" : "a rack moved");
    panel.Close();
    if (box) {
      panel.boxSelectUI->Open();
      panel.boxSelectUI->OpenCloseEvent();
      panel.boxSelectUI->HandButtonEvent();
      panel.boxSelectUI->ThrowEvent();
      panel.OpenDescription("Find Shelf");
    } else {
      panel.movementUI->Open();
      panel.OpenDescription("Rotate the furniture and place it");
    }
    game->Step(0.1);
    const std::vector<Element> hud = Check("HUD");
    const std::string shown = box ? "ThrowButton" : "CancelButton";
    EXPECT_TRUE(
        std::any_of(hud.begin(), hud.end(),
                    [&](const Element& e) { return e.path.find(shown) != std::string::npos; }))
        << shown << " is not shown";
    if (box) {
      EXPECT_TRUE(std::any_of(hud.begin(), hud.end(), [](const Element& e) {
        return e.path.find("BoxRemover/remover") != std::string::npos;
      })) << "the box remover is not shown";
    }
    ExpectAimPointFree(hud, screen());
  }
}

TEST_P(ScreenSizes, SettingsAndPausePanelsFit) {
  ASSERT_TRUE(game->ui().Click("SettingsButton", nullptr));
  game->Step(0.1);
  Check("SettingsPanel");
  ASSERT_TRUE(game->ui().Click("SettingsCloseButton", nullptr));
  ASSERT_TRUE(game->ui().Click("PauseButton", nullptr));
  game->Step(0.1);
  Check("PausePanel");
  ASSERT_TRUE(game->ui().Click("PauseSettingsButton", nullptr));
  game->Step(0.1);
  Check("SettingsPanel");  // over the pause panel, which it must cover
}

TEST_P(ScreenSizes, PricePanelFitsWithWideAmounts) {
  game::MyProduct p;
  p.name = "Wide";
  p.costPrice = 1234.5f;
  p.marketPrice = 2345.6f;
  p.maxMarketPrice = 9999.9f;
  p.price = 8888.8f;
  p.icon = "Icons/Socks/Sock_Blue";
  ui->enterPrices->Open(&p);
  ui->enterPrices->slider->SetValue(9999.9f);  // the widest profit and energy
  game->Step(0.1);
  Check("PricePanel");
}

TEST_P(ScreenSizes, CheckoutStationAndPaymentPanelsFit) {
  eng::World& w = game->world();
  // In the station: the sticks hidden, the leave button shown.
  auto* sticks = w.FindObjectOfType<game::JoystickController>(true);
  ASSERT_NE(sticks, nullptr);
  sticks->Close();
  GameObject* leave = w.Find("LeaveButton", true);
  ASSERT_NE(leave, nullptr);
  leave->SetActive(true);
  game->Step(0.1);
  Check("HUD");
  // Paying: the leave button hidden, one panel open, with the widest amounts.
  leave->SetActive(false);
  GameObject* cash = w.Find("CashPanel", true);
  GameObject* keypad = w.Find("KeypadPanel", true);
  ASSERT_TRUE(cash && keypad);
  cash->SetActive(true);
  game->Step(0.1);
  Check("CashPanel");
  cash->SetActive(false);
  keypad->SetActive(true);
  if (GameObject* t = w.Find("KeypadText", true))
    t->GetComponent<eng::ui::Text>()->text = "9999999.99";
  game->Step(0.1);
  Check("KeypadPanel");
}

TEST_P(ScreenSizes, StoreNamePanelFitsTheWidestName) {
  ASSERT_NE(ui->storeNamePanel, nullptr);
  ui->storeNamePanel->Open();
  ui->storeNamePanel->input->SetText("WWWWWWWWWWWWWWWWWWWW");  // twenty of the widest letters
  game->Step(0.1);
  Check("StoreNamePanel");
  // The field draws its own text (not a Text element): it fits inside the field's padding.
  const eng::ui::TextInput& in = *ui->storeNamePanel->input;
  const auto* canvas = in.gameObject()->GetComponentInParent<eng::ui::Canvas>();
  const Rect field = in.gameObject()->GetComponent<eng::ui::RectTransform>()->ScreenRect();
  const float px = in.fontSize * canvas->scaleFactor;
  const float pad = std::max(16.f * canvas->scaleFactor, field.h * 0.22f);  // as drawn
  EXPECT_LE(fonts.Layout(in.text, px, false).width, field.w - 2.f * pad)
      << "the name is wider than its field of " << field.w << " px";
  EXPECT_GE(px, kMinTextPx);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizes, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& i) { return Name(i.param); });

}  // namespace
