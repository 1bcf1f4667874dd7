#include "content/ui/HandButtons.h"

#include <string>

#include "content/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/ui/SelectableUI.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;

namespace {

// The column's top, below the top bar, and its width; its height stays above the turning
// stick's reach at every screen size the canvas scaler gives (at least 1350 units high).
constexpr float kTop = 240.f;
constexpr float kRight = -60.f;
constexpr float kWidth = 420.f;
constexpr float kHeight = 140.f;
constexpr float kGap = 22.f;

struct Slot {
  GameObject* holder;
  eng::ui::Button* button;
};

// One button inside a holder of its own: the holder is what the groups show and hide.
Slot Row(GameObject* group, const std::string& name, const std::string& label, float y,
         eng::ui::Color color, float width = kWidth, float x = 0.f) {
  GameObject* holder = Node(group, {.name = name + "Holder",
                                    .anchor = {1.f, 0.f},
                                    .position = {x, y},
                                    .size = {width, kHeight},
                                    .pivot = {1.f, 0.f}});
  auto* b = TextButton(
      holder,
      {.name = name, .size = {width, kHeight}, .label = label, .color = color, .fontSize = 58});
  return {holder, b};
}

GameObject* Group(GameObject* parent, const std::string& name, float rows) {
  GameObject* g = Node(parent, {.name = name,
                                .anchor = {1.f, 0.f},
                                .position = {kRight, kTop},
                                .size = {kWidth, rows * kHeight + (rows - 1.f) * kGap},
                                .pivot = {1.f, 0.f}});
  g->SetActive(false);
  return g;
}

}  // namespace

eng::ui::Image* BuildHandButtons(GameObject* hud, game::SelectableUI& panel) {
  GameObject* root = panel.gameObject();
  panel.panel = root;

  GameObject* boxGroup = Group(root, "BoxButtons", 3);
  auto* box = boxGroup->AddComponent<game::BoxSelectUI>();
  const float step = kHeight + kGap;
  const Slot openClose = Row(boxGroup, "OpenCloseButton", "Open / Close", 0, pal::Teal());
  const Slot hand = Row(boxGroup, "HandButton", "Put on shelf", step, pal::Orange());
  const Slot toss = Row(boxGroup, "ThrowButton", "Throw", 2 * step, pal::NavyLight());
  box->openCloseButton = openClose.button;
  box->openCloseButtonParent = openClose.holder;
  box->handButton = hand.button;
  box->handButtonParent = hand.holder;
  box->throwButton = toss.button;
  box->throwButtonParent = toss.holder;
  for (const Slot& s : {openClose, hand, toss}) s.holder->SetActive(false);
  panel.boxSelectUI = box;

  GameObject* moveGroup = Group(root, "MoveButtons", 3);
  auto* move = moveGroup->AddComponent<game::MovementSelectUI>();
  const float half = (kWidth - kGap) * 0.5f;
  const Slot left = Row(moveGroup, "LeftButton", "Turn L", 0, pal::NavyLight(), half, -half - kGap);
  const Slot right = Row(moveGroup, "RightButton", "Turn R", 0, pal::NavyLight(), half);
  const Slot place = Row(moveGroup, "PlaceButton", "Place", step, pal::Teal());
  const Slot cancel = Row(moveGroup, "CancelButton", "Cancel", 2 * step, pal::Coral());
  move->leftButton = left.button;
  move->rightButton = right.button;
  move->placeButton = place.button;
  move->cancelButton = cancel.button;
  panel.movementUI = move;

  // The hold's progress, round the aim point.
  auto* ring = Panel(hud, {.name = "CarryFill",
                           .size = {200, 200},
                           .color = eng::ui::Color::Hex(0x3FB8AF, 0.85f),
                           .radius = 100});
  ring->raycastTarget = false;
  ring->filled = true;
  ring->fillMethod = eng::ui::FillMethod::Radial360;
  ring->fillAmount = 0;
  ring->gameObject()->SetActive(false);
  return ring;
}

}  // namespace content
