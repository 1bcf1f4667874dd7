#include "game/stock/SelectableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/data/StoreChange.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/pointing/TryOutLine.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"
#include "game/stock/Box.h"
#include "game/stock/BoxLidAnimator.h"
#include "game/stock/Order.h"
#include "game/ui/SelectableUI.h"

namespace game {

namespace {

constexpr float kLookGrace = 0.5f;
constexpr float kThrowForce = 200.f;
constexpr float kMessageTime = 1.f;

void Collect(const eng::GameObject& g, std::vector<eng::Link<TryOutLine>>& out) {
  for (TryOutLine* t : g.GetComponents<TryOutLine>()) out.push_back(t);
  for (const auto& ch : g.children()) Collect(*ch, out);
}

void PlaySound(eng::AudioClip* clip) {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->audioManager && clip) gm->audioManager->PlaySound(clip);
}

}  // namespace

void SelectableObject::Awake() {
  if (!box) box = gameObject()->GetComponent<Box>();
  if (!anim) anim = gameObject()->GetComponentInChildren<BoxLidAnimator>(true);
  if (GameManager* gm = GameManager::Instance()) rayDistance = gm->info.raycastDistance;
  myCollider = gameObject()->GetComponent<eng::Collider>();
  rb = gameObject()->GetComponent<eng::Rigidbody>();
  outlines.clear();
  Collect(*gameObject(), outlines);
  if (UIManager::HasInstance()) selectableUI = UIManager::Instance()->selectableUI;
}

bool SelectableObject::isHeld() const {
  return Player::HasInstance() && Player::Instance()->selectableObject == this;
}

void SelectableObject::OnCross(float distance) {
  if (distance > rayDistance) return;
  StopCoroutine(grace_);
  grace_ = StartCoroutine(CheckOutCross());
  if (onCross) return;
  onCross = true;
  // While a box is held, looking at another one shows nothing.
  if (Player::HasInstance() && Player::Instance()->selectableObject) return;
  OpenOutline(true);
  if (selectableUI) selectableUI->OpenDescription("Tap Object to pick up");
}

eng::Task SelectableObject::CheckOutCross() {
  co_await eng::Wait(kLookGrace);
  grace_ = {};
  OutCross();
}

void SelectableObject::OutCross() {
  onCross = false;
  CloseOutline();
  if (selectableUI) selectableUI->CloseDescription();
}

void SelectableObject::OpenOutline(bool isPositive) {
  for (TryOutLine* o : outlines)
    if (o) o->OpenOutline(isPositive);
}

void SelectableObject::CloseOutline() {
  for (TryOutLine* o : outlines)
    if (o) o->CloseOutline();
}

void SelectableObject::OnClick(float distance) {
  Player* player = Player::Instance();
  if (distance > rayDistance || !player || player->isHandFul() || !onCross) return;
  player->OnSelect(this);
  if (myCollider) myCollider->SetEnabled(false);
  // The held box is no longer looked at: it sits in front of the view.
  StopCoroutine(grace_);
  grace_ = {};
  onCross = false;
  CloseOutline();
  if (!selectableUI) return;
  selectableUI->Close();
  BoxSelectUI* buttons = selectableUI->boxSelectUI;
  if (!buttons) return;
  buttons->Open();
  if (canOpenClose) buttons->OpenCloseEvent().Add(this, &SelectableObject::InvokeOpen);
  buttons->ThrowEvent().Add(this, &SelectableObject::InvokeForce);
  buttons->HandButtonEvent().Add(this, &SelectableObject::InvokeAddToRack);
}

SelectableObject* SelectableObject::SetParent(eng::GameObject* parent) {
  if (rb) rb->SetKinematic(true);
  gameObject()->SetParent(parent, false);
  gameObject()->SetLocalPosition(eng::Vec3(0.f));
  gameObject()->SetLocalRotation(eng::Identity());
  return this;
}

void SelectableObject::InvokeOpen() {
  isBoxOpen_ = !isBoxOpen_;
  if (anim) {
    anim->SetTrigger(isBoxOpen_ ? "Open" : "Close");
    PlaySound(isBoxOpen_ ? openSound : closeSound);
  }
  // A furniture box goes and its rack comes out: the box list loses the box and the rack file
  // gains the rack together.
  if (box && !box->canCreateEnable) {
    StoreChange change;
    box->CreateFurniture();
  }
}

