/*
 * Keeps a shelf's price card in step with the shelf's top product and answers the player's look
 * and tap. Awake finds the shelf and registers with it; from then on prices come in through
 * LoadPrice, either from the priceChanged event or by a direct call. Each look restarts a grace
 * wait held in grace_, and the hint closes when that wait runs out or the ticket is disabled. A
 * tap opens the price panel for the same top product.
 */
#include "game/shelves/Ticket.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TextMesh.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/coin/MoneyController.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/Player.h"
#include "game/pointing/TryOutLine.h"
#include "game/shelves/EnterPrices.h"
#include "game/shelves/Shelf.h"
#include "game/ui/SelectableUI.h"

namespace game {

namespace {
// How long the outline and hint outlast the last frame the view met the ticket: the card is
// small, and a steady look slips off it now and then.
constexpr float kLookGrace = 0.5f;
using Reload = void (Ticket::*)();
// LoadPrice is overloaded, so the typed constant picks the version without arguments; Add and
// Remove then name the same handler.
constexpr Reload kReload = &Ticket::LoadPrice;
}  // namespace

void Ticket::Awake() {
  rayDistance = GameManager::Instance()->info.raycastDistance;
  if (!myCollider) myCollider = gameObject()->GetComponent<eng::Collider>();
  selectableUI = UIManager::Instance()->selectableUI;
  if (!outline) outline = gameObject()->GetComponentInChildren<TryOutLine>(true);
  if (!shelf && gameObject()->parent()) {
    if (Shelf* found = gameObject()->parent()->GetComponentInParent<Shelf>()) {
      shelf = found;
      found->SetTicket(this);
    }
  }
}

// Take and drop events don't reach a disabled ticket, so the collider is first set from the
// current hand state. listening_ keeps a second enable from subscribing twice.
void Ticket::OnEnable() {
  if (!myCollider) myCollider = gameObject()->GetComponent<eng::Collider>();
  if (myCollider) myCollider->SetEnabled(!GameManager::Instance()->info.isHandFull);
  if (listening_) return;
  listening_ = true;
  GameActions* actions = GameActions::Instance();
  actions->takeSelectObjectHandler.Add(this, &Ticket::DisableCollider);
  actions->dropSelectObjectHandler.Add(this, &Ticket::EnableCollider);
  actions->priceChanged.Add(this, kReload);
}

// HasInstance is asked before unsubscribing, so Instance is not called once the actions object is
// gone.
void Ticket::OnDisable() {
  // Hidden while looked at: its hint must not outlive it.
  if (grace_) {
    grace_ = {};
    OutCross();
  }
  if (!listening_) return;
  listening_ = false;
  if (!GameActions::HasInstance()) return;
  GameActions* actions = GameActions::Instance();
  actions->takeSelectObjectHandler.Remove(this, &Ticket::DisableCollider);
  actions->dropSelectObjectHandler.Remove(this, &Ticket::EnableCollider);
  actions->priceChanged.Remove(this, kReload);
}

void Ticket::LoadPrice() {
  if (!shelf || shelf->isEmpty()) {
    gameObject()->SetActive(false);
    return;
  }
  ProductBehaviour* top = shelf->getFromList();
  LoadPrice(top ? top->product.getPrice() : 0.f);
}

// A price of 0 or less hides the ticket, which is also the result when the shelf yields no top
// product.
void Ticket::LoadPrice(float value) {
  price = value;
  if (priceTxt) priceTxt->text = FormatAmount(price, true);
  // Also wakes a hidden ticket: its shelf calls it directly, as nothing else reaches it then.
  gameObject()->SetActive(price > 0);
}

Ticket& Ticket::CheckCollider() {
  if (!myCollider) myCollider = gameObject()->GetComponent<eng::Collider>();
  if (myCollider && Player::Instance()->selectableObject) myCollider->SetEnabled(false);
  return *this;
}

void Ticket::DisableCollider() {
  if (myCollider) myCollider->SetEnabled(false);
}

void Ticket::EnableCollider() {
  if (myCollider) myCollider->SetEnabled(true);
}

void Ticket::OnClick(float distance) {
  if (distance > rayDistance || !gameObject()->activeInHierarchy()) return;
  GameManager::Instance()->info.doing = kDoingClickTicket;
  EnterPrices* panel = UIManager::Instance()->enterPrices;
  if (!panel) return;
  ProductBehaviour* top = shelf ? shelf->getFromList() : nullptr;
  panel->Open(top ? &top->product : nullptr);
}

// Every accepted look replaces the running wait: last met at 10.0 s, the hint closes at 10.5 s.
// With full hands the wait still runs, but nothing is opened.
void Ticket::OnCross(float distance) {
  if (distance > rayDistance || UIManager::Instance()->blockingUI()) return;
  StopCoroutine(grace_);
  grace_ = StartCoroutine(CheckOutCross());
  if (!Player::Instance()->isHandFul()) {
    OpenOutline(true);
    if (selectableUI) selectableUI->OpenDescription(description);
  }
}

eng::Task Ticket::CheckOutCross() {
  co_await eng::Wait(kLookGrace);
  // Cleared before OutCross, so a later OnDisable does not take the look as still running and
  // close it twice.
  grace_ = {};
  OutCross();
}

void Ticket::OutCross() {
  CloseOutline();
  if (selectableUI) selectableUI->CloseDescription();
}

void Ticket::OpenOutline(bool isPositive) {
  if (outline) outline->OpenOutline(isPositive);
}

void Ticket::CloseOutline() {
  if (outline) outline->CloseOutline();
}

// A copied listening_ of true would make OnEnable return before the copy subscribed, and a copied
// grace_ would name the original's wait.
void Ticket::OnCloned() {
  grace_ = {};
  listening_ = false;
}

}  // namespace game
