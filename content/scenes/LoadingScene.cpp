#include "content/scenes/LoadingScene.h"

#include "content/Palette.h"
#include "content/scenes/SceneConfig.h"
#include "content/ui/UiKit.h"
#include "game/core/Loading.h"
#include "game/ui/LoadingBarFake.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;

void BuildLoadingScene(eng::World& world, const SceneConfig&) {
  auto* loading = world.CreateObject("Loading")->AddComponent<game::Loading>();

  GameObject* canvas = MakeCanvas(world, "LoadingCanvas", 0);
  Fill(canvas, "Background")->AddComponent<eng::ui::Image>()->color = pal::Navy();
  // Soft shapes behind the title, so the screen is not a flat slab of colour.
  Panel(canvas, "GlowLeft", {0.f, 0.f}, {260, 300}, {900, 900}, eng::ui::Color::Hex(0x2E4257, 0.7f),
        450);
  Panel(canvas, "GlowRight", {1.f, 1.f}, {-200, -160}, {1100, 1100},
        eng::ui::Color::Hex(0x2A3B50, 0.8f), 550);

  GameObject* title = Node(canvas, "TitleBlock", {0.5f, 0.40f}, {0, 0}, {2400, 600});
  Icon(title, "TitleIcon", "star", {0.5f, 0.f}, {0, 40}, {150, 150});
  Label(Node(title, "TitleRow", {0.5f, 0.5f}, {0, 40}, {2400, 240}), "Title", "SOLE TRADER", 200,
        pal::Cream(), true);
  Label(Node(title, "TaglineRow", {0.5f, 1.f}, {0, -60}, {2400, 100}), "Tagline",
        "Shoes \u00B7 Socks \u00B7 Flip-flops \u00B7 Hats \u00B7 Glasses", 64, pal::Muted());

  GameObject* bar = Node(canvas, "LoadingBar", {0.5f, 0.74f}, {0, 0}, {1500, 180});
  bar->SetActive(false);
  Panel(bar, "BarBack", {0.5f, 0.f}, {0, 35}, {1500, 70}, pal::NavyLight(), 35, {0.5f, 0.f});
  auto* fill =
      Panel(bar, "BarFill", {0.5f, 0.f}, {0, 35}, {1500, 70}, pal::Orange(), 35, {0.5f, 0.f});
  fill->filled = true;
  fill->fillAmount = 0;
  Label(Node(bar, "LoadingTextRow", {0.5f, 1.f}, {0, -40}, {1500, 80}), "LoadingText",
        "Opening the shop\u2026", 54, pal::Muted());

  auto* barFake = canvas->AddComponent<game::LoadingBarFake>();
  barFake->fillImage = fill;
  barFake->loadingObject = bar;
  barFake->loadingDone.Add([loading] { loading->OpenScene(); });
}

}  // namespace content
