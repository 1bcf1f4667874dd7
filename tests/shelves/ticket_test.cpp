/*
 * Checks the price tickets of shop shelves: when they appear, what text they carry, and how they
 * answer taps, looks and saved prices. A test builds shelves with MakeShelf, stocks them with
 * Fill, then takes products off with Give or calls OnClick and OnCross directly with a distance. A
 * ticket stays hidden until its shelf has stock, so Fill comes before any check of a visible
 * ticket. The outcome is read from the ticket's text and active state, the hint line, the price
 * panel and the game manager's info.
 */
#include "game/shelves/Ticket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Outline.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/coin/MoneyController.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/player/Player.h"
#include "game/shelves/DataController.h"
#include "game/shelves/EnterPrices.h"
#include "game/shelves/Shelf.h"
#include "game/ui/SelectableUI.h"
#include "pointing/PointingTestSupport.h"
#include "support/PriceScene.h"

namespace {

using namespace game;

constexpr const char* kHint = "Tap to set the price";

// Shelves with their tickets in front of the camera (at the origin, looking along -Z), the
// services, the hint line and the real price panel.
class TicketTest : public pointing_test::PointingScene {
 protected:
  void SetUp() override {
    PointingScene::SetUp();
    {
      eng::World::ConstructionScope scope(*world);
      const testing_support::PriceScene s = testing_support::MakePriceScene(*world);
      gm = s.gm;
      ui = s.ui;
      dc = s.dc;
      hints = s.hints;
      panel = s.panel;
      ui->energyController.activeValue = 20;
      player = world->CreateObject("Player")->AddComponent<Player>();
    }
    world->Frame(kDt);
  }
  void TearDown() override {
    // Cleared before the base teardown, since it may still hold the address of boxStandIn, which
    // is no real SelectableObject.
    player->selectableObject = nullptr;
    PointingScene::TearDown();
  }

