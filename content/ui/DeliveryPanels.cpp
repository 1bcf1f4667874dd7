#include "content/ui/DeliveryPanels.h"

#include "content/Palette.h"
#include "content/audio/GameSounds.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/stock/Delivery.h"
#include "game/stock/NextDelivery.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;

DeliveryPanels BuildDeliveryPanels(eng::GameObject* hud) {
  DeliveryPanels out;

  // Bottom centre, between the sticks and under the shelf the player aims at: hidden until
  // something is on its way.
  auto* back = Panel(hud, {.name = "NextDeliveryPanel",
                           .anchor = {0.5f, 1.f},
                           .position = {0, -kTopBarMargin},
                           .size = {570, 255},
                           .pivot = {0.5f, 1.f},
                           .color = pal::HudBack(),
                           .radius = 48});
  eng::GameObject* panel = back->gameObject();
  auto* group = panel->AddComponent<eng::ui::CanvasGroup>();
  group->alpha = 0.f;
  group->interactable = false;
  group->blocksRaycasts = false;
  GameObject* title = Node(panel, {.name = "NextDeliveryTitle",
                                   .anchor = {0.f, 0.f},
                                   .position = {25, 12},
                                   .size = {520, 64},
                                   .pivot = {0.f, 0.f}});
  Label(title, {.name = "NextDeliveryTitleText",
                .text = "Next delivery",
                .fontSize = 50,
                .color = pal::Cream(),
                .bold = true});
  GameObject* timeRow = Node(panel, {.name = "NextDeliveryTime",
                                     .anchor = {0.f, 0.f},
                                     .position = {25, 85},
                                     .size = {180, 150},
                                     .pivot = {0.f, 0.f}});
  auto* timeTxt = Label(timeRow, {.name = "NextDeliveryTimeText",
                                  .text = "0",
                                  .fontSize = 90,
                                  .color = pal::Cream(),
                                  .bold = true});
  auto* flash = TextButton(panel, {.name = "FlashDeliveryButton",
                                   .anchor = {0.f, 0.f},
                                   .position = {225, 85},
                                   .size = {150, 150},
                                   .pivot = {0.f, 0.f},
                                   .label = "",
                                   .color = eng::ui::Color::Hex(0x3FB8AF),
                                   .fontSize = 56});
  Icon(flash->gameObject(), {.name = "FlashDeliveryIcon",
                             .anchor = {0.5f, 0.f},
                             .position = {0, 10},
                             .size = {70, 70},
                             .pivot = {0.5f, 0.f},
                             .sprite = "energy"});
  GameObject* costRow = Node(flash->gameObject(), {.name = "FlashDeliveryCost",
                                                   .anchor = {0.5f, 1.f},
                                                   .position = {0, -8},
                                                   .size = {140, 64},
                                                   .pivot = {0.5f, 1.f}});
  auto* energyText = Label(costRow, {.name = "FlashDeliveryCostText",
                                     .text = "1",
                                     .fontSize = 50,
                                     .color = pal::Cream(),
                                     .bold = true});
  auto* ads = TextButton(panel, {.name = "AdsDeliveryButton",
                                 .anchor = {0.f, 0.f},
                                 .position = {395, 85},
                                 .size = {150, 150},
                                 .pivot = {0.f, 0.f},
                                 .label = "AD",
                                 .color = eng::ui::Color::Hex(0xF6C445),
                                 .fontSize = 60});
  auto* next = panel->AddComponent<game::NextDelivery>();
  next->canvasGroup = group;
  next->timeTxt = timeTxt;
  next->energyText = energyText;
  next->flashButton = flash;
  next->adsButton = ads;
  out.nextDelivery = next;

  // The notice: a banner in the middle of the top that fades away (the scene hangs it under
  // the hint line).
  auto* noticeBack = Panel(hud, {.name = "DeliveryNotice",
                                 .anchor = {0.5f, 0.f},
                                 .position = {0, 260},
                                 .size = {760, 100},
                                 .pivot = {0.5f, 0.f},
                                 .color = eng::ui::Color::Hex(0x3FB8AF, 0.92f),
                                 .radius = 50});
  auto* noticeGroup = noticeBack->gameObject()->AddComponent<eng::ui::CanvasGroup>();
  noticeGroup->alpha = 0.f;
  noticeGroup->interactable = false;
  noticeGroup->blocksRaycasts = false;
  Label(noticeBack->gameObject(), {.name = "DeliveryNoticeText",
                                   .text = "Your delivery has arrived",
                                   .fontSize = 48,
                                   .color = pal::Cream(),
                                   .bold = true});
  auto* delivery = noticeBack->gameObject()->AddComponent<game::Delivery>();
  delivery->canvasGroup = noticeGroup;
  delivery->notificationSound =
      hud->world()->registry.Asset<eng::AudioClip>(GameSoundPath("notification"));
  out.delivery = delivery;
  return out;
}

}  // namespace content
