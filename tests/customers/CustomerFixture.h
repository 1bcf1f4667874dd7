/*
 * Builds a small shop scene for each test and offers helpers to fill it. SetUp creates the
 * managers, the floor and the spawner; a test then adds person templates and racks, calls
 * BuildSurface once the obstacles are in place, and makes characters through Shopper or by letting
 * the spawner run. The helpers share state through `data` and `ai`: AddRack appends to the shop's
 * rack list and AddTemplate to the spawner's character list. The checkout line stays unconnected
 * until a test assigns it to `ai->my_Case`, so before that a customer with products has no counter
 * to go to.
 */
#pragma once
// A small street for customers: a floor with its walkable surface, the services, the spawner
// with its points, simple people and racks of shoes, and a checkout line that only keeps who
// joined it.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Animator.h"
#include "engine/scene/MeshRenderer.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Character.h"
#include "game/customers/AI_Controller.h"
#include "game/customers/CharacterDress.h"
#include "game/customers/CheckoutLine.h"
#include "game/customers/Payment.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"
#include "support/GameFixture.h"
#include "support/HintPanel.h"

namespace customers_test {

using eng::Vec3;

// Keeps the line in order and walks each one to its place, one metre apart; nobody is served.
class FakeLine : public game::CheckoutLine {
 public:
  Vec3 front{0.f};
  std::vector<game::AI_Character*> line;
  int openedCard = 0, openedCash = 0;
  // Joining twice changes nothing: the second call neither adds an entry nor gives a new walking
  // order. Entries are not taken out again, so a place stays used after its customer has left.
  void SetInLine(game::AI_Character* c) override {
    for (const game::AI_Character* in : line)
      if (in == c) return;
    line.push_back(c);
    // The size is read after the push, so the first customer gets offset 0 and stands at `front`.
    // With `front` at x = -6, the third gets 3 - 1 = 2 and walks to x = -4.
    c->MoveTarget(front + Vec3(static_cast<float>(line.size() - 1), 0.f, 0.f));
  }
  void OpenCard() override { ++openedCard; }
  void OpenCash() override { ++openedCash; }
};

class CustomerFixture : public testing_support::GameFixture {
 protected:
  static constexpr float kHalfX = 15.f, kHalfZ = 10.f;

  void SetUp() override {
    GameFixture::SetUp();
    {
      eng::World::ConstructionScope scope(*world);
      world->CreateObject("GameActions")->AddComponent<game::GameActions>();
      manager = world->CreateObject("GameManager")->AddComponent<game::GameManager>();
      // Night keeps customers out whatever the draw, so the scene starts by day.
      manager->info.isDayTime = true;
      ui = world->CreateObject("UIManager")->AddComponent<game::UIManager>();
      hints = testing_support::MakeHintPanel(*world, *ui);
      data = world->CreateObject("DataController")->AddComponent<game::DataController>();
      eng::GameObject* floor = world->CreateObject("Floor");
      // The slab is 1 high and centred at -0.5, which puts its top at y = 0, the height of the
      // points below. It reaches from -15 to 15 in x and from -10 to 10 in z.
      floor->SetPosition({0.f, -0.5f, 0.f});
      floor->AddComponent<eng::BoxCollider>(Vec3(2 * kHalfX, 1.f, 2 * kHalfZ));
      ai = world->CreateObject("AI_Controller")->AddComponent<game::AI_Controller>();
      ai->startPos = Point("Start", {-12.f, 0.f, 8.f});
      ai->outPosition = Point("Out", {12.f, 0.f, 8.f});
      ai->exitPositions = {Point("Exit", {12.f, 0.f, 6.f})};
    }
    line.front = {-6.f, 0.f, 2.f};
  }
  void TearDown() override {
    // The surface was created from the world, so it is released before the base class takes the
    // scene down.
    nav.reset();
    GameFixture::TearDown();
  }

  eng::GameObject* Point(const std::string& name, const Vec3& at) {
    eng::GameObject* g = world->CreateObject(name);
    g->SetPosition(at);
    return g;
  }