// A held box may reach into a shelf or a wall the player stands at; let go there, physics
// would shoot it out backwards. It starts instead from the first free point on the way back
// from where it was held towards the eye.
void SelectableObject::ClearStart(const eng::GameObject& eye) {
  auto* physics = world().service<eng::PhysicsWorld>();
  const auto* shape = dynamic_cast<const eng::BoxCollider*>(myCollider.get());
  if (!physics || !shape) return;
  eng::GameObject* g = gameObject();
  const eng::Quat rot = g->rotation();
  const eng::Vec3 held = g->position();
  const eng::Vec3 from = eye.position();
  std::uint32_t mask = eng::kDefaultRaycastLayers;
  for (const char* name : {"Player", "Box"}) {
    const int layer = world().NameToLayer(name);
    if (layer >= 0) mask &= ~eng::LayerBit(layer);
  }
  for (const float t : {1.f, 0.75f, 0.5f, 0.25f, 0.f}) {
    const eng::Vec3 p = from + (held - from) * t;
    if (physics->CheckBox(p + rot * shape->center(), shape->size() * 0.5f, rot, mask, false))
      continue;
    g->SetPosition(p);
    return;
  }
}

void SelectableObject::InvokeForce() {
  gameObject()->SetParent(nullptr, true);
  Player* holder = Player::Instance();
  if (holder && holder->movement && holder->movement->frontCamera)
    ClearStart(*holder->movement->frontCamera);
  if (myCollider) myCollider->SetEnabled(true);
  PlaySound(throwSound);
  Player* player = Player::Instance();
  if (player) player->DropSelect();
  if (rb) rb->SetKinematic(false);
  if (selectableUI) selectableUI->Close().CloseDescription();
  const Movement* movement = player ? player->movement.get() : nullptr;
  if (rb && movement && movement->frontCamera)
    rb->AddForce(movement->frontCamera->forward() * kThrowForce, eng::ForceMode::Force);
  if (box) box->UpdateInfoPosition();
}

void SelectableObject::InvokeAddToRack() {
  auto* onShelf = dynamic_cast<Shelf*>(shelf.get());
  if (!onShelf) {
    if (selectableUI) selectableUI->OpenDescription("Find Shelf", kMessageTime);
    return;
  }
  const Rack* rack = onShelf->rack;
  if (!box || !rack || !rack->multiFurniture.EqualEnum(box->multiFurniture.furnitureNames)) {
    if (selectableUI) selectableUI->OpenDescription("Wrong Shelf", kMessageTime);
    return;
  }
  if ((canOpenClose && !isBoxOpen_) || !box->canGive()) return;
  // The count left in the box list and the product in the rack file land together.
  StoreChange change;
  onShelf->Add(box);
}

// Shelves are told apart by identity: every rack has a "Shelf0", and by name a box held
// between two racks would keep, or forget, the wrong one.
void SelectableObject::OnShelf(eng::Component* _shelf) { shelf = _shelf; }

void SelectableObject::RemoveShelf(eng::Component* _shelf) {
  if (shelf == _shelf) shelf = nullptr;
}

void SelectableObject::FillSelectableUI() {
  if (!selectableUI) return;
  selectableUI->CloseDescription();
  selectableUI->OpenDescription("Tap Object to pick up");
}

bool SelectableObject::IsInShop(const eng::Vec3& p) const {
  if (!keepInShop) return true;
  return p.x >= keepMin.x && p.y >= keepMin.y && p.z >= keepMin.z && p.x <= keepMax.x &&
         p.y <= keepMax.y && p.z <= keepMax.z;
}

void SelectableObject::Update() {
  if (!keepInShop || !box || !box->boxesInfo || isHeld()) return;
  if (!IsInShop(gameObject()->position())) PutBack();
}

void SelectableObject::PutBack() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->order) return;
  gameObject()->SetPosition(gm->order->gameObject()->position());
  gameObject()->SetRotation(eng::Identity());
  if (rb) {
    rb->SetVelocity(eng::Vec3(0.f));
    rb->SetAngularVelocity(eng::Vec3(0.f));
  }
  box->UpdateInfoPosition();
}

}  // namespace game
