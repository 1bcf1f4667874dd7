/*
 * Builds two HUD elements for deliveries: a countdown panel at the top right with two buttons for
 * speeding the box up, and a banner that tells of its arrival. Both start invisible through a
 * canvas group with zero alpha, while their objects stay active. The function makes the widgets
 * first and then hands them to a `NextDelivery` and a `Delivery` component, which sit on the same
 * objects as the groups they control. Nothing is bound to the buttons here; they are passed to
 * `NextDelivery` as they are.
 */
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

// `hud` must already belong to a world, because the arrival sound is looked up in that world's
// registry.
DeliveryPanels BuildDeliveryPanels(eng::GameObject* hud) {
  DeliveryPanels out;

  // Top right, under the wallets: hidden until something is on its way.
  auto* back = Panel(hud, {.name = "NextDeliveryPanel",
                           .anchor = {1.f, 0.f},
                           .position = {-50, 240},
                           .size = {620, 330},
                           .pivot = {1.f, 0.f},
                           .color = pal::HudBack(),
                           .radius = 48});
  eng::GameObject* panel = back->gameObject();
  // Zero alpha alone would only make the panel unseen. The other two flags keep its buttons from
  // working and let touches through to what lies behind, so whatever shows the panel has to turn
  // them on again along with the alpha.
  auto* group = panel->AddComponent<eng::ui::CanvasGroup>();
  group->alpha = 0.f;
  group->interactable = false;
  group->blocksRaycasts = false;
  GameObject* title = Node(panel, {.name = "NextDeliveryTitle",
                                   .anchor = {0.5f, 0.f},
                                   .position = {0, 20},
                                   .size = {560, 80},
                                   .pivot = {0.5f, 0.f}});
  Label(title, {.name = "NextDeliveryTitleText",
                .text = "Next delivery",
                .fontSize = 52,
                .color = pal::Cream(),
                .bold = true});
  // Below the title, which ends at 100, the panel is split into three parts from left to right:
  // the time from 30 to 230, the flash button from 250 to 420 and the ad button from 430 to 590.
  // That leaves 30 units at either side of the 620, so widening one part means moving the next.
  GameObject* timeRow = Node(panel, {.name = "NextDeliveryTime",
                                     .anchor = {0.f, 0.f},
                                     .position = {30, 110},
                                     .size = {200, 190},
                                     .pivot = {0.f, 0.f}});
  // The "0" is a starting text; the label goes to `NextDelivery` as the place for the time.
  auto* timeTxt = Label(timeRow, {.name = "NextDeliveryTimeText",
                                  .text = "0",
                                  .fontSize = 110,
                                  .color = pal::Cream(),
                                  .bold = true});
  // The button's face is made of two children: the icon hangs from its top edge and the cost
  // stands at its bottom edge, so a change in height moves them apart or together.
  auto* flash = TextButton(panel, {.name = "FlashDeliveryButton",
                                   .anchor = {0.f, 0.f},
                                   .position = {250, 115},
                                   .size = {170, 180},
                                   .pivot = {0.f, 0.f},
                                   .label = "",
                                   .color = eng::ui::Color::Hex(0x3FB8AF),
                                   .fontSize = 56});
  Icon(flash->gameObject(), {.name = "FlashDeliveryIcon",
                             .anchor = {0.5f, 0.f},
                             .position = {0, 14},
                             .size = {80, 80},
                             .pivot = {0.5f, 0.f},
                             .sprite = "energy"});
  GameObject* costRow = Node(flash->gameObject(), {.name = "FlashDeliveryCost",
                                                   .anchor = {0.5f, 1.f},
                                                   .position = {0, -10},
                                                   .size = {160, 80},
                                                   .pivot = {0.5f, 1.f}});
  // Also a starting text: the label is handed over below, so the cost shown can change without
  // rebuilding the button.
  auto* energyText = Label(costRow, {.name = "FlashDeliveryCostText",
                                     .text = "1",
                                     .fontSize = 60,
                                     .color = pal::Cream(),
                                     .bold = true});
  auto* ads = TextButton(panel, {.name = "AdsDeliveryButton",
                                 .anchor = {0.f, 0.f},
                                 .position = {430, 115},
                                 .size = {160, 180},
                                 .pivot = {0.f, 0.f},
                                 .label = "AD",
                                 .color = eng::ui::Color::Hex(0xF6C445),
                                 .fontSize = 60});
  // Put on the panel itself, which is why the panel is hidden by its group: switching the object
  // off would switch this component off with it.
  auto* next = panel->AddComponent<game::NextDelivery>();
  next->canvasGroup = group;
  next->timeTxt = timeTxt;
  next->energyText = energyText;
  next->flashButton = flash;
  next->adsButton = ads;
  out.nextDelivery = next;

  // The notice: a banner in the middle of the top that fades away.
  auto* noticeBack = Panel(hud, {.name = "DeliveryNotice",
                                 .anchor = {0.5f, 0.f},
                                 .position = {0, 260},
                                 .size = {760, 130},
                                 .pivot = {0.5f, 0.f},
                                 .color = eng::ui::Color::Hex(0x3FB8AF, 0.92f),
                                 .radius = 65});
  // The same start as the countdown panel. The banner lies across the upper middle of the screen,
  // so while unseen it must not catch touches meant for the game.
  auto* noticeGroup = noticeBack->gameObject()->AddComponent<eng::ui::CanvasGroup>();
  noticeGroup->alpha = 0.f;
  noticeGroup->interactable = false;
  noticeGroup->blocksRaycasts = false;
  Label(noticeBack->gameObject(), {.name = "DeliveryNoticeText",
                                   .text = "Your delivery has arrived",
                                   .fontSize = 56,
                                   .color = pal::Cream(),
                                   .bold = true});
  // It gets its own group to fade, apart from the countdown's, so the notice can show while the
  // other panel is hidden.
  auto* delivery = noticeBack->gameObject()->AddComponent<game::Delivery>();
  delivery->canvasGroup = noticeGroup;
  // Looked up once while building, so the component holds the clip and needs no search when a box
  // arrives.
  delivery->notificationSound =
      hud->world()->registry.Asset<eng::AudioClip>(GameSoundPath("notification"));
  out.delivery = delivery;
  return out;
}

}  // namespace content