  // A person with `outfits` outfits: outfit i shows the child "Outfit<i>". Its take-product
  // clip calls Take 0.55 s in, unless `withTakeClip` is false.
  game::AI_Character* AddTemplate(const std::string& name, int outfits = 1,
                                  bool withTakeClip = true) {
    auto g = std::make_unique<eng::GameObject>(name);
    auto* agent = g->AddComponent<eng::NavMeshAgent>();
    agent->speed = 2.f;
    agent->radius = 0.3f;
    agent->SetEnabled(false);
    auto* anim = g->AddComponent<eng::Animator>();
    // Without this clip no Take event arrives, and the product is taken only when
    // `AI_Character::kTakeTimeout` has run out.
    if (withTakeClip) anim->clips.push_back({"TakeProduct", 1.2f, false, {{0.55f, "Take"}}});
    anim->clips.push_back({"GiveMoney", 0.8f, true, {}});
    auto* dress = g->AddComponent<game::CharacterDress>();
    for (int i = 0; i < outfits; ++i) {
      eng::GameObject* piece = g->AddChild("Outfit" + std::to_string(i));
      auto* r = piece->AddComponent<eng::MeshRenderer>();
      // Each piece starts hidden, so the outfit chosen later is the only one seen.
      piece->SetActive(false);
      game::Combine c;
      game::Dress d;
      d.myRenderer = r;
      c.up.dress.push_back(std::move(d));
      dress->combines.push_back(std::move(c));
    }
    auto* bag = g->AddComponent<game::AI_Bag>();
    bag->bagObject = g->AddChild("Bag");
    bag->bagObject->SetActive(false);
    bag->inBagParent = bag->bagObject->AddChild("BagInside");
    auto* payment = g->AddComponent<game::Payment>();
    eng::GameObject* card = g->AddChild("Card");
    payment->paymentCard = card->AddComponent<game::PaymentCard>();
    card->SetActive(false);
    eng::GameObject* cash = g->AddChild("Cash");
    payment->paymentCash = cash->AddComponent<game::PaymentCash>();
    cash->SetActive(false);
    auto* c = g->AddComponent<game::AI_Character>();
    c->navMesh = agent;
    c->animator = anim;
    c->characterDress = dress;
    c->bag = bag;
    c->payment = payment;
    // The links run both ways: the character knows its payment, and the payment and both of its
    // offers know the character, so a tap on either can be traced to its payer.
    payment->character = c;
    payment->paymentCard->character = c;
    payment->paymentCash->character = c;
    // Moving the unique_ptr hands over ownership but does not move the object, so the links set
    // above still point at its own parts. The returned character belongs to the template and is
    // nobody on the street.
    eng::GameObject* t = world->registry.AddTemplate("Characters/" + name, std::move(g));
    auto* made = t->GetComponent<game::AI_Character>();
    ai->aI_Characters.emplace_back(made);
    return made;
  }

