/*
 * Moves a piece of furniture with the player and lets it down only on a permitted zone. Trigger
 * events maintain the list of overlapped objects, and that list decides both the outline colour
 * and whether placing succeeds. SetParent starts a move: it detaches the piece, binds the movement
 * buttons and sets the target that Follow copies on each fixed step. A successful InvokePlace ends
 * the move; a refused one leaves the piece following, so the player can try elsewhere.
 */
#include "game/stock/Carry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Widgets.h"
#include "game/ai/NavMeshUpdate.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/Player.h"
#include "game/pointing/TryOutLine.h"
#include "game/stock/CarryAvailablePlace.h"
#include "game/ui/SelectableUI.h"

namespace game {

namespace {

// The piece's own outlines; the products standing on it light up on their own. (A rack out of
// a furniture box is itself that box's product.)
void Collect(const eng::GameObject& g, std::vector<eng::Link<TryOutLine>>& out, bool root) {
  // The root is exempt from this test because a rack that came out of a box carries a
  // ProductBehaviour itself; without the exemption its outlines would never be collected.
  if (!root && g.GetComponent<ProductBehaviour>()) return;
  for (TryOutLine* t : g.GetComponents<TryOutLine>()) out.push_back(t);
  for (const auto& ch : g.children()) Collect(*ch, out, false);
}

SelectableUI* Panel() {
  return UIManager::HasInstance() ? UIManager::Instance()->selectableUI : nullptr;
}

}  // namespace

eng::GameObject* Carry::piece() { return moveObject ? moveObject.get() : gameObject(); }

void Carry::Awake() {
  if (!moveObject) moveObject = gameObject();
  outlines.clear();
  Collect(*gameObject(), outlines, true);
}

// Besides answering, this refreshes carryAvailable from the single overlapped object. Touching a
// zone and a wall together gives two entries and therefore false, as does a piece that is not
// being moved.
bool Carry::isAvailablePlace() {
  if (collidedObjects.size() != 1) return false;
  eng::GameObject* only = collidedObjects.front();
  carryAvailable = only ? only->GetComponent<CarryAvailablePlace>() : nullptr;
  return carryAvailable && isMove;
}

void Carry::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* g = other ? other->gameObject() : nullptr;
  if (!g) return;
  auto it = std::find(collidedObjects.begin(), collidedObjects.end(), g);
  if (it == collidedObjects.end()) {
    collidedObjects.emplace_back(g);
    touches_.push_back(1);
  } else {
    // Counts a further contact with an object already listed. If frame and trigger volume both
    // enter a zone the count is 2; the first exit leaves 1 and keeps the zone, the second reaches
    // 0 and removes it.
    ++touches_[static_cast<std::size_t>(it - collidedObjects.begin())];
  }
  if (isMove) OpenOutline(isAvailablePlace());
}

void Carry::OnTriggerExit(eng::Collider* other) {
  eng::GameObject* g = other ? other->gameObject() : nullptr;
  // Links to objects that went away are dropped on the way.
  for (std::size_t i = collidedObjects.size(); i-- > 0;) {
    const bool gone = !collidedObjects[i];
    // The loop runs from the back so that erasing an entry does not shift those still to be
    // visited. Both vectors lose the same index, because touches_ is matched to collidedObjects by
    // position alone.
    if (gone || (g && collidedObjects[i].get() == g && --touches_[i] <= 0)) {
      collidedObjects.erase(collidedObjects.begin() + static_cast<std::ptrdiff_t>(i));
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (isMove) OpenOutline(isAvailablePlace());
}

Carry* Carry::SetParent(eng::GameObject* playerMoveTransform, bool isCreated) {
  // Must be set before the outline is chosen below, since isAvailablePlace returns false while
  // isMove is false.
  isMove = true;
  eng::GameObject* p = piece();
  p->SetParent(nullptr, true);
  if (isCreated) p->SetRotation(eng::Identity());
  OpenOutline(isAvailablePlace());
  OnMove();
  follow_ = playerMoveTransform;
  // Moves the piece to its target at once instead of waiting for the next fixed step.
  Follow();
  return this;
}

void Carry::OnMove() {
  SelectableUI* ui = Panel();
  if (!ui) return;
  ui->Close();
  MovementSelectUI* buttons = ui->movementUI;
  if (!buttons) return;
  buttons->Open();
  if (buttons->placeButton) buttons->placeButton->onClick.Add(this, &Carry::InvokePlace);
  if (buttons->leftButton) buttons->leftButton->onClick.Add(this, &Carry::InvokeLeftTurn);
  if (buttons->rightButton) buttons->rightButton->onClick.Add(this, &Carry::InvokeRightTurn);
  // There is no way back to where the piece stood: cancel puts it down as place does.
  if (buttons->cancelButton) buttons->cancelButton->onClick.Add(this, &Carry::InvokePlace);
}

void Carry::Follow() {
  if (isMove && follow_) piece()->SetPosition(follow_->position());
}

void Carry::FixedUpdate() { Follow(); }

void Carry::InvokePlace() {
  if (!isAvailablePlace()) {
    OpenOutline(false);
    return;
  }
  piece()->SetParent(nullptr, true);
  if (Player* player = Player::Instance(); player && player->carry == this) player->DropCarry();
  if (GameManager* gm = GameManager::Instance(); gm && gm->navMeshUpdate)
    gm->navMeshUpdate->UpdateNavMesh();
  isMove = false;
  follow_ = nullptr;
  CloseOutline();
  if (SelectableUI* ui = Panel()) ui->Close();
}

void Carry::Turn(float degrees) {
  eng::GameObject* p = piece();
  // Multiplying on the right turns the piece about its own up axis. At 15 degrees a press, 24
  // presses make a full circle.
  p->SetRotation(p->rotation() * glm::angleAxis(glm::radians(degrees), eng::kUp));
}

// Left turns clockwise as seen from above: in the game's y-up frame that is a negative angle
// about the piece's up axis.
void Carry::InvokeLeftTurn() { Turn(-kTurnStep); }
void Carry::InvokeRightTurn() { Turn(kTurnStep); }

void Carry::OpenOutline(bool isPositive) {
  for (TryOutLine* o : outlines)
    if (o) o->OpenOutline(isPositive);
}

void Carry::CloseOutline() {
  for (TryOutLine* o : outlines)
    if (o) o->CloseOutline();
}

}  // namespace game
