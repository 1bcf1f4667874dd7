/*
 * Keeps the products standing on one shelf, one slot per place with null for a free one, and
 * reacts while the player looks at it. Products arrive from saved records through OnLoad or from a
 * box through Add and Place, and leave through Give; the ticket is refreshed after each. OnCross
 * lights outlines, shows a hint and tells a held box about the shelf, then restarts a short timer.
 * When no further call comes in time, OutCross takes all of that back.
 */
#include "game/shelves/Shelf.h"

#include <string>

#include "engine/core/World.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/Player.h"
#include "game/pointing/TryOutLine.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Ticket.h"
#include "game/stock/Box.h"
#include "game/stock/SelectableObject.h"
#include "game/ui/SelectableUI.h"

namespace game {

namespace {

// How long the outline and hint outlast the last frame the view met the shelf, so that a frame
// the ray misses does not make them flicker.
constexpr float kLookGrace = 0.1f;

// The outlines of the shelf itself: its ticket and the products on it light up on their own.
void CollectOutlines(const eng::GameObject& g, std::vector<eng::Link<TryOutLine>>& out, bool root) {
  // Returning here skips the whole subtree; the root is exempt so the shelf's own outlines are
  // collected whatever else its object carries.
  if (!root && (g.GetComponent<Ticket>() || g.GetComponent<ProductBehaviour>())) return;
  for (TryOutLine* t : g.GetComponents<TryOutLine>()) out.push_back(t);
  for (const auto& ch : g.children()) CollectOutlines(*ch, out, false);
}

void Hint(const std::string& text) {
  if (SelectableUI* ui = UIManager::Instance()->selectableUI) ui->OpenDescription(text);
}

SelectableObject* HeldBox() {
  Player* player = Player::Instance();
  return player ? player->selectableObject : nullptr;
}

// A product on a place takes its price from the price list as it stands now.
void ReloadPrice(ProductBehaviour& p) {
  DataController* dc = DataController::Instance();
  p.product.myListId = dc ? dc->productPriceData.GetListId(p.product) : -1;
  p.product.LoadPrice();
}

}  // namespace

void Shelf::Awake() {
  rayDistance = GameManager::Instance()->info.raycastDistance;
  // Slots only grow to match the points, so there can be more slots than points; code that indexes
  // points by slot checks the range first.
  if (productBehaviours.size() < points.size()) productBehaviours.resize(points.size(), nullptr);
  outlines.clear();
  CollectOutlines(*gameObject(), outlines, true);
  if (ticket) {
    ticket->shelf = this;
    ticket->LoadPrice();
  }
}

bool Shelf::isEmpty() const {
  for (const ProductBehaviour* p : productBehaviours)
    if (p) return false;
  return true;
}

// With no slots at all this is true, as isEmpty is, so Add refuses such a shelf.
bool Shelf::isFull() const {
  for (const ProductBehaviour* p : productBehaviours)
    if (!p) return false;
  return true;
}

ProductBehaviour* Shelf::getFromList() const {
  // Counts down without wrapping below zero: three slots are visited as 2, 1, 0, and an empty list
  // not at all. The product found is the one Give would take next.
  for (std::size_t i = productBehaviours.size(); i-- > 0;)
    if (productBehaviours[i]) return productBehaviours[i];
  return nullptr;
}

void Shelf::SetTicket(Ticket* _ticket) {
  ticket = _ticket;
  if (ticket) ticket->LoadPrice();
}

void Shelf::OnLoad(ProductBehaviour* _productBehaviour, int total) {
  if (!_productBehaviour || !_productBehaviour->gameObject()) return;
  const eng::GameObject& tmpl = *_productBehaviour->gameObject();
  // At most one per place: saved products beyond the last place are not restored.
  for (std::size_t i = 0; i < productBehaviours.size() && total > 0; ++i) {
    // A filled place is skipped without using up the total. With four free places and a total of
    // 6, four products are made and 2 are left over.
    if (productBehaviours[i]) continue;
    eng::GameObject* made = world().Instantiate(tmpl, gameObject());
    productBehaviours[i] = made->GetComponent<ProductBehaviour>();
    --total;
  }
  for (std::size_t i = 0; i < productBehaviours.size(); ++i) {
    ProductBehaviour* p = productBehaviours[i];
    if (!p) continue;
    eng::GameObject* g = p->gameObject();
    // A slot without a point leaves its product under the parent it already has; the zeroed local
    // pose below then puts it at that parent's origin.
    if (i < points.size() && points[i]) g->SetParent(points[i], false);
    g->SetLocalPosition(eng::Vec3(0.f));
    g->SetLocalRotation(eng::Identity());
    ReloadPrice(*p);
  }
  if (ticket) {
    ProductBehaviour* top = getFromList();
    ticket->LoadPrice(top ? top->product.getPrice() : 0.f);
  }
}

ProductBehaviour* Shelf::Give() {
  for (std::size_t i = productBehaviours.size(); i-- > 0;) {
    ProductBehaviour* p = productBehaviours[i];
    if (!p) continue;
    // The slot is emptied before the ticket is refreshed, so the ticket sees the shelf without
    // this product. The saved record is not touched here: Rack::GetProduct removes the entry and
    // saves.
    productBehaviours[i] = nullptr;
    if (ticket) ticket->CheckCollider().LoadPrice();
    return p;
  }
  return nullptr;
}

bool Shelf::Add(Box* box) {
  if (!box || isFull()) return false;
  // The next product is checked while still in the box, so one that does not match stays there.
  ProductBehaviour* next = box->peek();
  if (!next) return false;
  const ProductBehaviour* top = getFromList();
  if (top && !top->product.EqualProduct(next->product)) return false;
  // isFull was false above, so a null slot exists and the search ends inside the list.
  std::size_t place = 0;
  while (productBehaviours[place]) ++place;
  ProductBehaviour* given = box->give();
  if (!given) return false;
  Place(*given, place);
  return true;
}

void Shelf::Place(ProductBehaviour& given, std::size_t place) {
  eng::GameObject* from = given.gameObject();
  // The copy starts at the original's position, and the original is destroyed below, so neither
  // given nor from may be used after that.
  eng::GameObject* made = world().Instantiate(*from, from->position(), eng::Identity());
  ProductBehaviour* copy = made->GetComponent<ProductBehaviour>();
  productBehaviours[place] = copy;
  // Appends the product to this shelf's list in the rack's record, with myId as the index, and
  // saves it if the rack owns that record.
  if (rack) rack->Add(copy, myId);
  world().DestroyImmediate(from);
  if (copy) {
    copy->MoveAnim(place < points.size() ? points[place].get() : gameObject());
    ReloadPrice(*copy);
  }
  if (ticket) ticket->LoadPrice();
  // This overload writes the price list as well as the rack file, unlike the save made through the
  // rack.
  if (DataController* dc = DataController::Instance()) dc->Save();
}

void Shelf::OnCross(float distance) {
  // Leaves before the timer is restarted, so a shelf the player backs away from goes dark once the
  // last grace period ends.
  if (distance > rayDistance) return;
  SelectableObject* held = HeldBox();
  if (held) {
    if (rack) rack->CloseOutline();  // the shelf's own outline shows where the box goes
    Box* box = held->box;
    if (rack && box && rack->multiFurniture.EqualEnum(box->multiFurniture.furnitureNames)) {
      OpenOutline(true);
      if (held->canOpenClose && !held->isBoxOpen()) {
        Hint("Open the box");
      } else if (box->canGive()) {
        const ProductBehaviour* top = getFromList();
        const ProductBehaviour* next = box->peek();
        // An empty shelf takes whatever the box offers next; otherwise the product must equal the
        // one already here.
        if (!top || (next && next->product.EqualProduct(top->product))) {
          Hint("Place the product");
          GameManager::Instance()->info.doing = kDoingCanPlace;
        } else {
          // Replaces the positive outline opened above once the products turn out to differ.
          OpenOutline(false);
          Hint("Products on one shelf must be the same");
        }
      } else {
        Hint("Empty box");
      }
    } else {
      Hint("Wrong furniture");
      OpenOutline(false);
    }
    held->OnShelf(this);
  } else if (!Player::Instance()->isHandFul() && !UIManager::Instance()->blockingUI()) {
    // Empty hands: the rack is what a hold would pick up, so the whole rack lights up.
    Hint("Hold to move the furniture");
    if (rack) rack->OpenOutline(true);
  }
  // Each call in range cancels the previous countdown, so OutCross runs only after kLookGrace
  // seconds without one.
  StopCoroutine(grace_);
  grace_ = StartCoroutine(CheckOutCross());
}

eng::Task Shelf::CheckOutCross() {
  co_await eng::Wait(kLookGrace);
  // The handle is dropped first because this coroutine is about to finish and should not be
  // stopped later through it.
  grace_ = {};
  OutCross();
}

void Shelf::OutCross() {
  CloseOutline();
  // Passing this shelf leaves it out of the check, so only another shelf still looked at keeps the
  // rack lit.
  if (rack) rack->CloseOutlineUnlessLookedAt(this);
  if (SelectableUI* ui = UIManager::Instance()->selectableUI) ui->CloseDescription();
  // Undoes the OnShelf call made in OnCross, for the box held now.
  if (SelectableObject* held = HeldBox()) held->RemoveShelf(this);
}

void Shelf::OpenOutline(bool isPositive) {
  for (TryOutLine* o : outlines)
    if (o) o->OpenOutline(isPositive);
}

void Shelf::CloseOutline() {
  for (TryOutLine* o : outlines)
    if (o) o->CloseOutline();
}

}  // namespace game
