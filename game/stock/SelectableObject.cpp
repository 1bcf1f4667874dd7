#include "game/stock/SelectableObject.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/stock/Box.h"
#include "game/stock/BoxLidAnimator.h"

namespace game {

void SelectableObject::Awake() {
  if (!box) box = gameObject()->GetComponent<Box>();
  if (!anim) anim = gameObject()->GetComponentInChildren<BoxLidAnimator>(true);
}

void SelectableObject::InvokeOpen() {
  isBoxOpen_ = !isBoxOpen_;
  if (!anim) return;
  anim->SetTrigger(isBoxOpen_ ? "Open" : "Close");
  GameManager* gm = GameManager::Instance();
  if (gm && gm->audioManager) gm->audioManager->PlaySound(isBoxOpen_ ? openSound : closeSound);
}

// Shelves are told apart by identity: every rack has a "Shelf0", and by name a box held
// between two racks would keep, or forget, the wrong one.
void SelectableObject::OnShelf(eng::Component* _shelf) { shelf = _shelf; }

void SelectableObject::RemoveShelf(eng::Component* _shelf) {
  if (shelf == _shelf) shelf = nullptr;
}

}  // namespace game
