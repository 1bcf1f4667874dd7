/*
 * Builds the loading screen in code: a canvas with a background and two glows, a title block, and
 * a progress bar that starts hidden and empty. Two components carry the behaviour. The fake
 * loading bar is handed the bar object and its fill image, and its done event calls the Loading
 * component, which opens the next scene. Nothing is loaded or waited for here; the function only
 * creates the objects and wires them together.
 */
#include "content/scenes/LoadingScene.h"

#include "content/Palette.h"
#include "content/scenes/SceneConfig.h"
#include "content/ui/UiKit.h"
#include "game/core/Loading.h"
#include "game/ui/LoadingBarFake.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;

// The config goes unnamed because nothing on this screen is tuned by it.
void BuildLoadingScene(eng::World& world, const SceneConfig&) {
  auto* loading = world.CreateObject("Loading")->AddComponent<game::Loading>();

  GameObject* canvas = MakeCanvas(world, "LoadingCanvas", 0);
  // Added before the other children of the canvas, as the backdrop for them.
  Fill(canvas, "Background")->AddComponent<eng::ui::Image>()->color = pal::Navy();
  // Soft shapes behind the title, so the screen is not a flat slab of colour.
  Panel(canvas, {.name = "GlowLeft",
                 .anchor = {0.f, 0.f},
                 .position = {260, 300},
                 .size = {900, 900},
                 .color = eng::ui::Color::Hex(0x2E4257, 0.7f),
                 .radius = 450});
  // As with the left glow, the radius is half the side (1100 / 2 = 550), which rounds the square
  // into a circle. Change the two together.
  Panel(canvas, {.name = "GlowRight",
                 .anchor = {1.f, 1.f},
                 .position = {-200, -160},
                 .size = {1100, 1100},
                 .color = eng::ui::Color::Hex(0x2A3B50, 0.8f),
                 .radius = 550});

  GameObject* title =
      Node(canvas, {.name = "TitleBlock", .anchor = {0.5f, 0.40f}, .size = {2400, 600}});
  Icon(title, {.name = "TitleIcon",
               .anchor = {0.5f, 0.f},
               .position = {0, 40},
               .size = {150, 150},
               .sprite = "star"});
  Label(Node(title, {.name = "TitleRow", .position = {0, 40}, .size = {2400, 240}}),
        {.name = "Title",
         .text = "SOLE TRADER",
         .fontSize = 200,
         .color = pal::Cream(),
         .bold = true});
  Label(
      Node(
          title,
          {.name = "TaglineRow", .anchor = {0.5f, 1.f}, .position = {0, -60}, .size = {2400, 100}}),
      {.name = "Tagline",
       .text = "Shoes \u00B7 Socks \u00B7 Flip-flops \u00B7 Hats \u00B7 Glasses",
       .fontSize = 64,
       .color = pal::Muted()});

  GameObject* bar =
      Node(canvas, {.name = "LoadingBar", .anchor = {0.5f, 0.74f}, .size = {1500, 180}});
  // Hidden until something activates it; the fake bar gets this object below as its loadingObject.
  bar->SetActive(false);
  // Pivot and anchor are both at 0 vertically, so the strip covers 35 to 105 of the bar's 180
  // units, leaving the rest for the text row.
  Panel(bar, {.name = "BarBack",
              .anchor = {0.5f, 0.f},
              .position = {0, 35},
              .size = {1500, 70},
              .pivot = {0.5f, 0.f},
              .color = pal::NavyLight(),
              .radius = 35});
  // Same anchor, pivot, position, size and radius as BarBack, so a full bar covers its track
  // exactly. Change both together.
  auto* fill = Panel(bar, {.name = "BarFill",
                           .anchor = {0.5f, 0.f},
                           .position = {0, 35},
                           .size = {1500, 70},
                           .pivot = {0.5f, 0.f},
                           .color = pal::Orange(),
                           .radius = 35});
  // Progress shows through fillAmount, not through the width; 0 starts the bar empty.
  fill->filled = true;
  fill->fillAmount = 0;
  Label(Node(bar, {.name = "LoadingTextRow",
                   .anchor = {0.5f, 1.f},
                   .position = {0, -40},
                   .size = {1500, 80}}),
        {.name = "LoadingText",
         .text = "Opening the shop\u2026",
         .fontSize = 54,
         .color = pal::Muted()});

  // Sits on the canvas and not on the bar, because the bar's own object starts inactive.
  auto* barFake = canvas->AddComponent<game::LoadingBarFake>();
  barFake->fillImage = fill;
  barFake->loadingObject = bar;
  // The lambda copies the raw pointer, so the Loading component must still exist when the event
  // fires.
  barFake->loadingDone.Add([loading] { loading->OpenScene(); });
}

}  // namespace content
