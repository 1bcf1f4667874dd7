// The order book: paying, the line of boxes on their way, the arrival clock, the pending file
// and its 5-second save, restarts, and the two speed-ups.
#include "stock/StockFixture.h"

namespace stock_test {
namespace {

using OrderTest = StockFixture;

// Game seconds from now until the order book's line has `left` boxes.
double UntilLeft(eng::World& world, Order* order, std::size_t left, double limit = 120.0) {
  const double from = world.time.time;
  world.StepUntil(limit, [&] { return order->boxes.size() <= left; });
  return world.time.time - from;
}

TEST_F(OrderTest, PayingQueuesHiddenFilledBoxesAndSavesTheirRecordsWithTheMoney) {
  Open(/*money=*/36.f);
  const StoreProduct socks = Product(11, 10, "Boxes/Sock_Box", 2, 6);  // 12 a box
  EXPECT_FALSE(order->Buy(socks, 4));                                  // 48 > 36
  EXPECT_FLOAT_EQ(ui->moneyController.getTotalMoney(), 36.f);
  EXPECT_TRUE(order->boxes.empty());
  EXPECT_TRUE(Lines(JsonFileNames::deliveryInfo).empty());

  ASSERT_TRUE(order->Buy(socks, 3));
  EXPECT_FLOAT_EQ(ui->moneyController.getTotalMoney(), 0.f);
  EXPECT_FLOAT_EQ(prefs->GetFloat("money"), 0.f);
  ASSERT_EQ(order->boxes.size(), 3u);
  EXPECT_EQ(Lines(JsonFileNames::deliveryInfo),
            std::vector<std::string>(3, R"({"path":"Boxes/Sock_Box","productId":11,"time":10})"));
  for (std::size_t i = 0; i < 3; ++i) {
    const Box* box = order->boxes[i].get();
    EXPECT_FALSE(box->gameObject()->activeSelf());
    EXPECT_EQ(box->getTotalProduct(), 6);
    EXPECT_EQ(box->gameObject()->parent(), order->gameObject());
    EXPECT_LE(glm::length(box->gameObject()->position() - order->gameObject()->position()),
              1.0001f);
    // The very record of the line, so that the clock's count is what gets saved.
    EXPECT_EQ(box->deliveryInfo, order->deliveryInfoList[i]);
  }
  EXPECT_FALSE(order->Buy(socks, 0));
}

TEST_F(OrderTest, BoxesArriveOneAfterAnotherAndMoveFromThePendingFileToTheBoxList) {
  Open();
  for (int i = 0; i < 3; ++i) order->AddBox(Product(11 + (i == 2 ? 1 : 0)));
  std::vector<std::string> shown;
  // The panel counts the first box down from 9 (the first tick), then the next ones.
  for (int t = 0; t < 31; ++t) {
    world->Step(1.0);
    shown.push_back(next->timeTxt->text);
  }
  EXPECT_EQ(shown[0], "9");
  EXPECT_EQ(shown[8], "1");
  EXPECT_EQ(shown[9], "0");   // arrival of the first
  EXPECT_EQ(shown[10], "9");  // the second starts on the next tick
  EXPECT_EQ(shown[29], "0");  // the third
  EXPECT_TRUE(order->boxes.empty());
  EXPECT_EQ(Visible(), 3);
  EXPECT_TRUE(Lines(JsonFileNames::deliveryInfo).empty());
  const auto list = BoxList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].productId, 12);
  EXPECT_EQ(list[0].countProduct, 6);
  // The panel went on showing 0 until the first tick with nothing on its way hid it.
  EXPECT_FALSE(next->isOpen());
}

TEST_F(OrderTest, EachArrivalRewritesThePendingFileThenTheBoxList) {
  Open();
  order->AddBox(Product(11, 3));
  order->AddBox(Product(12, 3));
  world->Step(3.05);
  EXPECT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0].productId, 12);
  ASSERT_EQ(BoxList().size(), 1u);
  EXPECT_EQ(BoxList()[0].productId, 11);
  EXPECT_EQ(BoxList()[0].productPath, "Products/Socks");
  EXPECT_EQ(BoxList()[0].myName, "Sock_Box");
  EXPECT_TRUE(delivery->isFading());
}

TEST_F(OrderTest, ThePendingFileIsSavedEveryFiveSecondsAndOnlyWhenItChanged) {
  Open();
  auto writes = [&] { return order->saveSystem->writeCount(); };
  // Nothing on its way and nothing moving: not a byte.
  world->Step(20.0);
  EXPECT_EQ(writes(), 0);
  EXPECT_EQ(order->boxDataController.saveSystem->writeCount(), 0);

  order->AddBox(Product(11, 30));
  const int afterAdd = writes();
  EXPECT_EQ(afterAdd, 1);
  world->Step(5.0);  // the next save of the loop writes the time counted down
  EXPECT_EQ(writes(), afterAdd + 1);
  EXPECT_LT(Pending()[0].time, 30);
  EXPECT_EQ(Pending()[0].time, order->getActiveBox()->getTime());

  // Paused: the clock stands still, so the saves find nothing new to write.
  world->time.timeScale = 0.f;
  const int paused = writes();
  world->Step(12.0);
  EXPECT_EQ(writes(), paused);
}

