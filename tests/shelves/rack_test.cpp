/*
 * Follows racks from the save file into the scene and back. Apart from the first test, which
 * checks the record type alone, a test writes the rack file, calls Build to create the scene from
 * it, and then compares the standing racks in insideShopRack with their records in standDatas and
 * with the file. The file has to be written before Build, and tests that look at restored products
 * step the world first. Restart followed by another Build shows what survives on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ShelfFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/pointing/FrontObjectDetector.h"

namespace {

using namespace game;
using shelves_test::ProductRecord;

// Every call returns the same static object with its product replaced, so the result holds only
// until the next call. This works with StandData::Add because the record keeps the product itself
// and not the pointer.
ProductBehaviour* Holding(const MyProduct& p) {
  static ProductBehaviour holder;
  holder.product = p;
  return &holder;
}

TEST(StandDataTest, AddKeepsOneProductIdPerShelf) {
  StandData d;
  d.shelfsData.resize(2);
  EXPECT_TRUE(d.Add(0, Holding(ProductRecord(1, "Sock_Blue"))));
  // Only the id decides: another name with the same id joins, another id does not.
  EXPECT_TRUE(d.Add(0, Holding(ProductRecord(1, "Sock_Blue_Old"))));
  EXPECT_FALSE(d.Add(0, Holding(ProductRecord(2, "Sock_Red"))));
  EXPECT_TRUE(d.Add(1, Holding(ProductRecord(2, "Sock_Red"))));
  ASSERT_EQ(d.GetProducts(0).size(), 2u);
  EXPECT_EQ(d.GetProducts(1).size(), 1u);

  ASSERT_TRUE(d.Remove(0).has_value());
  // The entry added first leaves first. The two share an id, and only their different names show
  // which one is left.
  EXPECT_EQ(d.GetProducts(0).front().name, "Sock_Blue_Old");
  d.Remove(0);
  EXPECT_FALSE(d.Remove(0).has_value());
  // Shelf numbers outside the two existing ones are refused without an error: Remove returns
  // nothing for 7 and Add returns false for -1.
  EXPECT_FALSE(d.Remove(7).has_value());
  EXPECT_FALSE(d.Add(-1, Holding(ProductRecord(1, "Sock_Blue"))));
}

using RackTest = shelves_test::ShelfFixture;

TEST_F(RackTest, LoadRebuildsRacksInFileOrderAtTheirPlaces) {
  WriteRacks(
      {{2, {1.f, 0.f, -3.f}}, {1, {-2.f, 0.f, -5.f}}, {2, {4.f, 0.f, -3.f}}, {9, {0.f, 0.f, 0.f}}});
  Build();
  ASSERT_EQ(dc->insideShopRack.size(), 3u);  // stand id 9 has no template
  EXPECT_EQ(RackAt(0)->standData.standId, 2);
  EXPECT_EQ(RackAt(1)->standData.standId, 1);
  EXPECT_EQ(RackAt(2)->gameObject()->position(), eng::Vec3(4.f, 0.f, -3.f));
  EXPECT_EQ(RackAt(1)->gameObject()->name(), "ShoeWall1");
  // The record with the unknown stand id stays in the list, giving 4 records for 3 racks. It comes
  // last here, so rack and record positions still agree.
  EXPECT_EQ(dc->standDatas.size(), 4u);
  for (Rack* r : dc->insideShopRack) {
    EXPECT_TRUE(r->isEmpty());
    EXPECT_EQ(r->shelves.size(), r->standData.shelfsData.size());
  }
}

// The first shelf has 4 points for 6 saved products, so 4 are created; the retired product on the
// third shelf creates none. Both shelves keep their full records.
TEST_F(RackTest, RestoreFillsAtMostEveryPlaceAndSkipsUnknownProducts) {
  const MyProduct sock = ProductRecord(1, "Sock_Blue");
  const MyProduct gone = ProductRecord(44, "Hat_Retired");
  WriteRacks({{2, {0.f, 0.f, -3.f}, {std::vector<MyProduct>(6, sock), {sock, sock}, {gone}}}});
  Build();
  world->Step(0.1);
  Shelf* first = ShelfOf(0, 0);
  ASSERT_EQ(first->productBehaviours.size(), 4u);
  EXPECT_EQ(Count(*first), 4);
  EXPECT_EQ(Count(*ShelfOf(0, 1)), 2);
  EXPECT_TRUE(ShelfOf(0, 2)->isEmpty());
  // The record keeps what the file said, so nothing is lost by a catalogue change.
  EXPECT_EQ(Saved(0, 0).size(), 6u);
  EXPECT_EQ(Saved(0, 2).size(), 1u);
  // Every restored product sits on its own point, and the ticket shows its price.
  for (std::size_t i = 0; i < 4; ++i) {
    eng::GameObject* g = first->productBehaviours[i]->gameObject();
    EXPECT_EQ(g->parent(), first->points[i]);
    EXPECT_EQ(g->localPosition(), eng::Vec3(0.f));
  }
  ASSERT_NE(first->ticket, nullptr);
  EXPECT_TRUE(first->ticket->gameObject()->activeInHierarchy());
  EXPECT_EQ(first->ticket->priceTxt->text, "5.00");
  EXPECT_FALSE(ShelfOf(0, 2)->ticket->gameObject()->activeInHierarchy());
}

TEST_F(RackTest, GetProductOnEmptyShelvesChangesNothing) {
  WriteRacks({{1, {0.f, 0.f, -3.f}}});
  Build();
  world->Step(0.1);
  const std::string before = RackFile();
  // The time is compared as well as the text, because writing the same lines again would leave the
  // text equal.
  const auto writes = std::filesystem::last_write_time(SaveFolder() + "dataController.json");
  EXPECT_EQ(RackAt(0)->GetProduct(5), nullptr);
  EXPECT_EQ(RackAt(0)->giveProduct, nullptr);
  EXPECT_EQ(RackFile(), before);
  EXPECT_EQ(std::filesystem::last_write_time(SaveFolder() + "dataController.json"), writes);
}

TEST_F(RackTest, LastProductTakenLeavesTheShelfEmptyAfterRestart) {
  WriteRacks({{2, {0.f, 0.f, -3.f}, {{}, {}, {ProductRecord(2, "Sock_Red", 7.f)}}}});
  Build();
  world->Step(0.1);
  ProductBehaviour* got = nullptr;
  // Random shelf picks: enough tries find the one product.
  for (int i = 0; i < 20 && !got; ++i) got = RackAt(0)->GetProduct(5);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->product.name, "Sock_Red");
  EXPECT_TRUE(RackAt(0)->isEmpty());
  // The product has to leave the record and the file along with the shelf, or the next start would
  // bring it back.
  EXPECT_TRUE(Saved(0, 2).empty());
  EXPECT_EQ(RackFile().find("Sock_Red"), std::string::npos);
  EXPECT_EQ(RackAt(0)->GetProduct(5), nullptr);

  Restart();
  Build();
  world->Step(0.1);
  ASSERT_EQ(dc->insideShopRack.size(), 1u);
  EXPECT_TRUE(RackAt(0)->isEmpty());
}

TEST_F(RackTest, GetProductDrawsFromEveryShelfAndKeepsTheRecordInStep) {
  std::vector<MyProduct> row(4, ProductRecord(1, "Sock_Blue"));
  WriteRacks({{2, {0.f, 0.f, -3.f}, {row, row, row, row}}});
  Build();
  world->Step(0.1);
  int given = 0;
  // The comparison counts as 1 for each product handed out, so all ten draws have to succeed.
  for (int i = 0; i < 10; ++i) given += RackAt(0)->GetProduct(5) != nullptr;
  EXPECT_EQ(given, 10);
  int touched = 0, left = 0;
  for (std::size_t s = 0; s < 4; ++s) {
    const int n = Count(*ShelfOf(0, s));
    touched += n < 4;
    left += n;
    // Sixteen products less ten leaves six, but equal totals could hide a removal from the wrong
    // shelf's record, so every shelf is compared with its own.
    EXPECT_EQ(static_cast<int>(Saved(0, s).size()), n) << "shelf " << s;
  }
  EXPECT_EQ(left, 6);
  EXPECT_GE(touched, 3);  // ten draws over four shelves do not stick to one or two
}

TEST_F(RackTest, IdleRacksWriteNothingAndAMovedRackWritesItsPlace) {
  std::vector<Placed> placed;
  placed.reserve(6);
  // The stand ids run 1, 2, 3, 1, 2, 3 and the racks stand 2 apart, so rack 4, moved below, starts
  // at x = 8.
  for (int i = 0; i < 6; ++i) placed.push_back({1 + i % 3, {static_cast<float>(2 * i), 0.f, -4.f}});
  WriteRacks(placed);
  Build();
  world->Step(0.5);
  const std::string path = SaveFolder() + "dataController.json";
  const std::string before = RackFile();
  const int writes = dc->saveSystem->writeCount();
  world->Step(3.0);
  EXPECT_EQ(dc->saveSystem->writeCount(), writes);
  EXPECT_EQ(RackFile(), before);

  // Moved a little each frame, as when carried: the file follows.
  eng::GameObject* moving = RackAt(4)->gameObject();
  // 24 frames of 0.01 bring the rack from 8 to 8.24, and at 60 frames a second they take 0.4 s.
  for (int f = 0; f < 24; ++f) {
    moving->SetPosition(moving->position() + eng::Vec3(0.01f, 0.f, 0.f));
    world->Frame(1.f / 60);
  }
  moving->SetRotation(glm::angleAxis(glm::radians(90.f), eng::Vec3(0, 1, 0)));
  world->Frame(1.f / 60);
  world->Frame(1.f / 60);  // at rest: the last place is written at once
  // 0.4 s of moving: the file follows a few times a second, not every frame.
  const int moved = dc->saveSystem->writeCount() - writes;
  EXPECT_GE(moved, 2);
  EXPECT_LE(moved, 5);
  EXPECT_NEAR(dc->standDatas[4].position.x, 8.24f, 1e-4f);
  // A quarter turn about y has the quaternion part sin 45°, the root of 0.5. The sign is dropped
  // because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::abs(dc->standDatas[4].rotation.y), std::sqrt(0.5f), 1e-5f);
  // The neighbour's record keeps x = 6: only the moved rack's own line follows the movement.
  EXPECT_EQ(dc->standDatas[3].position, eng::Vec3(6.f, 0.f, -4.f));
  world->Step(1.0);
  // A further second at rest must not add a single write.
  EXPECT_EQ(dc->saveSystem->writeCount(), writes + moved);

  Restart();
  Build();
  world->Step(0.1);
  EXPECT_NEAR(RackAt(4)->gameObject()->position().x, 8.24f, 1e-4f);
}

TEST_F(RackTest, RackOutsideTheListNeverWrites) {
  WriteRacks({{1, {0.f, 0.f, -3.f}, {{ProductRecord(10, "Shoe_Sneaker", 30.f)}}}});
  Build();
  world->Step(0.1);
  const std::string before = RackFile();
  // A rack standing in the scene, not handed over yet: its keyId 0 is someone else's line.
  Rack* stray = world->Instantiate(*dc->racks[1])->GetComponent<Rack>();
  // Moving the stray rack and filling its shelf are the two changes that could overwrite record 0,
  // whose number it carries. The checks below cover both.
  stray->gameObject()->SetPosition({5.f, 0.f, 5.f});
  world->Step(0.2);
  Box* box = HoldBox("Products/Socks/Sock_Blue", 2, {FurnitureName::sock});
  EXPECT_TRUE(stray->shelves[0]->Add(box));
  world->Step(0.2);
  EXPECT_EQ(RackFile().find("Sock_Blue"), std::string::npos);
  EXPECT_NE(RackFile().find("Shoe_Sneaker"), std::string::npos);
  EXPECT_EQ(dc->standDatas[0].position, eng::Vec3(0.f, 0.f, -3.f));

  // Handed over, it has its own line and follows it from then on.
  stray->AddToData();
  // The second call must change nothing: the list stays at 2 records and the rack's keyId stays at
  // 1, its place in that list.
  stray->AddToData();
  ASSERT_EQ(dc->standDatas.size(), 2u);
  EXPECT_EQ(stray->standData.keyId, 1);
  stray->gameObject()->SetPosition({6.f, 0.f, 5.f});
  world->Step(0.1);
  EXPECT_EQ(dc->standDatas[1].position, eng::Vec3(6.f, 0.f, 5.f));
  // The sock was placed before the rack had a line, so handing it over has to bring along what
  // already stands on its shelves.
  EXPECT_NE(RackFile().find("Sock_Blue"), std::string::npos);
  // The first rack's line is as it was.
  EXPECT_EQ(RackFile().substr(0, RackFile().find('\n')), before.substr(0, before.find('\n')));
}

TEST_F(RackTest, ViewReachesShelvesAndTicketsThroughTheFrame) {
  WriteRacks(
      {{1, {0.f, 0.f, 0.f}, {{ProductRecord(10, "Shoe_Sneaker", 30.f)}}}, {3, {3.f, 0.f, 0.f}}});
  Build(/*withPhysics=*/true);
  world->Step(0.1);
  const std::uint32_t mask = FrontObjectDetector::DefaultLayerMask(*world);
  for (std::size_t r = 0; r < 2; ++r) {
    Rack* rack = RackAt(r);
    for (Shelf* s : rack->shelves) {
      // Straight at the middle of the room above the board, from in front of the rack.
      eng::Vec3 target = s->gameObject()->position() + eng::Vec3(0.12f, 0.1f, 0.f);
      const eng::Vec3 from = target + eng::Vec3(0.f, 0.f, -2.f);
      // The ray starts 2 in front of the target and reaches 5, far enough to pass through the
      // rack, so the nearest collider decides what the player is looking at.
      auto hit = physics->Raycast(from, {0.f, 0.f, 1.f}, 5.f, mask, false);
      ASSERT_TRUE(hit.has_value()) << s->gameObject()->name();
      // The collider hit may belong to a part of the shelf; what counts is that FindOnCross leads
      // from it to this very shelf and not to a neighbour or the rack.
      EXPECT_EQ(FindOnCross(hit->collider->gameObject()), static_cast<IOnCross*>(s))
          << rack->gameObject()->name() << "/" << s->gameObject()->name() << " hit "
          << hit->collider->gameObject()->name();
    }
  }
  Ticket* ticket = ShelfOf(0, 0)->ticket;
  ASSERT_TRUE(ticket->gameObject()->activeInHierarchy());
  const eng::Vec3 at = ticket->gameObject()->position();
  auto hit = physics->Raycast(at + eng::Vec3(0.f, 0.f, -2.f), {0.f, 0.f, 1.f}, 5.f, mask, false);
  ASSERT_TRUE(hit.has_value());
  // The ticket has to be hit itself. If the shelf's collider lay in front of it, the player could
  // not point at the price.
  EXPECT_EQ(hit->collider->gameObject(), ticket->gameObject());
}

}  // namespace
