#include "content/ui/BoxRemover.h"

#include "content/Palette.h"
#include "content/audio/GameSounds.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsController.h"
#include "game/stock/GarbageButton.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;
using eng::ui::Color;

BoxRemoverParts BuildBoxRemover(GameObject* hud) {
  BoxRemoverParts out;
  eng::World& world = *hud->world();

  // At the head of the hand buttons' column on the right (placed with them, see HandButtons).
  // The remover's rules live on a slot that is always active, so that it hears the level-up
  // that shows the button held inside it.
  GameObject* slot = Node(hud, {.name = "BoxRemoverSlot",
                                .anchor = {1.f, 0.f},
                                .position = {-50, 400},
                                .size = {240, 240},
                                .pivot = {1.f, 0.f}});
  GameObject* holder = Fill(slot, "BoxRemover");
  // The round button at the slot's bottom left, its badges in the room above and right of it.
  auto* back = Panel(holder, {.name = "remover",
                              .anchor = {0.f, 1.f},
                              .size = {190, 190},
                              .pivot = {0.f, 1.f},
                              .color = Color::Hex(0x1F2D3D, 0.82f),
                              .radius = 95});
  GameObject* b = back->gameObject();
  Icon(b, {.name = "removerIcon", .size = {90, 90}, .sprite = "bin"});
  auto* button = b->AddComponent<eng::ui::Button>();
  // The charges left, a badge on the top right rim, clear of the icon; "AD" once none are left.
  auto* badge = Panel(b, {.name = "removerCount",
                          .anchor = {1.f, 0.f},
                          .position = {25, -40},
                          .size = {85, 85},
                          .pivot = {1.f, 0.f},
                          .color = pal::Orange(),
                          .radius = 42});
  badge->raycastTarget = false;
  auto* total =
      Label(badge->gameObject(),
            {.name = "removerCountText", .fontSize = 52, .color = pal::White(), .bold = true});
  auto* ad = Panel(b, {.name = "removerAd",
                       .anchor = {1.f, 0.f},
                       .position = {35, -45},
                       .size = {120, 90},
                       .pivot = {1.f, 0.f},
                       .color = pal::Gold(),
                       .radius = 45});
  ad->raycastTarget = false;
  Label(
      ad->gameObject(),
      {.name = "removerAdText", .text = "AD", .fontSize = 56, .color = pal::Navy(), .bold = true});

  // The refill offer covers the screen like the other panels.
  GameObject* canvas = MakeCanvas(world, "BoxRemoverCanvas", 25);
  GameObject* panel = Fill(canvas, "BoxRemoverPanel");
  panel->AddComponent<eng::ui::Image>()->color = Color::Hex(0x0B1219, 0.6f);
  auto* card = Panel(
      panel, {.name = "BoxRemoverCard", .size = {1500, 760}, .color = pal::Navy(), .radius = 60});
  card->shadow = true;
  GameObject* c = card->gameObject();
  Label(Node(c, {.name = "BoxRemoverTitleRow",
                 .anchor = {0.5f, 0.f},
                 .position = {0, 60},
                 .size = {1300, 140},
                 .pivot = {0.5f, 0.f}}),
        {.name = "BoxRemoverTitle",
         .text = "Box remover",
         .fontSize = 96,
         .color = pal::Cream(),
         .bold = true});
  auto* text = Label(Node(c, {.name = "BoxRemoverTextRow",
                              .anchor = {0.5f, 0.f},
                              .position = {0, 230},
                              .size = {1300, 200},
                              .pivot = {0.5f, 0.f}}),
                     {.name = "BoxRemoverText",
                      .text = "No charges left. Watch an ad to get 10 more.",
                      .fontSize = 64,
                      .color = pal::Muted()});
  text->wrap = true;
  auto* watch = TextButton(c, {.name = "RemoverAdButton",
                               .anchor = {0.5f, 1.f},
                               .position = {0, -70},
                               .size = {700, 160},
                               .pivot = {0.5f, 1.f},
                               .label = "Watch ad  +10",
                               .color = pal::Orange(),
                               .fontSize = 68});
  auto* close = IconButton(c, {.name = "RemoverPanelClose",
                               .anchor = {1.f, 0.f},
                               .position = {-40, 40},
                               .size = 150,
                               .pivot = {1.f, 0.f},
                               .sprite = "cross"});
  panel->SetActive(false);

  auto* remover = slot->AddComponent<game::GarbageButton>();
  remover->dataNames = game::DataNames::garbageUse;
  remover->button = button;
  remover->adsIcon = ad->gameObject();
  remover->totalTxt = total;
  remover->myParent = holder;
  remover->amountView = badge->gameObject();
  remover->removerPanel = panel;
  remover->removerSound = world.registry.Asset<eng::AudioClip>(GameSoundPath("remover"));

  // The refill waits on the canvas, which stays active when the offer is closed.
  auto* refill = canvas->AddComponent<game::BoxRemoverPanel>();
  refill->garbage = remover;
  watch->onClick.Add([refill, panel] {
    refill->GiveWithAds(game::BoxRemoverPanel::kRefill);
    // The ad covers the offer; it has done its part.
    const auto* loader = game::AdsController::Instance()->rewardedGarbageController.get();
    if (loader && loader->phase() == game::RewardedController::Phase::showing)
      panel->SetActive(false);
  });
  close->onClick.Add([panel] { panel->SetActive(false); });

  out.button = remover;
  out.panel = panel;
  return out;
}

}  // namespace content
