/*
 * Makes an item on the counter scannable once and carries out the scan when it is tapped. Open
 * ties the item to its product and, for a boxed one, to its column, and lights the outlines.
 * OnClick then counts the scan with the Case, puts the price on the monitor, frees the place in
 * the column and sends the product flying back. Open has to run first, as it gathers the outlines
 * and sets the links OnClick uses.
 */
#include "game/checkout/AddProductCase.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/checkout/BoxForCase.h"
#include "game/checkout/BoxStackPoint.h"
#include "game/checkout/Case.h"
#include "game/checkout/Monitor.h"
#include "game/checkout/OnCase.h"
#include "game/core/GameManager.h"
#include "game/customers/AI_Controller.h"
#include "game/pointing/TryOutLine.h"

namespace game {

namespace {

// None without an AI_Controller, or when its my_Case is not a Case.
Case* TheCase() {
  AI_Controller* ai = AI_Controller::HasInstance() ? AI_Controller::Instance() : nullptr;
  return ai ? dynamic_cast<Case*>(ai->my_Case) : nullptr;
}

}  // namespace

void AddProductCase::Open(ProductBehaviour* product, BoxStackPoint* stack) {
  // Open can run again on an item that already has this component, so outlines from an earlier
  // call are dropped first.
  tryOutLines.clear();
  std::vector<TryOutLine*> found;
  gameObject()->GetComponentsInChildren<TryOutLine>(found, true);
  for (TryOutLine* t : found) tryOutLines.emplace_back(t);
  OpenOutline(true);
  productBehaviour = product;
  boxStackPoint = stack;
  scanned_ = false;
  if (stack) {
    stack->AddProduct(this);
    if (auto* box = gameObject()->GetComponent<BoxForCase>(); box && product)
      box->SetIcon(product->product.icon);
  }
}

void AddProductCase::OnClick(float /*distance*/) {
  Case* theCase = TheCase();
  if (!theCase || !theCase->onCase() || !theCase->onCase()->isOnCase()) return;
  // Flying back, it is still under the finger for a moment: one scan per product.
  if (scanned_) return;
  // Set only after the station check, so a tap made away from the counter does not use up the one
  // scan.
  scanned_ = true;
  CloseOutline();
  // The scan counts towards the customer's total even when no monitor comes back to show the
  // price.
  Monitor* monitor = theCase->ReadProduct();
  if (monitor && productBehaviour) monitor->AddPrice(ToCents(productBehaviour->product.getPrice()));
  // Leaving the column now lets the boxes above sink at once, not when the object is destroyed 2
  // seconds later.
  if (boxStackPoint) boxStackPoint->RemoveProduct(this);
  if (GameManager* gm = GameManager::Instance()) gm->info.doing = kDoingEarnMoney;
  if (productBehaviour)
    productBehaviour->MoveAnim(theCase->startSpawnPoint.get(),
                               productBehaviour->onCaseTransform.get());
  world().Destroy(gameObject(), kRemoveAfter);
}

void AddProductCase::OpenOutline(bool isPositive) {
  for (const eng::Ref<TryOutLine>& t : tryOutLines)
    if (t) t->OpenOutline(isPositive);
}

void AddProductCase::CloseOutline() {
  for (const eng::Ref<TryOutLine>& t : tryOutLines)
    if (t) t->CloseOutline();
}

}  // namespace game
