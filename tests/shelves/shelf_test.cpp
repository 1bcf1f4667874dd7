#include <gtest/gtest.h>

#include "ShelfFixture.h"
#include "engine/scene/Outline.h"
#include "game/pointing/TryOutLine.h"

namespace {

using namespace game;
using shelves_test::ProductRecord;

constexpr const char* kSock = "Products/Socks/Sock_Blue";
constexpr const char* kRedSock = "Products/Socks/Sock_Red";
constexpr const char* kShoe = "Products/Shoes/Shoe_Sneaker";

class ShelfTest : public shelves_test::ShelfFixture {
 protected:
  // One sock-and-hat rack in front of the player, with what its first shelf holds.
  Shelf* Stand(std::vector<MyProduct> first = {}) {
    WriteRacks({{2, {0.f, 0.f, -3.f}, {std::move(first)}}});
    Build();
    world->Step(0.1);
    return ShelfOf(0, 0);
  }
  // "+" positive, "-" negative, "" closed: the shelf's own outlines must all agree.
  static std::string Outline(const Shelf& s) { return Outline(s.outlines); }
  // The same for the rack as a piece of furniture.
  static std::string Outline(const Rack& r) { return Outline(r.outlines); }
  static std::string Outline(const std::vector<eng::Link<TryOutLine>>& outlines) {
    std::string seen = "?";
    for (const TryOutLine* t : outlines) {
      const std::string mine = !t->outline || !t->outline->enabled()            ? ""
                               : t->outline->color == OutlineSO{}.positiveColor ? "+"
                                                                                : "-";
      if (seen != "?" && seen != mine) return "mixed";
      seen = mine;
    }
    return seen;
  }
};

TEST_F(ShelfTest, PlacingFromABoxFillsTheLowestPlaceAndSaves) {
  Shelf* shelf = Stand();
  ASSERT_EQ(shelf->points.size(), 4u);
  EXPECT_FALSE(shelf->ticket->gameObject()->activeInHierarchy());
  Box* box = HoldBox(kSock, 3, {FurnitureName::sock});
  ProductBehaviour* first = box->peek();
  eng::GameObject* firstObj = first->gameObject();
  const eng::Vec3 from = firstObj->position();

  ASSERT_TRUE(shelf->Add(box));
  EXPECT_EQ(box->getTotalProduct(), 2);
  ProductBehaviour* placed = shelf->productBehaviours[0];
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(placed, first);  // a copy takes the place; the box's object is gone
  EXPECT_EQ(world->Find("Slot0")->childCount(), 0u);
  // It starts where the box's object was (already rising towards its flight).
  const eng::Vec3 start = placed->gameObject()->position();
  EXPECT_NEAR(start.x, from.x, 1e-5f);
  EXPECT_NEAR(start.z, from.z, 1e-5f);
  EXPECT_GE(start.y, from.y);
  EXPECT_EQ(Saved(0, 0).size(), 1u);
  EXPECT_NE(RackFile().find("Sock_Blue"), std::string::npos);
  EXPECT_TRUE(shelf->ticket->gameObject()->activeInHierarchy());
  EXPECT_EQ(shelf->ticket->priceTxt->text, "5.00");

  world->Step(2.0);  // the flight
  EXPECT_EQ(placed->gameObject()->parent(), shelf->points[0]);
  EXPECT_EQ(placed->gameObject()->localPosition(), eng::Vec3(0.f));
  ASSERT_TRUE(shelf->Add(box));
  EXPECT_NE(shelf->productBehaviours[1], nullptr);
  EXPECT_EQ(shelf->productBehaviours[2], nullptr);
  EXPECT_EQ(Saved(0, 0).size(), 2u);
}

TEST_F(ShelfTest, GiveTakesTheTopPlaceAndAddRefillsIt) {
  const MyProduct sock = ProductRecord(1, "Sock_Blue");
  Shelf* shelf = Stand({sock, sock, sock});
  ProductBehaviour* top = shelf->productBehaviours[2];
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(shelf->getFromList(), top);
  EXPECT_EQ(shelf->Give(), top);
  EXPECT_EQ(shelf->productBehaviours[2], nullptr);
  EXPECT_NE(shelf->productBehaviours[1], nullptr);

  Box* box = HoldBox(kSock, 1, {FurnitureName::sock});
  ASSERT_TRUE(shelf->Add(box));
  EXPECT_NE(shelf->productBehaviours[2], nullptr);
  EXPECT_EQ(shelf->productBehaviours[3], nullptr);
  EXPECT_FALSE(shelf->Add(box));  // empty box
}

TEST_F(ShelfTest, OneProductPerShelfUntilItIsEmptied) {
  Shelf* shelf = Stand({ProductRecord(1, "Sock_Blue")});
  Box* red = HoldBox(kRedSock, 2, {FurnitureName::sock});
  EXPECT_FALSE(shelf->Add(red));
  EXPECT_EQ(red->getTotalProduct(), 2);
  EXPECT_EQ(Count(*shelf), 1);

  ASSERT_NE(RackAt(0)->GetProduct(50), nullptr);  // a customer takes the last one
  ASSERT_TRUE(shelf->isEmpty());
  EXPECT_FALSE(shelf->ticket->gameObject()->activeInHierarchy());
  ASSERT_TRUE(shelf->Add(red));
  EXPECT_EQ(shelf->getFromList()->product.name, "Sock_Red");
  EXPECT_EQ(shelf->ticket->priceTxt->text, "7.00");
  ASSERT_EQ(Saved(0, 0).size(), 1u);
  EXPECT_EQ(Saved(0, 0).front().name, "Sock_Red");
}

TEST_F(ShelfTest, FullShelfRefusesAndNothingMoves) {
  const MyProduct sock = ProductRecord(1, "Sock_Blue");
  Shelf* shelf = Stand({sock, sock, sock, sock});
  Box* box = HoldBox(kSock, 2, {FurnitureName::sock});
  shelf->OnCross(1.f);
  EXPECT_EQ(Hint(), "Place the product");  // the hint does not count the places
  const std::string file = RackFile();
  EXPECT_FALSE(shelf->Add(box));
  EXPECT_EQ(box->getTotalProduct(), 2);
  EXPECT_EQ(Saved(0, 0).size(), 4u);
  EXPECT_EQ(RackFile(), file);
}

TEST_F(ShelfTest, LookHintsFollowWhatIsHeld) {
  struct Case {
    const char* name;
    std::vector<MyProduct> onShelf;
    const char* product;  // in the box; null: no box
    int count;
    std::vector<FurnitureName> kinds;
    bool open;
    bool lid;
    std::string hint;
    std::string outline;
    bool canPlace;
    std::string rackOutline = "";  // the whole rack: lit only when a hold would pick it up
  };
  const MyProduct sock = ProductRecord(1, "Sock_Blue");
  const std::vector<Case> cases{
      {"closed box of the right kind",
       {},
       kSock,
       2,
       {FurnitureName::sock},
       false,
       true,
       "Open the box",
       "+",
       false},
      {"box without a lid",
       {},
       kSock,
       2,
       {FurnitureName::sock},
       false,
       false,
       "Place the product",
       "+",
       true},
      {"empty shelf",
       {},
       kSock,
       2,
       {FurnitureName::hat, FurnitureName::sock},
       true,
       true,
       "Place the product",
       "+",
       true},
      {"same product",
       {sock},
       kSock,
       2,
       {FurnitureName::sock},
       true,
       true,
       "Place the product",
       "+",
       true},
      {"other product",
       {sock},
       kRedSock,
       2,
       {FurnitureName::sock},
       true,
       true,
       "Products on one shelf must be the same",
       "-",
       false},
      {"empty box", {sock}, kSock, 0, {FurnitureName::sock}, true, true, "Empty box", "+", false},
      {"wrong kind",
       {},
       kShoe,
       2,
       {FurnitureName::shoe},
       true,
       true,
       "Wrong furniture",
       "-",
       false},
      {"box with no kinds", {}, kSock, 2, {}, true, true, "Wrong furniture", "-", false},
      {"hands empty",
       {sock},
       nullptr,
       0,
       {},
       true,
       true,
       "Hold to move the furniture",
       "",
       false,
       "+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Shelf* shelf = Stand(c.onShelf);
    SelectableObject* held = nullptr;
    if (c.product) {
      HoldBox(c.product, c.count, c.kinds, c.open);
      held = player->selectableObject;
      held->canOpenClose = c.lid;
    }
    shelf->OnCross(2.f);
    EXPECT_EQ(Hint(), c.hint);
    EXPECT_EQ(Outline(*shelf), c.outline);
    EXPECT_EQ(Outline(*shelf->rack), c.rackOutline);
    EXPECT_EQ(gm->info.doing == kDoingCanPlace, c.canPlace);
    if (held) {
      EXPECT_EQ(held->shelf, shelf);
    }
  }
}

TEST_F(ShelfTest, NoReactionBeyondReachOrBehindThePricePanel) {
  Shelf* shelf = Stand();
  shelf->OnCross(shelf->rayDistance + 0.5f);
  EXPECT_EQ(Hint(), "");
  ui->SetBlocking(true);
  shelf->OnCross(1.f);
  EXPECT_EQ(Hint(), "");
  EXPECT_EQ(Outline(*shelf), "");
  EXPECT_EQ(Outline(*shelf->rack), "");
  // Holding a box, the panel does not matter: the box's hints still show.
  HoldBox(kSock, 1, {FurnitureName::sock});
  shelf->OnCross(1.f);
  EXPECT_EQ(Hint(), "Place the product");
}

TEST_F(ShelfTest, OutlineAndHintGoShortlyAfterLookingAway) {
  Shelf* shelf = Stand();
  HoldBox(kShoe, 1, {FurnitureName::shoe});
  SelectableObject* held = player->selectableObject;
  // Looked at for a while: each frame's look keeps it lit.
  for (int f = 0; f < 30; ++f) {
    shelf->OnCross(1.f);
    world->Frame(1.f / 60);
  }
  EXPECT_EQ(Hint(), "Wrong furniture");
  EXPECT_EQ(Outline(*shelf), "-");
  world->Step(0.05);
  EXPECT_EQ(Hint(), "Wrong furniture");
  world->Step(0.1);
  EXPECT_EQ(Hint(), "");
  EXPECT_EQ(Outline(*shelf), "");
  EXPECT_EQ(held->shelf, nullptr);
}

// Looked at with empty hands, the whole rack lights up; the look moving from one of its shelves
// to the next must not let it go dark for a frame, and it goes once the look leaves the rack.
TEST_F(ShelfTest, TheRackStaysLitWhileTheLookMovesAlongItsShelves) {
  Shelf* low = Stand();
  Rack* rack = low->rack;
  Shelf* high = rack->shelves.at(1);
  ASSERT_FALSE(rack->outlines.empty());
  for (const TryOutLine* t : rack->outlines)
    EXPECT_EQ(t->gameObject()->GetComponentInParent<Shelf>(), nullptr) << "a shelf's own outline";
  for (int f = 0; f < 60; ++f) {
    (f < 20 ? low : high)->OnCross(1.f);
    world->Frame(1.f / 60);
    ASSERT_EQ(Outline(*rack), "+") << "frame " << f;
  }
  EXPECT_EQ(Outline(*low), "") << "a shelf's own outline is for a box in hand";
  world->Step(0.15);
  EXPECT_EQ(Outline(*rack), "");
  EXPECT_EQ(Hint(), "");
}

TEST_F(ShelfTest, ShelfOutlinesLeaveTicketAndProductsOut) {
  Shelf* shelf = Stand({ProductRecord(1, "Sock_Blue")});
  ASSERT_FALSE(shelf->outlines.empty());
  for (const TryOutLine* t : shelf->outlines) {
    EXPECT_EQ(t->gameObject()->GetComponentInParent<Ticket>(), nullptr);
    EXPECT_EQ(t->gameObject()->GetComponentInParent<ProductBehaviour>(), nullptr);
    EXPECT_EQ(t->gameObject()->GetComponentInParent<Shelf>(), shelf);
  }
  ASSERT_NE(shelf->ticket, nullptr);
  EXPECT_EQ(shelf->ticket->shelf, shelf);
}

}  // namespace

namespace {

// Every rack has a "Shelf0": a held box must follow the shelf itself, not its name, when the
// player turns from one rack to the next.
TEST_F(ShelfTest, AHeldBoxFollowsTheShelfItselfAcrossRacks) {
  WriteRacks({{2, {0.f, 0.f, -3.f}, {}}, {2, {2.f, 0.f, -3.f}, {}}});
  Build();
  world->Step(0.1);
  Shelf* first = ShelfOf(0, 0);
  Shelf* second = ShelfOf(1, 0);
  ASSERT_EQ(first->gameObject()->name(), second->gameObject()->name());
  HoldBox(kSock, 1, {FurnitureName::sock});
  SelectableObject* held = player->selectableObject;
  held->OnShelf(first);
  held->OnShelf(second);
  EXPECT_EQ(held->shelf, second);
  held->RemoveShelf(first);  // the first shelf's look ends a moment later
  EXPECT_EQ(held->shelf, second);
  held->RemoveShelf(second);
  EXPECT_EQ(held->shelf, nullptr);
}

}  // namespace