TEST_F(OrderTest, ARestartResumesFromTheLastSaveAtMostFiveSecondsBehind) {
  Open();
  order->AddBox(Product(11, 20));
  order->AddBox(Product(12, 20));
  world->Step(8.0);  // saved at 5 s, then counted on to 12 left
  const int leftAtKill = order->getActiveBox()->getTime();
  Restart();
  Open();
  ASSERT_EQ(order->boxes.size(), 2u);
  const Box* head = order->getActiveBox();
  EXPECT_FALSE(head->gameObject()->activeSelf());
  EXPECT_EQ(head->getTotalProduct(), 6);
  EXPECT_GE(head->getTime(), leftAtKill);
  EXPECT_LE(head->getTime(), leftAtKill + 5);
  EXPECT_EQ(order->boxes[1]->getTime(), 20);  // the second had not started
  const int resumed = head->getTime();
  EXPECT_NEAR(UntilLeft(*world, order, 1), resumed, 1.1);
}

TEST_F(OrderTest, ARecordWhoseBoxCannotBeMadeIsKeptAndStopsNothing) {
  WriteRecords(JsonFileNames::deliveryInfo, std::vector<DeliveryInfo>{{11, 4, "Boxes/Retired_Box"},
                                                                      {11, 3, "Boxes/Sock_Box"},
                                                                      {12, 2, "Boxes/Sock_Box"}});
  Open();
  EXPECT_EQ(order->deliveryInfoList.size(), 3u);
  EXPECT_EQ(order->boxes.size(), 2u);
  EXPECT_EQ(order->waitingForTemplate(), 1u);
  EXPECT_NEAR(UntilLeft(*world, order, 0), 5.0, 1.1);  // 3 s, then 2 s, as if it were not there
  EXPECT_EQ(Visible(), 2);
  EXPECT_EQ(BoxList().size(), 2u);
  // The record waits in the file, unchanged, for a game that has its box again.
  world->Step(6.0);
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0].path, "Boxes/Retired_Box");
  EXPECT_EQ(Pending()[0].time, 4);
  Restart();
  Open();
  EXPECT_EQ(order->deliveryInfoList.size(), 1u);
  EXPECT_TRUE(order->boxes.empty());
}

TEST_F(OrderTest, AFlashDeliveryCostsEnergyByTheSecondsLeft) {
  struct Case {
    int left;
    float energy;
    float energyAfter;
    bool arrives;
  };
  for (const Case c : {Case{25, 10, 7, true}, Case{9, 10, 9, true}, Case{10, 10, 8, true},
                       Case{25, 2, 2, false}, Case{5, 0, 0, false}}) {
    SCOPED_TRACE("left " + std::to_string(c.left) + ", energy " + std::to_string(c.energy));
    NewGame();
    Open(1000.f, c.energy);
    order->AddBox(Product(11, c.left + 1));
    world->Step(1.0);  // the first tick: c.left left
    ASSERT_EQ(order->getActiveBox()->getTime(), c.left);
    EXPECT_EQ(next->energyText->text, std::to_string(c.left / 10 + 1));
    next->InvokeFlash();
    EXPECT_FLOAT_EQ(ui->energyController.getTotalMoney(), c.energyAfter);
    EXPECT_EQ(order->boxes.empty(), c.arrives);
    EXPECT_EQ(Visible(), c.arrives ? 1 : 0);
    EXPECT_EQ(next->flashButton->interactable, !c.arrives);
    world->Step(0.15);
    EXPECT_TRUE(next->flashButton->interactable);
  }
  // Nothing on its way: the flash button does nothing.
  next->InvokeFlash();
}

TEST_F(OrderTest, TheRewardWaitMakesTheFirstBoxArriveOnlyOnceTheRewardIsEarned) {
  Open();
  order->AddBox(Product(11, 30));
  order->AddBox(Product(12, 30));
  bool earned = false;
  next->StartCoroutine(next->WaitForReward([&] { return earned; }));
  world->Step(3.0);
  EXPECT_EQ(order->boxes.size(), 2u);
  earned = true;
  world->Step(0.05);
  EXPECT_EQ(order->boxes.size(), 1u);
  world->Step(1.0);
  EXPECT_EQ(order->boxes.size(), 1u);  // one reward, one box
}

TEST_F(OrderTest, TheArrivalNoticeFadesInOnePointSixSecondsAndRestartsOnANewArrival) {
  Open();
  delivery->Open();
  EXPECT_FLOAT_EQ(delivery->canvasGroup->alpha, 1.f);
  world->Step(1.0);
  EXPECT_NEAR(delivery->canvasGroup->alpha, 0.5f, 0.02f);
  delivery->Open();
  EXPECT_FLOAT_EQ(delivery->canvasGroup->alpha, 1.f);
  world->Step(1.55);
  EXPECT_GT(delivery->canvasGroup->alpha, 0.2f);
  world->Step(0.1);
  EXPECT_EQ(delivery->canvasGroup->alpha, 0.f);
  EXPECT_FALSE(delivery->isFading());
}

}  // namespace
}  // namespace stock_test
