// The interface drawn in a real window (needs an X server, e.g. Xvfb): a small HUD is drawn,
// read back, and its pixels checked where panels, bars and texts must be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Picture.h"
#include "engine/core/World.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"

namespace {

using namespace eng;
using namespace eng::ui;

// Raw pointers to components that BuildHud creates in its World, kept because the test later needs
// their rectangles or state. Nothing here frees them, so use a Hud only while that World is alive.
struct Hud {
  Image* panel;
  Image* xpBar;
  Text* title;
  Button* order;
};

// Callers fill this with designated initializers, which must follow declaration order, so
// reordering the members breaks the calls below. The defaults put a node's centre on its parent's
// centre, which is why the ring's inner parts pass only a size.
struct NodeParams {
  const char* name = "";
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{0, 0};
  Vec2 pivot{0.5f, 0.5f};
};

// Offsets run right and down from the anchor, a fraction of the parent, to the pivot, a fraction
// of the node itself. With anchor and pivot {1, 0} and position {-24, 24}, the top right corner
// lands 24 in from the parent's right edge and 24 below its top.
GameObject* Node(World& w, GameObject* parent, const NodeParams& p) {
  GameObject* g = w.CreateObject(p.name, parent);
  g->AddComponent<RectTransform>()->Place(p.anchor, p.position, p.size, p.pivot);
  return g;
}

// Returns the new Image so a call can go straight on to set a shadow or sprite. A radius of half
// the side turns a square into a disc, as with the 40 by 40 coin and its radius of 20.
Image* Fill(GameObject* g, unsigned rgb, float radius, float alpha = 1.f) {
  auto* i = g->AddComponent<Image>();
  i->color = Color::Hex(rgb, alpha);
  i->cornerRadius = radius;
  return i;
}

// A text filling its parent.
struct LabelParams {
  const char* text = "";
  float fontSize = 0;
  bool bold = false;
  unsigned rgb = 0;
  TextAlign align = TextAlign::Center;
};

// The label gets an object of its own, stretched over the parent, so position and size come from
// the parent node. The Text's rectangle is therefore the whole parent box, not the extent of its
// letters.
Text* Label(World& w, GameObject* parent, const LabelParams& p) {
  GameObject* g = w.CreateObject("Label", parent);
  g->AddComponent<RectTransform>()->Stretch();
  auto* t = g->AddComponent<Text>();
  t->text = p.text;
  t->fontSize = p.fontSize;
  t->bold = p.bold;
  t->color = Color::Hex(p.rgb);
  t->align = p.align;
  return t;
}

struct ButtonParams {
  const char* name = "";
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{0, 0};
  const char* label = "";
  unsigned rgb = 0;
};

// The pivot stays at the centre, so the position gives the button's middle. Order, at -150 from
// the right edge and 220 wide, ends 40 short of that edge; at -42 from the bottom and 64 high, it
// ends 10 above it.
Button* MakeButton(World& w, GameObject* parent, const ButtonParams& p) {
  GameObject* g =
      Node(w, parent, {.name = p.name, .anchor = p.anchor, .position = p.position, .size = p.size});
  Fill(g, p.rgb, 18);
  auto* b = g->AddComponent<Button>();
  Label(w, g, {.text = p.label, .fontSize = 30, .bold = true, .rgb = 0xFFFFFF});
  return b;
}

Hud BuildHud(World& w) {
  Hud h{};
  GameObject* canvas = w.CreateObject("Hud");
  canvas->AddComponent<Canvas>();

  // Money pill, top left.
  GameObject* money = Node(w, canvas,
                           {.name = "Money",
                            .anchor = {0, 0},
                            .position = {24, 24},
                            .size = {250, 64},
                            .pivot = {0, 0}});
  Fill(money, 0x1B2436, 32, 0.82f)->shadow = true;
  Fill(Node(w, money, {.name = "Coin", .anchor = {0, 0.5f}, .position = {36, 0}, .size = {40, 40}}),
       0xFFC940, 20);
  // The text is UTF-8 written as hex escapes, so its bytes don't depend on how the source file is
  // encoded.
  Label(w,
        Node(w, money,
             {.name = "Amount",
              .anchor = {0, 0.5f},
              .position = {70, 0},
              .size = {170, 64},
              .pivot = {0, 0.5f}}),
        {.text = "\xE2\x82\xAC 1.250,50",
         .fontSize = 30,
         .bold = true,
         .rgb = 0xFFFFFF,
         .align = TextAlign::Left});

  // Level and experience, top right.
  GameObject* level = Node(w, canvas,
                           {.name = "Level",
                            .anchor = {1, 0},
                            .position = {-24, 24},
                            .size = {330, 64},
                            .pivot = {1, 0}});
  Fill(level, 0x1B2436, 32, 0.82f)->shadow = true;
  GameObject* ring =
      Node(w, level, {.name = "Ring", .anchor = {0, 0.5f}, .position = {32, 0}, .size = {48, 48}});
  Fill(ring, 0x000000, 24, 0.35f);
  // The level ring is layered: a dark disc, this pie filled to 0.7 of a turn (252 degrees), then a
  // smaller disc in the panel's colour. With sizes 48 and 34, a band 7 wide stays visible. The pie
  // has to be created before the hole that covers its middle.
  Image* pie = Fill(Node(w, ring, {.name = "Pie", .size = {48, 48}}), 0x7BE495, 24);
  pie->filled = true;
  pie->fillMethod = FillMethod::Radial360;
  pie->fillAmount = 0.7f;
  Fill(Node(w, ring, {.name = "Hole", .size = {34, 34}}), 0x1B2436, 17);
  Label(w, Node(w, ring, {.name = "Num", .size = {34, 34}}),
        {.text = "3", .fontSize = 20, .bold = true, .rgb = 0xFFFFFF});
  GameObject* bar = Node(w, level,
                         {.name = "XpBack",
                          .anchor = {0, 0.5f},
                          .position = {70, 8},
                          .size = {230, 14},
                          .pivot = {0, 0.5f}});
  Fill(bar, 0x000000, 7, 0.35f);
  // No size is passed because Stretch then fits the image to the bar. The fill amount changes only
  // what is painted: the test still measures its sample points along the full width of this
  // rectangle.
  h.xpBar = Fill(Node(w, bar, {.name = "Xp", .anchor = {0, 0}}), 0x7BE495, 7);
  h.xpBar->gameObject()->GetComponent<RectTransform>()->Stretch();
  h.xpBar->filled = true;
  h.xpBar->fillAmount = 0.6f;
  Label(w,
        Node(w, level,
             {.name = "LvText",
              .anchor = {0, 0.5f},
              .position = {70, -12},
              .size = {230, 26},
              .pivot = {0, 0.5f}}),
        {.text = "Level 3  \xC2\xB7  Shoe expert",
         .fontSize = 18,
         .rgb = 0xDDE3EE,
         .align = TextAlign::Left});

  // Order card in the middle.
  GameObject* card = Node(w, canvas, {.name = "Card", .position = {0, 20}, .size = {560, 430}});
  h.panel = Fill(card, 0xF7F4EE, 28);
  h.panel->shadow = true;
  // The header is rounded with the card's own radius of 28 so their top corners coincide. The
  // square strip added next, 28 high along the bottom, covers the header's lower rounded corners
  // and gives it a straight lower edge.
  GameObject* head =
      Node(w, card, {.name = "Head", .anchor = {0.5f, 0}, .size = {560, 74}, .pivot = {0.5f, 0}});
  Fill(head, 0xFF7A59, 28);
  Fill(Node(w, head,
            {.name = "HeadFlat", .anchor = {0.5f, 1}, .size = {560, 28}, .pivot = {0.5f, 1}}),
       0xFF7A59, 0);
  // Added after the strip so that the letters lie on top of it. The label fills the whole 560 by
  // 74 header, and the test scans across that width.
  h.title = Label(w, head, {.text = "Order stock", .fontSize = 38, .bold = true, .rgb = 0xFFFFFF});
  // The literal is split before the "d" because a hex escape takes in every hex digit that
  // follows; unsplit, the "d" would become part of the escape.
  Text* desc = Label(
      w,
      Node(w, card,
           {.name = "Desc",
            .anchor = {0.5f, 0},
            .position = {0, 90},
            .size = {500, 70},
            .pivot = {0.5f, 0}}),
      {.text = "Socks, flip-flops and sun hats arrive tomorrow morning. Caf\xC3\xA9 cr\xC3\xA8me "
               "na\xC3\xAFve \xC3\xBC\xC3\xB1\xC3\xAE\xC3\xA7\xC3\xB8"
               "d\xC3\xA9.",
       .fontSize = 22,
       .rgb = 0x4A5163});
  desc->wrap = true;
  Label(w,
        Node(w, card,
             {.name = "QtyLabel",
              .anchor = {0, 0},
              .position = {30, 170},
              .size = {200, 40},
              .pivot = {0, 0}}),
        {.text = "Quantity",
         .fontSize = 24,
         .bold = true,
         .rgb = 0x1E2430,
         .align = TextAlign::Left});
  Label(w,
        Node(w, card,
             {.name = "QtyValue",
              .anchor = {1, 0},
              .position = {-30, 170},
              .size = {120, 40},
              .pivot = {1, 0}}),
        {.text = "12 boxes", .fontSize = 24, .rgb = 0x4A5163, .align = TextAlign::Right});
  GameObject* sl = Node(w, card,
                        {.name = "Qty",
                         .anchor = {0.5f, 0},
                         .position = {0, 228},
                         .size = {480, 30},
                         .pivot = {0.5f, 0}});
  auto* slider = sl->AddComponent<Slider>();
  // The maximum is set before the value so that 12 is already within range. The "12 boxes" text
  // above is a separate label that isn't bound to the slider, so the two have to be changed
  // together.
  slider->maxValue = 20;
  slider->SetValueWithoutNotify(12);
  slider->trackColor = Color::Hex(0xD9D4CA);
  slider->fillColor = Color::Hex(0xFF7A59);
  GameObject* in = Node(w, card,
                        {.name = "ShopName",
                         .anchor = {0.5f, 0},
                         .position = {0, 280},
                         .size = {480, 56},
                         .pivot = {0.5f, 0}});
  auto* input = in->AddComponent<TextInput>();
  input->text = "Sunny Feet";
  input->placeholder = "Shop name";
  input->fontSize = 26;
  input->focused = true;
  h.order = MakeButton(w, card,
                       {.name = "Order",
                        .anchor = {1, 1},
                        .position = {-150, -42},
                        .size = {220, 64},
                        .label = "Order",
                        .rgb = 0x2EC4B6});
  Button* cancel = MakeButton(w, card,
                              {.name = "Cancel",
                               .anchor = {0, 1},
                               .position = {150, -42},
                               .size = {220, 64},
                               .label = "Cancel",
                               .rgb = 0x8892A6});
  // Unlike Order, which the test holds down, this button can't be used, so one frame contains both
  // states.
  cancel->interactable = false;

  // A sprite tinted white, bottom left.
  GameObject* icon = Node(
      w, canvas,
      {.name = "Icon", .anchor = {0, 1}, .position = {24, -24}, .size = {96, 96}, .pivot = {0, 1}});
  // The name has to match the one the test registers with the painter.
  Fill(icon, 0xFFFFFF, 24)->sprite = "bubble";
  GameObject* empty = Node(w, canvas,
                           {.name = "Search",
                            .anchor = {1, 1},
                            .position = {-24, -40},
                            .size = {300, 56},
                            .pivot = {1, 1}});
  // No text is set, in contrast to the shop name field, so this one has just its placeholder to
  // show.
  empty->AddComponent<TextInput>()->placeholder = "Search products\xE2\x80\xA6";
  return h;
}

// Builds an n by n RGBA image, four bytes per pixel and row by row: an opaque disc with a colour
// gradient on a transparent square.
std::vector<std::uint8_t> Bubble(int n) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Adding 0.5 samples at the pixel's centre, in coordinates from -0.5 to 0.5. For n = 64 the
      // first column gives about -0.492, so a corner pixel is about 0.696 from the middle and
      // falls outside the disc.
      const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      auto* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
      // Red falls from 250 in the top row to 92 in the last for n = 64, and green rises from 120
      // to 218 across, so both fit in a byte.
      p[0] = static_cast<std::uint8_t>(90 + 160 * (1 - y / float(n)));
      p[1] = static_cast<std::uint8_t>(120 + 100 * (x / float(n)));
      p[2] = 230;
      p[3] = d < 0.5f ? 255 : 0;
    }
  return px;
}

