// Automation about the checkout: what the counter and its monitor show, and a customer sent
// straight to the line with chosen products (a test aid that needs no shopping walk).
#include <string>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "content/customers/CharacterTemplates.h"
#include "engine/core/World.h"
#include "engine/scene/TextMesh.h"
#include "game/catalogue/Catalogue.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/checkout/AddProductCase.h"
#include "game/checkout/Case.h"
#include "game/checkout/Monitor.h"
#include "game/checkout/OnCase.h"
#include "game/coin/Cents.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Character.h"
#include "game/customers/AI_Controller.h"
#include "game/shelves/DataController.h"

namespace app {

using Json = Automation::Json;

namespace {

// Null when there is no controller, when it has no counter, or when its counter is not a Case,
// since dynamic_cast gives null for the last two. Testing the result therefore covers all three.
game::Case* TheCase() {
  if (!game::AI_Controller::HasInstance()) return nullptr;
  return dynamic_cast<game::Case*>(game::AI_Controller::Instance()->my_Case);
}

// An unset text reads as an empty string, so monitor fields keep their type whether or not the
// text object exists.
std::string Shown(const eng::TextMesh* t) { return t ? t->text : std::string(); }

}  // namespace

void Automation::RegisterCheckout() {
  static constexpr NamedCommand kCommands[] = {
      {"checkoutCustomer", &Automation::CheckoutCustomer},
  };
  Register(kCommands);
}

Json Automation::CounterJson(eng::World& world) {
  game::Case* c = TheCase();
  // Becomes JSON null, which tells a scene without a counter from a counter with nobody at it.
  if (!c) return nullptr;
  Json o = Json::object();
  // Null while nobody is being served. Both branches are made Json so that the conditional has one
  // type.
  o["serving"] = c->character ? Json(c->character->gameObject()->name()) : Json();
  Json line = Json::array();
  for (const auto& ch : c->lineCharacter)
    if (ch) line.push_back(ch->gameObject()->name());
  o["line"] = std::move(line);
  Json items = Json::array();
  for (game::AddProductCase* item : world.FindObjectsOfType<game::AddProductCase>()) {
    // An object marked for removal can still be found by the search, so it is left out here.
    if (item->gameObject()->pendingDestroy()) continue;
    game::ProductBehaviour* p = item->productBehaviour.get();
    Json it = Json::object();
    it["object"] = item->gameObject()->name();
    // An item without its product still appears, with null for the id, the name and the price.
    it["productId"] = p ? Json(p->product.id) : Json();
    it["product"] = p ? Json(p->product.name) : Json();
    // Converted to cents before formatting, so the text shows a price in whole cents and not the
    // raw float.
    it["price"] = p ? Json(game::FormatCents(game::ToCents(p->product.getPrice()))) : Json();
    it["boxed"] = static_cast<bool>(item->boxStackPoint);
    it["scanned"] = item->isScanned();
    items.push_back(std::move(it));
  }
  o["items"] = std::move(items);
  o["toScan"] = c->totalProductInCase;
  o["onCase"] = c->onCase() && c->onCase()->isOnCase();
  return o;
}

Json Automation::MonitorJson(eng::World& /*world*/) {
  game::Case* c = TheCase();
  // No counter and no monitor are treated alike: either one gives null.
  const game::Monitor* m = c ? c->monitor.get() : nullptr;
  if (!m) return nullptr;
  Json o = Json::object();
  o["screen"] = m->screen();
  // Several texts may show the total; the first one stands for them, and an empty list gives an
  // empty string.
  o["total"] = m->totalPriceTxts.empty() ? std::string() : Shown(m->totalPriceTxts.front());
  o["received"] = Shown(m->receivedTxt);
  o["change"] = Shown(m->changeTxt);
  o["giving"] = Shown(m->givingTxt);
  // Not worked out from the amounts: it reads the colour the monitor gave the text and compares it
  // with trueColor. It therefore reports what the player sees, and it depends on that colour being
  // used for a right amount.
  o["givingRight"] = m->givingTxt && m->givingTxt->color == m->textureColor.trueColor;
  // Stays empty when the card screen, its "CardKeyed" child or that child's text is absent.
  std::string keyed;
  if (m->cardScreen)
    if (auto* t = m->cardScreen->Find("CardKeyed")) keyed = Shown(t->GetComponent<eng::TextMesh>());
  o["keyed"] = keyed;
  return o;
}

bool Automation::CheckoutCustomer(const Json& c, Json& r, std::string& e) {
  eng::World& world = app_.world();
  game::Case* theCase = TheCase();
  if (!theCase) {
    e = "there is no checkout in this scene";
    return false;
  }
  // The order of the tests matters: indexing a const object needs the key to exist, and size is
  // meaningful only once the value is known to be an array.
  if (!c.contains("products") || !c["products"].is_array() || c["products"].empty() ||
      c["products"].size() > 8) {
    e = "\"products\" must be a list of 1 to 8 product ids";
    return false;
  }
  const auto* data = world.FindObjectOfType<game::DataController>(true);
  // All ids are resolved to templates before anything is instantiated, so a bad id late in the
  // list leaves no half-made customer behind.
  std::vector<game::ProductBehaviour*> templates;
  for (const Json& id : c["products"]) {
    if (!id.is_number_integer()) {
      e = "\"products\" must hold product ids";
      return false;
    }
    // The first match wins if two templates share an id. An id given twice in the command adds its
    // template twice, so the customer carries two of that product.
    game::ProductBehaviour* found = nullptr;
    if (data)
      for (const game::ProductDatas& group : data->productDatasAll.productDatas)
        for (game::ProductBehaviour* p : group.productBehaviours)
          if (p && p->product.id == id.get<int>() && !found) found = p;
    if (!found) {
      e = "no product has the id " + id.dump();
      return false;
    }
    templates.push_back(found);
  }
  const std::vector<game::AI_Character*> people = content::RegisterCharacterTemplates(world);
  if (people.empty() || !people.front()) {
    e = "there is no customer template";
    return false;
  }
  // Stands at its place in the line at once, so that it has arrived.
  const std::size_t place = theCase->lineCharacter.size();
  // The counter's own position is the fallback when there are no stay points or the chosen one is
  // unset. Past the last stay point the index is clamped: with 3 points and 5 people waiting,
  // min(5, 2) picks the last one, so the extra people share it.
  eng::Vec3 at = theCase->gameObject()->position();
  if (!theCase->stayPoints.empty() &&
      theCase->stayPoints[std::min(place, theCase->stayPoints.size() - 1)])
    at = theCase->stayPoints[std::min(place, theCase->stayPoints.size() - 1)]->position();
  eng::GameObject* person = world.Instantiate(*people.front()->gameObject(), at, eng::Identity());
  // Lives as long as the process, so names made here keep counting up (Customer1, Customer2)
  // across scene changes and are not reused.
  static int served = 0;
  person->SetName("Customer" + std::to_string(++served));
  auto* ai = person->GetComponent<game::AI_Character>();
  // Set before joining the line, so the character already counts as a customer there and not as a
  // passer-by.
  ai->isCustomer = true;
  for (game::ProductBehaviour* t : templates) {
    // Each product is a new instance, so the shared template is not what ends up in the bag.
    eng::GameObject* product = world.Instantiate(*t->gameObject());
    if (ai->bag) ai->bag->Add(product->GetComponent<game::ProductBehaviour>());
  }
  // Called after the bag is filled, so the line receives a customer who already holds the
  // products.
  theCase->SetInLine(ai);
  r["name"] = person->name();
  // The length of the line before joining, so it counts from zero: the first in an empty line gets
  // 0.
  r["place"] = static_cast<int>(place);
  return true;
}

}  // namespace app
