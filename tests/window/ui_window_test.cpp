// The interface drawn in a real window (needs an X server, e.g. Xvfb): a small HUD is drawn,
// read back, and its pixels checked where panels, bars and texts must be.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/Window.h"

namespace {

using namespace eng;
using namespace eng::ui;

struct Hud {
  Image* panel;
  Image* xpBar;
  Text* title;
  Button* order;
};

GameObject* Node(World& w, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                 Vec2 pivot = {0.5f, 0.5f}) {
  GameObject* g = w.CreateObject(name, parent);
  g->AddComponent<RectTransform>()->Place(anchor, pos, size, pivot);
  return g;
}

Image* Fill(GameObject* g, unsigned rgb, float radius, float alpha = 1.f) {
  auto* i = g->AddComponent<Image>();
  i->color = Color::Hex(rgb, alpha);
  i->cornerRadius = radius;
  return i;
}

Text* Label(World& w, GameObject* parent, const char* s, float size, bool bold, unsigned rgb,
            TextAlign align = TextAlign::Center) {
  GameObject* g = w.CreateObject("Label", parent);
  g->AddComponent<RectTransform>()->Stretch();
  auto* t = g->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->bold = bold;
  t->color = Color::Hex(rgb);
  t->align = align;
  return t;
}

Button* MakeButton(World& w, GameObject* parent, const char* name, const char* label, Vec2 anchor,
                   Vec2 pos, Vec2 size, unsigned rgb) {
  GameObject* g = Node(w, parent, name, anchor, pos, size);
  Fill(g, rgb, 18);
  auto* b = g->AddComponent<Button>();
  Label(w, g, label, 30, true, 0xFFFFFF);
  return b;
}

Hud BuildHud(World& w) {
  Hud h{};
  GameObject* canvas = w.CreateObject("Hud");
  canvas->AddComponent<Canvas>();

  // Money pill, top left.
  GameObject* money = Node(w, canvas, "Money", {0, 0}, {24, 24}, {250, 64}, {0, 0});
  Fill(money, 0x1B2436, 32, 0.82f)->shadow = true;
  Fill(Node(w, money, "Coin", {0, 0.5f}, {36, 0}, {40, 40}), 0xFFC940, 20);
  Label(w, Node(w, money, "Amount", {0, 0.5f}, {70, 0}, {170, 64}, {0, 0.5f}),
        "\xE2\x82\xAC 1.250,50", 30, true, 0xFFFFFF, TextAlign::Left);

  // Level and experience, top right.
  GameObject* level = Node(w, canvas, "Level", {1, 0}, {-24, 24}, {330, 64}, {1, 0});
  Fill(level, 0x1B2436, 32, 0.82f)->shadow = true;
  GameObject* ring = Node(w, level, "Ring", {0, 0.5f}, {32, 0}, {48, 48});
  Fill(ring, 0x000000, 24, 0.35f);
  Image* pie = Fill(Node(w, ring, "Pie", {0.5f, 0.5f}, {0, 0}, {48, 48}), 0x7BE495, 24);
  pie->filled = true;
  pie->fillMethod = FillMethod::Radial360;
  pie->fillAmount = 0.7f;
  Fill(Node(w, ring, "Hole", {0.5f, 0.5f}, {0, 0}, {34, 34}), 0x1B2436, 17);
  Label(w, Node(w, ring, "Num", {0.5f, 0.5f}, {0, 0}, {34, 34}), "3", 20, true, 0xFFFFFF);
  GameObject* bar = Node(w, level, "XpBack", {0, 0.5f}, {70, 8}, {230, 14}, {0, 0.5f});
  Fill(bar, 0x000000, 7, 0.35f);
  h.xpBar = Fill(Node(w, bar, "Xp", {0, 0}, {0, 0}, {0, 0}), 0x7BE495, 7);
  h.xpBar->gameObject()->GetComponent<RectTransform>()->Stretch();
  h.xpBar->filled = true;
  h.xpBar->fillAmount = 0.6f;
  Label(w, Node(w, level, "LvText", {0, 0.5f}, {70, -12}, {230, 26}, {0, 0.5f}),
        "Level 3  \xC2\xB7  Shoe expert", 18, false, 0xDDE3EE, TextAlign::Left);

  // Order card in the middle.
  GameObject* card = Node(w, canvas, "Card", {0.5f, 0.5f}, {0, 20}, {560, 430});
  h.panel = Fill(card, 0xF7F4EE, 28);
  h.panel->shadow = true;
  GameObject* head = Node(w, card, "Head", {0.5f, 0}, {0, 0}, {560, 74}, {0.5f, 0});
  Fill(head, 0xFF7A59, 28);
  Fill(Node(w, head, "HeadFlat", {0.5f, 1}, {0, 0}, {560, 28}, {0.5f, 1}), 0xFF7A59, 0);
  h.title = Label(w, head, "Order stock", 38, true, 0xFFFFFF);
  Text* desc =
      Label(w, Node(w, card, "Desc", {0.5f, 0}, {0, 90}, {500, 70}, {0.5f, 0}),
            "Socks, flip-flops and sun hats arrive tomorrow morning. Caf\xC3\xA9 cr\xC3\xA8me "
            "na\xC3\xAFve \xC3\xBC\xC3\xB1\xC3\xAE\xC3\xA7\xC3\xB8"
            "d\xC3\xA9.",
            22, false, 0x4A5163);
  desc->wrap = true;
  Label(w, Node(w, card, "QtyLabel", {0, 0}, {30, 170}, {200, 40}, {0, 0}), "Quantity", 24, true,
        0x1E2430, TextAlign::Left);
  Label(w, Node(w, card, "QtyValue", {1, 0}, {-30, 170}, {120, 40}, {1, 0}), "12 boxes", 24, false,
        0x4A5163, TextAlign::Right);
  GameObject* sl = Node(w, card, "Qty", {0.5f, 0}, {0, 228}, {480, 30}, {0.5f, 0});
  auto* slider = sl->AddComponent<Slider>();
  slider->maxValue = 20;
  slider->SetValueWithoutNotify(12);
  slider->trackColor = Color::Hex(0xD9D4CA);
  slider->fillColor = Color::Hex(0xFF7A59);
  GameObject* in = Node(w, card, "ShopName", {0.5f, 0}, {0, 280}, {480, 56}, {0.5f, 0});
  auto* input = in->AddComponent<TextInput>();
  input->text = "Sunny Feet";
  input->placeholder = "Shop name";
  input->fontSize = 26;
  input->focused = true;
  h.order = MakeButton(w, card, "Order", "Order", {1, 1}, {-150, -42}, {220, 64}, 0x2EC4B6);
  Button* cancel = MakeButton(w, card, "Cancel", "Cancel", {0, 1}, {150, -42}, {220, 64}, 0x8892A6);
  cancel->interactable = false;

  // A sprite tinted white, bottom left.
  GameObject* icon = Node(w, canvas, "Icon", {0, 1}, {24, -24}, {96, 96}, {0, 1});
  Fill(icon, 0xFFFFFF, 24)->sprite = "bubble";
  GameObject* empty = Node(w, canvas, "Search", {1, 1}, {-24, -40}, {300, 56}, {1, 1});
  empty->AddComponent<TextInput>()->placeholder = "Search products\xE2\x80\xA6";
  return h;
}

std::vector<std::uint8_t> Bubble(int n) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      auto* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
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

Rgb At(const std::vector<std::uint8_t>& px, int w, float x, float y) {
  const auto* p = &px[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, unsigned rgb, int tol = 12) {
  return std::abs(a.r - static_cast<int>((rgb >> 16) & 255)) <= tol &&
         std::abs(a.g - static_cast<int>((rgb >> 8) & 255)) <= tol &&
         std::abs(a.b - static_cast<int>(rgb & 255)) <= tol;
}

TEST(UiWindow, HudDrawsPanelsBarsAndText) {
  std::string err;
  auto window = Window::Create({}, &err);
  if (!window) GTEST_SKIP() << "no window: " << err;
  World world;
  UiSystem ui(world);
  ui.SetScreenSize(window->width(), window->height());
  UiPainter painter;
  const auto bubble = Bubble(64);
  ASSERT_TRUE(painter.RegisterSprite("bubble", bubble.data(), 64, 64, &err)) << err;
  const Hud hud = BuildHud(world);

  // Held down during the frames, to show the pressed look.
  const Vec2 orderAt =
      hud.order->gameObject()->GetComponent<RectTransform>()->ScreenRect().center();
  ui.PointerDown(1, orderAt);
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
  for (int frame = 0; frame < 3; ++frame) {
    std::vector<InputEvent> events;
    window->PollEvents(events);
    window->BeginFrame(Color::Hex(0x8FB8DE));
    world.Frame(1.f / 60);
    painter.Draw(world, ui);
    if (frame == 2) {
      ASSERT_TRUE(window->ReadFramePixels(px, w, h, &err)) << err;
      const char* path = std::getenv("ST_UI_SCREENSHOT");
      const std::string shot = path ? path : ::testing::TempDir() + "ui_window_test.png";
      EXPECT_TRUE(window->SaveScreenshot(shot, &err)) << err;
    }
    window->EndFrame();
  }
  ASSERT_EQ(w, window->width());
  EXPECT_TRUE(hud.order->pressed());
  ui.PointerUp(1, orderAt);

  const Rect card = hud.panel->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(At(px, w, card.x + 20, card.center().y), 0xF7F4EE));
  // The experience bar: filled on the left, track on the right.
  const Rect xp = hud.xpBar->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(At(px, w, xp.x + xp.w * 0.3f, xp.center().y), 0x7BE495, 20));
  EXPECT_FALSE(Near(At(px, w, xp.x + xp.w * 0.9f, xp.center().y), 0x7BE495, 40));
  // White title letters on the orange header.
  const Rect title = hud.title->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  int white = 0;
  for (float x = title.x; x < title.x + title.w; x += 1.f)
    if (Near(At(px, w, x, title.center().y), 0xFFFFFF, 30)) ++white;
  EXPECT_GT(white, 20);
  // An error in the path is reported, not crashed on.
  EXPECT_FALSE(window->SaveScreenshot("/nonexistent-dir/x.png", &err));
}

}  // namespace