struct Rgb {
  int r, g, b;
};

// Truncates the position to a whole pixel and drops alpha. With w = 100, the point (10.7, 2.3)
// reads from byte (2 * 100 + 10) * 4 = 840. There is no bounds check, so the point must lie inside
// the image.
Rgb At(const std::vector<std::uint8_t>& px, int w, float x, float y) {
  const auto* p = &px[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

// Every channel must be within the tolerance, limits included. For 0x7BE495 and a tolerance of 20,
// red may run from 103 to 143.
bool Near(Rgb a, unsigned rgb, int tol = 12) {
  return std::abs(a.r - static_cast<int>((rgb >> 16) & 255)) <= tol &&
         std::abs(a.g - static_cast<int>((rgb >> 8) & 255)) <= tol &&
         std::abs(a.b - static_cast<int>(rgb & 255)) <= tol;
}

TEST(UiWindow, HudDrawsPanelsBarsAndText) {
  std::string err;
  auto window = Window::Create({}, &err);
  // Without a display the test counts as skipped, not failed, and the reason is printed.
  if (!window) GTEST_SKIP() << "no window: " << err;
  World world;
  UiSystem ui(world);
  // Anchors are resolved against this size, so it is set before any ScreenRect is asked for.
  ui.SetScreenSize(window->width(), window->height());
  UiPainter painter;
  const auto bubble = Bubble(64);
  ASSERT_TRUE(painter.RegisterSprite("bubble", bubble.data(), 64, 64, &err)) << err;
  const Hud hud = BuildHud(world);

  // Held down during the frames, to show the pressed look.
  const Vec2 orderAt =
      hud.order->gameObject()->GetComponent<RectTransform>()->ScreenRect().center();
  // Pressed before the first frame and released only after the loop, so every frame is drawn with
  // the button held.
  ui.PointerDown(1, orderAt);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  // The world is advanced before each draw, and only the third frame is read, after the earlier
  // two have gone through the whole cycle. Reading takes place before EndFrame, while that frame
  // is still open.
  for (int frame = 0; frame < 3; ++frame) {
    std::vector<InputEvent> events;
    window->PollEvents(events);
    window->BeginFrame(Color::Hex(0x8FB8DE));
    world.Frame(1.f / 60);
    painter.Draw(world, ui);
    if (frame == 2) {
      ASSERT_TRUE(window->ReadFramePixels(px, w, h, &err)) << err;
      const char* path = std::getenv("ST_UI_SCREENSHOT");
      // The environment variable picks where the screenshot goes; when it is unset, the file lands
      // in the test's temporary directory.
      const std::string shot = path ? path : ::testing::TempDir() + "ui_window_test.png";
      EXPECT_TRUE(window->SaveScreenshot(shot, &err)) << err;
    }
    window->EndFrame();
  }
  // The samples below use layout coordinates directly as pixel positions, which works only if the
  // picture is as wide as the window.
  ASSERT_EQ(w, window->width());
  // Must be checked before PointerUp ends the press.
  EXPECT_TRUE(hud.order->pressed());
  ui.PointerUp(1, orderAt);

  const Rect card = hud.panel->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  // A bare spot on the card: half of its 430 height is 215, between the quantity labels ending at
  // 210 and the slider starting at 228, and 20 from the left is outside both.
  EXPECT_TRUE(Near(At(px, w, card.x + 20, card.center().y), 0xF7F4EE));
  // The experience bar: filled on the left, track on the right.
  const Rect xp = hud.xpBar->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  // The bar is filled to 0.6, so 0.3 of the width lies in the filled part and 0.9 beyond it. The
  // wider tolerance of the second check makes it stricter, since even a colour roughly like the
  // fill fails it.
  EXPECT_TRUE(Near(At(px, w, xp.x + xp.w * 0.3f, xp.center().y), 0x7BE495, 20));
  EXPECT_FALSE(Near(At(px, w, xp.x + xp.w * 0.9f, xp.center().y), 0x7BE495, 40));
  // White title letters on the orange header.
  const Rect title = hud.title->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  // Counts along one row instead of testing a fixed point, because where the strokes fall depends
  // on the font. The orange header has green 122 and blue 89, far below the 225 needed, so the
  // background is never counted.
  int white = 0;
  for (float x = title.x; x < title.x + title.w; x += 1.f)
    if (Near(At(px, w, x, title.center().y), 0xFFFFFF, 30)) ++white;
  EXPECT_GT(white, 20);
  // An error in the path is reported, not crashed on.
  EXPECT_FALSE(window->SaveScreenshot("/nonexistent-dir/x.png", &err));
}

TEST(UiWindow, ASpriteFromTheSourceIsUploadedWhenFirstShown) {
  std::string err;
  auto window = Window::Create({}, &err);
  if (!window) GTEST_SKIP() << "no window: " << err;
  World world;
  UiSystem ui(world);
  ui.SetScreenSize(window->width(), window->height());
  UiPainter painter;
  Picture red(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = red.at(x, y);
      p[0] = 230, p[1] = 30, p[2] = 30, p[3] = 255;
    }
  std::map<std::string, int> asked;
  // The callback holds references to the picture and the counters, so both must be alive whenever
  // the painter draws. Null tells the painter that there is no picture for that name.
  painter.SetSpriteSource([&](const std::string& name) -> const Picture* {
    ++asked[name];
    return name == "Icons/Red" ? &red : nullptr;
  });
  GameObject* canvas = world.CreateObject("Hud");
  canvas->AddComponent<Canvas>();
  GameObject* shown =
      Node(world, canvas, {.name = "Shown", .position = {-200, 0}, .size = {160, 160}});
  Fill(shown, 0xFFFFFF, 0)->sprite = "Icons/Red";
  GameObject* missing =
      Node(world, canvas, {.name = "Missing", .position = {200, 0}, .size = {160, 160}});
  Fill(missing, 0x2040E0, 0)->sprite = "Icons/Missing";
  // Setting a source and naming a sprite uploads nothing yet; that is left to drawing.
  EXPECT_FALSE(painter.HasSprite("Icons/Red"));

  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  for (int frame = 0; frame < 3; ++frame) {
    std::vector<InputEvent> events;
    window->PollEvents(events);
    // Black differs from both expected colours by more than the tolerance, so a square that wasn't
    // drawn can't pass.
    window->BeginFrame(Color::Hex(0x000000));
    world.Frame(1.f / 60);
    painter.Draw(world, ui);
    if (frame == 2) {
      ASSERT_TRUE(window->ReadFramePixels(px, w, h, &err)) << err;
    }
    window->EndFrame();
  }
  EXPECT_TRUE(painter.HasSprite("Icons/Red"));
  // Three frames but one request: after the first upload the painter uses its own copy. The count
  // of 3 for the missing sprite follows the number of frames in the loop, so change them together.
  EXPECT_EQ(asked["Icons/Red"], 1);
  EXPECT_EQ(asked["Icons/Missing"], 3);  // nothing to upload yet: asked again when shown
  const Rect a = shown->GetComponent<RectTransform>()->ScreenRect();
  const Rect b = missing->GetComponent<RectTransform>()->ScreenRect();
  // 0xE61E1E is the picture's 230, 30, 30, unchanged by the white tint. The square whose sprite
  // wasn't found is still drawn, in its plain colour.
  EXPECT_TRUE(Near(At(px, w, a.center().x, a.center().y), 0xE61E1E));
  EXPECT_TRUE(Near(At(px, w, b.center().x, b.center().y), 0x2040E0));
}

}  // namespace
