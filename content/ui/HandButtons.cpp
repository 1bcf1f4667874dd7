#include "content/ui/HandButtons.h"

#include <string>

#include "content/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SideStack.h"
#include "engine/ui/Widgets.h"
#include "game/ui/SelectableUI.h"

namespace content {

using namespace content::ui;
namespace pal = content::palette;

namespace {

// A button's own size: a finger's width high at the smallest canvas scale (0.3), and wide
// enough for its label. The column they stand in keeps clear of the rest of the HUD and
// shrinks or splits where the screen is short (SideStack).
constexpr float kWidth = 420.f;
constexpr float kHeight = 160.f;
constexpr float kGap = 20.f;

struct Slot {
  GameObject* holder;
  eng::ui::Button* button;
};

// One button inside a holder of its own: the holder is what the groups show and hide.
Slot Row(GameObject* group, const std::string& name, const std::string& label, eng::ui::Color color,
         float width = kWidth, float x = 0.f, float font = 52.f) {
  GameObject* holder = Node(group, {.name = name + "Holder",
                                    .anchor = {0.f, 0.f},
                                    .position = {x, 0},
                                    .size = {width, kHeight},
                                    .pivot = {0.f, 0.f}});
  auto* b = TextButton(
      holder,
      {.name = name, .size = {width, kHeight}, .label = label, .color = color, .fontSize = font});
  return {holder, b};
}

GameObject* Group(GameObject* parent, const std::string& name) {
  GameObject* g = Fill(parent, name);
  g->SetActive(false);
  return g;
}

}  // namespace

HandButtons BuildHandButtons(GameObject* hud, game::SelectableUI& panel) {
  HandButtons out;
  GameObject* root = panel.gameObject();
  panel.panel = root;
  auto* stack = root->AddComponent<eng::ui::SideStack>();
  stack->margin = kTopBarMargin;
  stack->gap = kGap;
  out.stack = stack;
  auto item = [stack](GameObject* g) {
    stack->items.push_back({g->GetComponent<eng::ui::RectTransform>(), nullptr});
  };

  GameObject* boxGroup = Group(root, "BoxButtons");
  auto* box = boxGroup->AddComponent<game::BoxSelectUI>();
  const Slot openClose = Row(boxGroup, "OpenCloseButton", "Open / Close", pal::Teal());
  const Slot hand = Row(boxGroup, "HandButton", "Put on shelf", pal::Orange());
  const Slot toss = Row(boxGroup, "ThrowButton", "Throw", pal::NavyLight());
  box->openCloseButton = openClose.button;
  box->openCloseButtonParent = openClose.holder;
  box->handButton = hand.button;
  box->handButtonParent = hand.holder;
  box->throwButton = toss.button;
  box->throwButtonParent = toss.holder;
  for (const Slot& s : {openClose, hand, toss}) {
    s.holder->SetActive(false);
    item(s.holder);
  }
  panel.boxSelectUI = box;

  GameObject* moveGroup = Group(root, "MoveButtons");
  auto* move = moveGroup->AddComponent<game::MovementSelectUI>();
  // The two turns share a row, laid out as one.
  GameObject* turns = Node(moveGroup, {.name = "TurnButtons",
                                       .anchor = {0.f, 0.f},
                                       .size = {kWidth, kHeight},
                                       .pivot = {0.f, 0.f}});
  const float half = (kWidth - kGap) * 0.5f;
  const Slot left = Row(turns, "LeftButton", "Turn L", pal::NavyLight(), half, 0.f, 48.f);
  const Slot right = Row(turns, "RightButton", "Turn R", pal::NavyLight(), half, half + kGap, 48.f);
  const Slot place = Row(moveGroup, "PlaceButton", "Place", pal::Teal());
  const Slot cancel = Row(moveGroup, "CancelButton", "Cancel", pal::Coral());
  for (GameObject* g : {turns, place.holder, cancel.holder}) item(g);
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
  out.ring = ring;
  return out;
}

void KeepHandButtonsClear(eng::ui::SideStack& stack, GameObject* hud, GameObject* removerSlot,
                          GameObject* removerShown) {
  // The remover leads the column: it stands at the top right whether a box is held or not.
  if (removerSlot)
    stack.items.insert(stack.items.begin(),
                       {removerSlot->GetComponent<eng::ui::RectTransform>(), removerShown});
  stack.avoid.clear();
  for (const char* name : {"TopBar/Money", "TopBar/Energy", "TopBar/LevelBadge", "PauseButton",
                           "SettingsButton", "SelectablePanel/DescriptionLine", "DeliveryNotice",
                           "NextDeliveryPanel", "Sticks/MoveStick", "Sticks/TurnStick"})
    if (GameObject* g = hud->Find(name))
      if (auto* rt = g->GetComponent<eng::ui::RectTransform>()) stack.avoid.push_back(rt);
}

}  // namespace content