  struct Parts {
    Shelf* shelf = nullptr;
    Ticket* ticket = nullptr;
  };
  // A shelf of three places at `pos`, its ticket on its front edge. The ticket is not told its
  // shelf: it finds it among its parents, as in the rack templates.
  Parts MakeShelf(const std::string& name, const eng::Vec3& pos) {
    Parts p;
    {
      eng::World::ConstructionScope scope(*world);
      eng::GameObject* s = Box(name, pos, {2.f, 0.4f, 1.f});
      p.shelf = s->AddComponent<Shelf>();
      for (int i = 0; i < 3; ++i) {
        eng::GameObject* point = world->CreateObject(name + "Point" + std::to_string(i), s);
        // The places lie at x = -0.6, 0 and 0.6 from the shelf's centre.
        point->SetLocalPosition({-0.6f + 0.6f * i, 0.2f, 0.f});
        p.shelf->points.push_back(point);
        // One empty slot per point keeps the two lists the same length, so an index means the same
        // place in both.
        p.shelf->productBehaviours.push_back(nullptr);
      }
      // For a shelf at z = -4 the ticket sits at z = -3.45, nearer the camera, so a ray along -Z
      // meets it before the shelf.
      eng::GameObject* t =
          Box(name + "Ticket", pos + eng::Vec3(0.f, 0.f, 0.55f), {0.3f, 0.15f, 0.05f}, s);
      t->AddComponent<TryOutLine>();
      p.ticket = t->AddComponent<Ticket>();
      p.ticket->priceTxt = world->CreateObject("PriceText", t)->AddComponent<eng::TextMesh>();
      p.ticket->description = kHint;
    }
    // After this frame the ticket has found its shelf and hidden itself; tests check both straight
    // after MakeShelf.
    world->Frame(kDt);
    return p;
  }
  // A product template outside the world, as the catalogue keeps them.
  eng::GameObject* Template(float market, const std::string& name = "Sock_Blue") {
    auto g = std::make_unique<eng::GameObject>(name);
    auto* pb = g->AddComponent<Sock>();
    // Every template gets id 3, whatever its name, so Sock_Blue and Sock_Red differ here by name
    // and market price but not by id.
    pb->product.id = 3;
    pb->product.name = name;
    pb->product.costPrice = 12.5f;
    pb->product.marketPrice = market;
    pb->product.maxMarketPrice = 20;
    templates.push_back(std::move(g));
    return templates.back().get();
  }
  // Stocks the shelf from the template and runs one frame, after which tests read the ticket.
  // MakeShelf gives a shelf three places, so count should stay within three.
  void Fill(Shelf* shelf, eng::GameObject* tmpl, int count) {
    shelf->OnLoad(tmpl->GetComponent<ProductBehaviour>(), count);
    world->Frame(kDt);
  }
  // Two shelves, two and one of the same product, at 15.00.
  struct TwoShelves {
    Parts a, b;
    eng::GameObject* product;
  };
  TwoShelves TwoShelvesOfOneProduct() {
    TwoShelves t{MakeShelf("ShelfA", {0.f, 0.f, -4.f}), MakeShelf("ShelfB", {3.f, 0.f, -4.f}),
                 Template(15)};
    // Both shelves are filled from one template, so a price saved at one ticket concerns the other
    // too.
    Fill(t.a.shelf, t.product, 2);
    Fill(t.b.shelf, t.product, 1);
    return t;
  }
  static bool Visible(const Ticket* t) { return t->gameObject()->activeInHierarchy(); }
  static std::string Shown(const Ticket* t) { return t->priceTxt->text; }
  // What the player's tap along -Z at the ticket's height would hit first.
  eng::GameObject* HitAhead(const Ticket* t) {
    const eng::Vec3 at = t->gameObject()->position();
    // Starts at z = 0 and reaches z = -20, well past shelves at z = -4. The result is null when
    // nothing is hit.
    auto hit = physics->Raycast({at.x, at.y, 0.f}, {0.f, 0.f, -1.f}, 20.f);
    return hit ? hit->gameObject : nullptr;
  }
  // What the player does when picking up and dropping a box.
  void PickUpBox() {
    // The event fires before the hands are marked full, so its listeners still see the state from
    // before the pick-up.
    GameActions::Instance()->takeSelectObjectHandler.Invoke();
    HoldABox();
  }
  void DropBox() {
    // Listeners run while the box still counts as held; the hands are freed only afterwards.
    GameActions::Instance()->dropSelectObjectHandler.Invoke();
    player->selectableObject = nullptr;
    gm->info.isHandFull = false;
  }
  // Sets the held state without firing the pick-up event, for tests where a ticket must notice the
  // box by itself.
  void HoldABox() {
    // Only whether a box is held matters here; the box belongs to another subsystem.
    player->selectableObject = reinterpret_cast<SelectableObject*>(&boxStandIn);
    gm->info.isHandFull = true;
  }

  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  DataController* dc = nullptr;
  Player* player = nullptr;
  SelectableUI* hints = nullptr;
  EnterPrices* panel = nullptr;
  // Owns the templates until the fixture is destroyed, which comes after TearDown, so the raw
  // pointers from Template stay good for the whole test.
  std::vector<std::unique_ptr<eng::GameObject>> templates;
  // Only its address is used, as a non-null pointer; reading a SelectableObject through it would
  // be undefined behaviour.
  int boxStandIn = 0;
};

TEST_F(TicketTest, FindsItsShelfAmongItsParentsAndStartsHidden) {
  Parts a = MakeShelf("ShelfA", {0.f, 0.f, -4.f});
  EXPECT_EQ(a.ticket->shelf, a.shelf);
  EXPECT_EQ(a.shelf->ticket, a.ticket);
  EXPECT_FALSE(Visible(a.ticket));
}

TEST_F(TicketTest, ShowsThePriceOnlyWhileItsShelfHoldsAProduct) {
  Parts a = MakeShelf("ShelfA", {0.f, 0.f, -4.f});
  Fill(a.shelf, Template(15), 2);
  EXPECT_TRUE(Visible(a.ticket));
  EXPECT_EQ(Shown(a.ticket), "15.00");

  // Emptied by customers: hidden; refilled with another product: its shelf wakes it again.
  a.shelf->Give();
  EXPECT_TRUE(Visible(a.ticket));
  a.shelf->Give();
  EXPECT_FALSE(Visible(a.ticket));
  Fill(a.shelf, Template(9.5f, "Sock_Red"), 1);
  EXPECT_TRUE(Visible(a.ticket));
  EXPECT_EQ(Shown(a.ticket), "9.50");
}

TEST_F(TicketTest, AProductThatSellsForNothingGetsNoTicket) {
  Parts b = MakeShelf("ShelfB", {3.f, 0.f, -4.f});
  Fill(b.shelf, Template(0, "Free_Sample"), 1);
  // Stock alone does not bring a ticket up: at a price of zero it stays hidden, though its text
  // reads 0.00.
  EXPECT_FALSE(Visible(b.ticket));
  EXPECT_EQ(Shown(b.ticket), "0.00");
}

TEST_F(TicketTest, ACarriedBoxLetsTapsThroughToTheShelf) {
  Parts a = MakeShelf("ShelfA", {0.f, 0.f, -4.f});
  Fill(a.shelf, Template(15), 1);
  world->Step(0.1);
  EXPECT_EQ(HitAhead(a.ticket), a.ticket->gameObject());

  PickUpBox();
  world->Step(0.1);
  EXPECT_EQ(HitAhead(a.ticket), a.shelf->gameObject());
  DropBox();
  world->Step(0.1);
  EXPECT_EQ(HitAhead(a.ticket), a.ticket->gameObject());
}

TEST_F(TicketTest, ATicketThatAppearsWhileABoxIsHeldStartsWithItsColliderOff) {
  Parts a = MakeShelf("ShelfA", {0.f, 0.f, -4.f});
  Fill(a.shelf, Template(15), 1);
  a.shelf->Give();
  ASSERT_FALSE(Visible(a.ticket));
  // The ticket is hidden now and no event is fired, so it has to look at the hands when it
  // appears.
  HoldABox();
  Fill(a.shelf, Template(15), 1);
  ASSERT_TRUE(Visible(a.ticket));
  world->Step(0.1);
  EXPECT_EQ(HitAhead(a.ticket), a.shelf->gameObject());
}

TEST_F(TicketTest, TapWithinReachOpensThePanelForTheTopProduct) {
  Parts a = MakeShelf("ShelfA", {0.f, 0.f, -4.f});
  Fill(a.shelf, Template(15), 2);
  // The reach ends somewhere between the two distances tried: 5.5 does nothing, 3.5 opens the
  // panel.
  a.ticket->OnClick(5.5f);
  EXPECT_FALSE(panel->isOpen());
  EXPECT_EQ(gm->info.doing, "none");

  a.ticket->OnClick(3.5f);
  EXPECT_EQ(gm->info.doing, "ClickTicket");
  ASSERT_TRUE(panel->isOpen());
  ASSERT_TRUE(panel->product.has_value());
  EXPECT_EQ(panel->product->name, "Sock_Blue");
  EXPECT_EQ(panel->priceTxt->text, "15.00");
  EXPECT_TRUE(ui->blockingUI());
}

TEST_F(TicketTest, LookingShowsTheHintUntilHalfASecondAfterTheLastLook) {
  Parts a = MakeShelf("ShelfA", {0.f, 0.f, -4.f});
  Fill(a.shelf, Template(15), 1);
  auto* outline = a.ticket->gameObject()->GetComponent<eng::Outline>();
  ASSERT_NE(outline, nullptr);

  a.ticket->OnCross(5.5f);  // beyond reach
  EXPECT_FALSE(hints->description.isOpen());

  a.ticket->OnCross(3.5f);
  EXPECT_TRUE(outline->enabled());
  EXPECT_EQ(hints->description.text(), kHint);
  world->Step(0.3);
  a.ticket->OnCross(3.5f);  // still looked at: the grace time starts again
  world->Step(0.4);
  // By now 0.7 s have passed since the first look but only 0.4 s since the second, so the hint is
  // still up. The next step makes it 0.6 s, past the half second.
  EXPECT_TRUE(hints->description.isOpen());
  world->Step(0.2);
  EXPECT_FALSE(hints->description.isOpen());
  EXPECT_FALSE(outline->enabled());
}

TEST_F(TicketTest, WithABoxInHandOrBehindThePanelTheTicketSaysNothing) {
  Parts a = MakeShelf("ShelfA", {0.f, 0.f, -4.f});
  Fill(a.shelf, Template(15), 1);
  auto* outline = a.ticket->gameObject()->GetComponent<eng::Outline>();
  ASSERT_NE(outline, nullptr);

  HoldABox();
  a.ticket->OnCross(3.5f);
  EXPECT_FALSE(hints->description.isOpen());
  // Only the pointer is cleared; info.isHandFull stays true, and the tap below still opens the
  // panel.
  player->selectableObject = nullptr;

  a.ticket->OnClick(3.5f);
  ASSERT_TRUE(panel->isOpen());
  a.ticket->OnCross(3.5f);
  EXPECT_FALSE(hints->description.isOpen());
  EXPECT_FALSE(outline->enabled());
}

TEST_F(TicketTest, AHintGoesWithTheTicketWhenTheShelfEmpties) {
  Parts a = MakeShelf("ShelfA", {0.f, 0.f, -4.f});
  Fill(a.shelf, Template(15), 1);
  a.ticket->OnCross(3.5f);
  ASSERT_TRUE(hints->description.isOpen());
  // This takes the only product. No time passes before the checks, so the hint must close at once
  // and not wait out its half second.
  a.shelf->Give();
  EXPECT_FALSE(Visible(a.ticket));
  EXPECT_FALSE(hints->description.isOpen());
}

TEST_F(TicketTest, ASavedPriceReachesEveryTicketOfTheProduct) {
  auto [a, b, sock] = TwoShelvesOfOneProduct();
  ASSERT_EQ(Shown(b.ticket), "15.00");

  a.ticket->OnClick(3.5f);
  panel->slider->SetValue(17.5f);
  panel->okButton->Press();
  // No frame runs after the press, so both tickets must have changed during the save itself.
  EXPECT_EQ(Shown(a.ticket), "17.50");
  EXPECT_EQ(Shown(b.ticket), "17.50");
}

TEST_F(TicketTest, AHiddenTicketShowsTheCurrentPriceOnceWoken) {
  auto [a, b, sock] = TwoShelvesOfOneProduct();

  b.shelf->Give();  // hidden tickets listen to nothing
  a.ticket->OnClick(3.5f);
  panel->slider->SetValue(16);
  panel->Save();
  EXPECT_EQ(Shown(a.ticket), "16.00");
  // The template was made at 15, so 16.00 shows that a waking ticket takes the current price and
  // not the text it had when it was hidden.
  Fill(b.shelf, sock, 1);
  EXPECT_EQ(Shown(b.ticket), "16.00");
}

}  // namespace