  // A rack of `shelves` shelves with three places each, `products` shoes on each, standing at
  // `at` and facing -Z, where its stand point is. It stands in the shop.
  game::Rack* AddRack(const Vec3& at, int shelves, int products) {
    // The first call registers the shoe and later calls reuse it, so all racks of a test hold the
    // same product.
    if (!shoe) {
      auto g = std::make_unique<eng::GameObject>("Shoe");
      auto* p = g->AddComponent<game::Shoe>();
      p->product.id = 1;
      p->product.name = "Shoe";
      shoe = world->registry.AddTemplate("Products/Shoes/Shoe", std::move(g))
                 ->GetComponent<game::ProductBehaviour>();
    }
    eng::World::ConstructionScope scope(*world);
    // The number is the current length of the rack list. A test that clears the list starts again
    // at Rack0, so a name does not identify a rack for good.
    eng::GameObject* g = world->CreateObject("Rack" + std::to_string(data->insideShopRack.size()));
    g->SetPosition(at);
    auto* rack = g->AddComponent<game::Rack>();
    eng::GameObject* body = g->AddChild("Body");
    // A centre at 0.9, half the height, stands the box on the floor instead of sinking half of it.
    body->AddComponent<eng::BoxCollider>(Vec3(1.2f, 1.8f, 0.5f))->SetCenter({0.f, 0.9f, 0.f});
    for (int s = 0; s < shelves; ++s) {
      eng::GameObject* sg = g->AddChild("Shelf" + std::to_string(s));
      sg->SetLocalPosition({0.f, 0.4f + 0.4f * static_cast<float>(s), 0.f});
      auto* shelf = sg->AddComponent<game::Shelf>();
      shelf->rack = rack;
      shelf->myId = s;
      for (int p = 0; p < 3; ++p) {
        eng::GameObject* point = sg->AddChild("Point" + std::to_string(p));
        // Places 0, 1 and 2 sit at x = -0.3, 0 and 0.3, and each gets an empty slot at the same
        // index. The slots exist before OnLoad is asked to put shoes in, so `products` should stay
        // within 0 to 3.
        point->SetLocalPosition({0.3f * static_cast<float>(p - 1), 0.f, 0.f});
        shelf->points.push_back(point);
        shelf->productBehaviours.push_back(nullptr);
      }
      rack->shelves.push_back(shelf);
      // A shelf, its `myId` and its entry here share one index.
      rack->standData.shelfsData.emplace_back();
      shelf->OnLoad(shoe, products);
    }
    rack->ai_StayPoint = g->AddChild("StayPoint");
    // The front face of the body is at z = -0.25, so the stand point lies 0.65 before it, which
    // leaves room for an agent of radius 0.3.
    rack->ai_StayPoint->SetLocalPosition({0.f, 0.f, -0.9f});
    data->insideShopRack.emplace_back(rack);
    return rack;
  }

  // The walkable surface, once everything stands.
  void BuildSurface() {
    nav = eng::NavSurface::Create(*world);
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(nav->Rebuild());
  }

  // A null slot is an empty place, so 2 shelves loaded with 3 shoes each give 6, and 5 after one
  // is taken.
  static int Products(const game::Rack& r) {
    int n = 0;
    for (const game::Shelf* s : r.shelves)
      for (const game::ProductBehaviour* p : s->productBehaviours) n += p ? 1 : 0;
    return n;
  }

  // The characters in the scene, not yet removed.
  std::vector<game::AI_Character*> People() {
    std::vector<game::AI_Character*> out;
    for (game::AI_Character* c : world->FindObjectsOfType<game::AI_Character>())
      if (!c->gameObject()->pendingDestroy()) out.push_back(c);
    return out;
  }

  // The character the spawner made last (its name ends in its number).
  game::AI_Character* Newest() {
    // The lookup goes by the spawn count, so ask before another character is made. The result is
    // null once that character has gone.
    const std::string n = std::to_string(ai->totalSpawned);
    for (game::AI_Character* c : People()) {
      const std::string& name = c->gameObject()->name();
      // The digit check tells 2 from 12: "Person12" also ends in "2" but has a "1" before it and
      // is passed over. The size check keeps that index in bounds, and the cast is needed because
      // isdigit is undefined for negative char values.
      if (name.size() > n.size() && name.ends_with(n) &&
          !std::isdigit(static_cast<unsigned char>(name[name.size() - n.size() - 1])))
        return c;
    }
    return nullptr;
  }

  // A character made as the spawner makes one for a draw of 0 (a customer if it may enter).
  game::AI_Character* Shopper() {
    // A closed or full shop, night, or racks without products still make a passer-by, so check
    // `isCustomer` where it matters.
    ai->CreateAI(0);
    return Newest();
  }

  game::GameManager* manager = nullptr;
  game::UIManager* ui = nullptr;
  game::SelectableUI* hints = nullptr;
  game::DataController* data = nullptr;
  game::AI_Controller* ai = nullptr;
  // Null until the first AddRack, which registers the template.
  game::ProductBehaviour* shoe = nullptr;
  std::unique_ptr<eng::NavSurface> nav;
  FakeLine line;
};

}  // namespace customers_test
