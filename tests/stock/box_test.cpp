// Delivery boxes: finding and filling their product, handing out, and the box list they are
// kept in across restarts.
#include "stock/StockFixture.h"

namespace stock_test {
namespace {

using BoxTest = StockFixture;

int SlotOf(const Box* box, const ProductBehaviour* p) {
  for (std::size_t i = 0; i < box->points.size(); ++i)
    if (p->gameObject()->parent() == box->points[i].get()) return static_cast<int>(i);
  return -1;
}

TEST_F(BoxTest, CreateFindsTheProductUnderTheFirstPathThatHasItAndFillsEverySlot) {
  Open();
  Box* box = MakeBox("Mixed_Box", 12);
  ASSERT_TRUE(box->productKeep);
  EXPECT_EQ(box->productPath, "Products/Socks");  // the second of its paths
  ASSERT_EQ(box->getTotalProduct(), 6);
  for (int i = 0; i < 6; ++i) {
    const ProductBehaviour* p = box->productBehaviours[static_cast<std::size_t>(i)];
    EXPECT_EQ(p->product.id, 12);
    EXPECT_EQ(SlotOf(box, p), i);
    EXPECT_EQ(p->gameObject()->localPosition(), eng::Vec3(0.f));
  }
  EXPECT_EQ(box->peek(), box->productBehaviours[0].get());

  // An id none of its paths has: an empty box, which gets no record when it arrives.
  Box* empty = MakeBox("Sock_Box", 999);
  EXPECT_FALSE(empty->productKeep);
  EXPECT_FALSE(empty->canGive());
  empty->AddToData();
  EXPECT_FALSE(empty->boxesInfo);
  EXPECT_TRUE(order->boxDataController.boxesInfos.empty());
}

TEST_F(BoxTest, HandingOutTakesOneOrAPairAndSavesTheCountLeft) {
  struct Case {
    const char* box;
    int count;         // product objects in the box before the hand-out
    int left;          // after it
    int removedPairs;  // objects the hand-out removed from the world
  };
  for (const Case c :
       {Case{"Double_Box", 12, 10, 1}, Case{"Double_Box", 1, 0, 0}, Case{"Sock_Box", 6, 5, 0}}) {
    SCOPED_TRACE(c.box + std::string(" with ") + std::to_string(c.count));
    NewGame();
    Open();
    Box* box = MakeBox(c.box, 11);
    while (box->getTotalProduct() > c.count) box->productBehaviours.pop_back();
    box->AddToData();
    ASSERT_TRUE(box->boxesInfo);
    box->boxesInfo->countProduct = c.count;
    ProductBehaviour* first = box->productBehaviours[0];
    ProductBehaviour* second = c.count > 1 ? box->productBehaviours[1].get() : nullptr;

    EXPECT_EQ(box->give(), first);
    EXPECT_EQ(box->getTotalProduct(), c.left);
    EXPECT_EQ(box->boxesInfo->countProduct, c.left);
    if (c.removedPairs && second) {
      EXPECT_TRUE(second->gameObject()->pendingDestroy());
    }
    ASSERT_EQ(BoxList().size(), 1u);
    EXPECT_EQ(BoxList()[0].countProduct, c.left);
  }
  // An empty box hands out nothing and changes nothing.
  Box* box = MakeBox("Small_Box", 11);
  box->give();
  box->give();
  EXPECT_EQ(box->give(), nullptr);
}

TEST_F(BoxTest, ABoxComesBackAfterARestartWithItsObjectsInTheFirstSlots) {
  WriteRecords(JsonFileNames::boxList,
               std::vector<BoxesInfo>{{"Sock_Box", 11, 4, {1.f, 0.f, 2.f}, "Products/Socks"},
                                      {"Small_Box", 11, 9, {2.f, 0.f, 2.f}, "Products/Socks"},
                                      {"Sock_Box", 77, 3, {3.f, 0.f, 2.f}, "Products/Socks"},
                                      {"Gone_Box", 11, 3, {4.f, 0.f, 2.f}, "Products/Socks"}});
  Open();
  const auto& store = order->boxDataController;
  ASSERT_EQ(store.boxesInfos.size(), 4u);  // every record stays, boxes or not
  ASSERT_EQ(store.boxes.size(), 3u);       // no template for "Gone_Box"
  const Box* partly = store.boxes[0].get();
  EXPECT_EQ(partly->gameObject()->position(), eng::Vec3(1.f, 0.f, 2.f));
  ASSERT_EQ(partly->getTotalProduct(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(SlotOf(partly, partly->productBehaviours[static_cast<std::size_t>(i)]), i);
  EXPECT_EQ(store.boxes[1]->getTotalProduct(), 2);  // never beyond the last slot
  EXPECT_EQ(store.boxes[2]->getTotalProduct(), 0);  // its product left the catalogue
  EXPECT_FALSE(partly->deliveryInfo);

  // Written back as they were, the record without a box included.
  const auto before = Lines(JsonFileNames::boxList);
  world->Step(5.5);
  EXPECT_EQ(Lines(JsonFileNames::boxList), before);
}

TEST_F(BoxTest, ASecondLoadAddsNoRecordAndNoBoxTwice) {
  WriteRecords(JsonFileNames::boxList,
               std::vector<BoxesInfo>{{"Sock_Box", 11, 6, {1.f, 0.f, 2.f}, "Products/Socks"},
                                      {"Sock_Box", 11, 6, {1.f, 0.f, 2.f}, "Products/Socks"},
                                      {"Gone_Box", 11, 3, {4.f, 0.f, 2.f}, "Products/Socks"}});
  Open();
  auto& store = order->boxDataController;
  ASSERT_EQ(store.boxesInfos.size(), 3u);
  ASSERT_EQ(Boxes().size(), 2u);

  store.Load(*world);
  EXPECT_EQ(store.boxesInfos.size(), 3u);
  EXPECT_EQ(store.boxes.size(), 2u);
  EXPECT_EQ(Boxes().size(), 2u);

  // A line added to the file since (a box the scene set up) is taken, once.
  auto lines = Lines(JsonFileNames::boxList);
  std::vector<BoxesInfo> records = BoxList();
  records.push_back({"Small_Box", 12, 2, {5.f, 0.f, 2.f}, "Products/Socks"});
  WriteRecords(JsonFileNames::boxList, records);
  store.Load(*world);
  store.Load(*world);
  EXPECT_EQ(store.boxesInfos.size(), 4u);
  EXPECT_EQ(Boxes().size(), 3u);
}

TEST_F(BoxTest, TheStoreAddsABoxOnceAndRemovesOnlyWhatItHolds) {
  Open();
  auto& store = order->boxDataController;
  // The periodic save with an empty list writes nothing, even with boxes in the world.
  MakeBox("Sock_Box", 11);
  world->Step(11.0);
  EXPECT_TRUE(Lines(JsonFileNames::boxList).empty());
  EXPECT_EQ(store.saveSystem->writeCount(), 0);

  Box* box = MakeBox("Sock_Box", 11)->AddToData();
  store.AddNew(box);
  EXPECT_EQ(store.boxesInfos.size(), 1u);
  EXPECT_EQ(store.boxes.size(), 1u);
  EXPECT_EQ(BoxList().size(), 1u);

  // A record not in the list is not updated.
  auto stray = std::make_shared<BoxesInfo>("Sock_Box", 11, 6, eng::Vec3(9.f), "Products/Socks");
  store.UpdateInfo(stray, eng::Vec3(1.f), true);
  EXPECT_EQ(stray->countProduct, 6);
  store.UpdateInfo(box->boxesInfo, eng::Vec3(7.f, 0.f, 0.f), true);
  EXPECT_EQ(BoxList()[0].countProduct, 5);
  EXPECT_EQ(BoxList()[0].myPosition, eng::Vec3(7.f, 0.f, 0.f));

  // The box moved: the periodic save follows it.
  box->gameObject()->SetPosition({2.f, 0.f, -3.f});
  world->Step(5.0);
  EXPECT_EQ(BoxList()[0].myPosition, eng::Vec3(2.f, 0.f, -3.f));

  EXPECT_TRUE(store.Remove(box));
  EXPECT_FALSE(store.Remove(box));
  EXPECT_TRUE(BoxList().empty());
  box->RemoveData();  // a second removal only takes it out of the world
  EXPECT_EQ(gm->info.doing, kDoingDestroyBox);
  world->Step(0.1);
  EXPECT_EQ(Boxes().size(), 1u);  // the one never added
}

TEST_F(BoxTest, DropTimeNeverGoesBelowZeroAndKeepsTheRecordInStep) {
  Open();
  Box* box = MakeBox("Sock_Box", 11);
  box->deliveryInfo = std::make_shared<DeliveryInfo>(11, 10, "Boxes/Sock_Box");
  EXPECT_EQ(box->DropTime(4), 6);
  EXPECT_EQ(box->deliveryInfo->time, 6);
  EXPECT_EQ(box->DropTime(15), 0);
  EXPECT_EQ(box->deliveryInfo->time, 0);
  EXPECT_TRUE(box->isArrive());
}

TEST_F(BoxTest, AFurnitureBoxMakesItsPieceOnlyWhenOpenedAndLeavesTheWorld) {
  Open();
  // A product box does nothing when "opened into furniture".
  Box* product = MakeBox("Sock_Box", 11);
  product->CreateFurniture();
  EXPECT_EQ(product->getTotalProduct(), 6);

  Box* box = world->Instantiate(*Template("Small_Box"))->GetComponent<Box>();
  box->canCreateEnable = false;
  box->Create(11, 0);
  EXPECT_EQ(box->getTotalProduct(), 0);  // nothing inside until opened
  box->AddToData();
  auto* sel = box->gameObject()->GetComponent<SelectableObject>();
  player->selectableObject = sel;
  int opened = 0;
  Box::FurnitureOpener keep = Box::furnitureOpener;
  Box::furnitureOpener = [&](Box&, ProductBehaviour& piece) {
    ++opened;
    EXPECT_EQ(piece.gameObject()->parent(), nullptr);
  };
  box->CreateFurniture();
  Box::furnitureOpener = keep;
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(player->selectableObject, nullptr);
  EXPECT_TRUE(box->gameObject()->pendingDestroy());
  EXPECT_TRUE(order->boxDataController.boxesInfos.empty());
}

}  // namespace
}  // namespace stock_test
