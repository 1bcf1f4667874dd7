// The checkout in a small scene of its own: a counter with two places, a box stack, a line of
// three places, the monitor, the change pile and both payment panels, and customers (the real
// character, standing where the test puts it) carrying products with prices of their own.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioManager.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/checkout/AddProductCase.h"
#include "game/checkout/BoxStackPoint.h"
#include "game/checkout/Case.h"
#include "game/checkout/Cash.h"
#include "game/checkout/Cashier.h"
#include "game/checkout/CreateDollar.h"
#include "game/checkout/CreditCard.h"
#include "game/checkout/Dollar.h"
#include "game/checkout/Monitor.h"
#include "game/checkout/OnCase.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Character.h"
#include "game/customers/AI_Controller.h"
#include "game/customers/Payment.h"
#include "game/progress/LevelController.h"
#include "support/GameFixture.h"
#include "support/HintPanel.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

using eng::GameObject;
using game::Cents;

// Plays sales through the checkout parts without the rest of the shop. SetUp builds and links the
// objects, and most tests then call Ready, put customers in line with SetInLine and step the world
// so that their products come out onto the counter. Scanning works only from the station, so
// TakeStation comes before the scans; the last scan makes the customer offer its payment, and
// OpenCard or OpenCash then leads to the keypad or the change pile. Money is compared in whole
// cents, and accepting or refusing an entry is told by the clip on the shared effects source and
// by the panel closing.
class CheckoutTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    audio = eng::AudioSystem::Create(*world, eng::AudioSystem::Backend::Null);
    // The scope lasts to the end of SetUp, so the whole scene is made and linked inside it.
    eng::World::ConstructionScope scope(*world);
    world->CreateObject("GameActions")->AddComponent<game::GameActions>();
    gm = world->CreateObject("GameManager")->AddComponent<game::GameManager>();
    ui = world->CreateObject("UIManager")->AddComponent<game::UIManager>();
    testing_support::MakeHintPanel(*world, *ui);
    GameObject* sound = world->CreateObject("AudioManager");
    effects = sound->AddComponent<eng::AudioSource>();
    gm->audioManager = sound->AddComponent<game::AudioManager>();
    world->CreateObject("LevelController")->AddComponent<game::LevelController>();
    world->CreateObject("AI_Controller")->AddComponent<game::AI_Controller>();

    GameObject* counter = world->CreateObject("Counter");
    onCase = counter->AddComponent<game::OnCase>();
    theCase = counter->AddComponent<game::Case>();
    onCase->myCase = theCase;
    onCase->playerOn = world->CreateObject("Station", counter);
    // Only two places, so that a third product has to share the first one.
    for (int i = 0; i < 2; ++i) {
      GameObject* p = world->CreateObject("Place" + std::to_string(i), counter);
      p->SetLocalPosition({0.3f * static_cast<float>(i), 1.f, 0.f});
      theCase->points.emplace_back(p);
    }
    // The line runs along x at 2, 3 and 4, one unit between neighbours; tests on waiting and
    // overtaking rely on these distances.
    for (int i = 0; i < 3; ++i) {
      GameObject* s = world->CreateObject("Stay" + std::to_string(i));
      s->SetPosition({2.f + static_cast<float>(i), 0.f, 0.f});
      theCase->stayPoints.emplace_back(s);
    }
    stack = world->CreateObject("BoxStack", counter)->AddComponent<game::BoxStackPoint>();
    theCase->startSpawnPoint = world->CreateObject("Spawn", counter);
    theCase->lookAtPoint = world->CreateObject("LookAt", counter);
    leave = world->CreateObject("Leave")->AddComponent<eng::ui::Button>();
    // Hidden from the start, so a test that finds it shown knows that taking the station or
    // closing a sale did it.
    leave->gameObject()->SetActive(false);
    theCase->leaveButton = leave;

    GameObject* pile = world->CreateObject("Pile", counter);
    dollars = pile->AddComponent<game::CreateDollar>();
    dollars->createPos = world->CreateObject("From", counter);
    dollars->targetPos = world->CreateObject("To", counter);
    dollars->targetPos->SetLocalPosition({0.5f, 1.f, 0.f});
    theCase->createDollar = dollars;

    GameObject* screen = world->CreateObject("Monitor", counter);
    monitor = screen->AddComponent<game::Monitor>();
    for (const char* name : {"Take", "Card", "Cash"}) world->CreateObject(name, screen);
    monitor->takeScreen = screen->Find("Take");
    monitor->cardScreen = screen->Find("Card");
    monitor->cashScreen = screen->Find("Cash");
    // Every screen has its own total text, in the order take, card, cash. Index 0 is therefore the
    // one on the take screen.
    for (GameObject* s : {screen->Find("Take"), screen->Find("Card"), screen->Find("Cash")})
      monitor->totalPriceTxts.emplace_back(Text(s, "Total"));
    monitor->receivedTxt = Text(monitor->cashScreen, "Received");
    monitor->changeTxt = Text(monitor->cashScreen, "Change");
    monitor->givingTxt = Text(monitor->cashScreen, "Giving");
    // Only the take screen is left active, which is the state between sales.
    monitor->cardScreen->SetActive(false);
    monitor->cashScreen->SetActive(false);
    monitor->myCase = theCase;
    theCase->monitor = monitor;

    GameObject* panels = world->CreateObject("Panels");
    cash = panels->AddComponent<game::Cash>();
    cash->panel = world->CreateObject("CashPanel", panels);
    // Both panels share the error and accept clips, so LastSound can be compared with the same two
    // pointers whichever way the customer pays. The key click is a separate clip.
    cash->errorSound = error.get();
    cash->acceptSound = accept.get();
    card = panels->AddComponent<game::CreditCard>();
    card->panel = world->CreateObject("KeypadPanel", panels);
    card->priceTxtMeshs.emplace_back(Text(monitor->cardScreen, "Keyed"));
    card->buttonSound = key.get();
    card->errorSound = error.get();
    card->acceptSound = accept.get();
    monitor->cash = cash;
    monitor->card = card;
    // The hub's static calls take only an amount, so they depend on this component being in the
    // scene with both panels set.
    auto* hub = panels->AddComponent<game::Cashier>();
    hub->cash = cash;
    hub->creditCard = card;

    // The notes are looked up by whole value. The coins are separate pointers because their values
    // are fractions and the map's keys are integers.
    for (int v : {1, 10}) notes[v] = MakeNote(static_cast<float>(v));
    coin25 = MakeNote(0.25f);
    coin10 = MakeNote(0.10f);
    coin20 = MakeNote(0.20f);
    boxTemplate = std::make_unique<GameObject>("ShoeBox");
  }

  void TearDown() override {
    audio.reset();  // the system goes before its world
    GameFixture::TearDown();
  }

  // Called first in tests that run a sale. The starting money is set before Start is called on the
  // money controller, and the AI controller gets the counter before the first frame runs.
  void Ready() {
    ui->moneyController.activeValue = 200;
    ui->moneyController.Start();
    game::AI_Controller::Instance()->my_Case = theCase;
    world->Step(1.f / 60.f);
  }

  eng::TextMesh* Text(GameObject* parent, const std::string& name) {
    return world->CreateObject(name, parent)->AddComponent<eng::TextMesh>();
  }

  // The note is made directly, not through the world, so the caller owns it; it serves as a
  // template for the notes laid on the pile.
  std::unique_ptr<GameObject> MakeNoteObject(float value) {
    auto g = std::make_unique<GameObject>("Note");
    g->AddComponent<game::Dollar>()->value = value;
    return g;
  }
  // The returned pointer stays good when more templates are added: the vector may move its
  // unique_ptrs, but the notes they own stay where they are. It ends with the fixture.
  const game::Dollar* MakeNote(float value) {
    templates.push_back(MakeNoteObject(value));
    return templates.back()->GetComponent<game::Dollar>();
  }

  // A customer standing at `at`, carrying products of these prices; boxed ones show on the
  // counter as a box.
  game::AI_Character* Customer(const std::string& name, const std::vector<float>& prices,
                               eng::Vec3 at, bool boxed = false) {
    eng::World::ConstructionScope scope(*world);
    GameObject* g = world->CreateObject(name);
    g->SetPosition(at);
    auto* bag = g->AddComponent<game::AI_Bag>();
    bag->inBagParent = world->CreateObject("BagInside", g);
    auto* payment = g->AddComponent<game::Payment>();
    // Both hands start inactive, since the customer offers nothing until its last product is
    // scanned. The Find calls below therefore have to reach inactive children too.
    for (const char* hand : {"Card", "Cash"}) world->CreateObject(hand, g)->SetActive(false);
    payment->paymentCard = g->Find("Card")->AddComponent<game::PaymentCard>();
    payment->paymentCash = g->Find("Cash")->AddComponent<game::PaymentCash>();
    auto* c = g->AddComponent<game::AI_Character>();
    c->bag = bag;
    c->payment = payment;
    // Character and payment point at each other, so both links must be set.
    payment->character = c;
    for (float price : prices) {
      GameObject* p = world->CreateObject("Sock", g);
      auto* sock = p->AddComponent<game::Sock>();
      // Each its own product: products equal to one another share one price-list entry.
      sock->product.id = ++productIds;
      sock->product.name = "Sock" + std::to_string(productIds);
      sock->product.marketPrice = price;
      // All boxed products share one template, which the fixture owns and must keep for as long as
      // customers can unpack.
      if (boxed) sock->onCaseObject = {boxTemplate.get()};
      bag->productBehaviours.emplace_back(sock);
    }
    return c;
  }

  // Taps the counter while looking at it and waits until the player stands in the station.
  void TakeStation() {
    // The order matters: a click on the counter counts only while it is being looked at, which
    // OnCross reports. The extra 0.1 s carries the step safely past the end of the move.
    onCase->OnCross(1.f);
    onCase->OnClick(1.f);
    world->Step(game::OnCase::kTakeTime + 0.1);
    // A failed ASSERT in a helper returns from the helper only, so the calling test goes on and
    // its later checks fail as well.
    ASSERT_TRUE(onCase->isOnCase());
  }

  // Lists products still on the counter, including scanned ones on their way back. Objects already
  // marked for destruction are left out, because the world can still find them until they are
  // really removed.
  std::vector<game::AddProductCase*> Items() {
    std::vector<game::AddProductCase*> out;
    for (auto* i : world->FindObjectsOfType<game::AddProductCase>())
      if (!i->gameObject()->pendingDestroy()) out.push_back(i);
    return out;
  }
  // Finds a product by its number, counted from 0 in the order they came out. Gives null when
  // there is no such object, so a test that is unsure must check before using it.
  game::AddProductCase* Item(int i) {
    GameObject* g = world->Find("CounterItem" + std::to_string(i));
    return g ? g->GetComponent<game::AddProductCase>() : nullptr;
  }
  void ScanAll() {
    // Items returns a separate list, so a scan that changes the counter can't upset this loop.
    for (game::AddProductCase* i : Items())
      if (!i->isScanned()) i->OnClick(1.f);
  }
  // Serves a customer of these prices up to the moment it offers its payment.
  game::AI_Character* ServeUpToPayment(const std::vector<float>& prices) {
    game::AI_Character* c = Customer("Buyer", prices, theCase->stayPoints[0]->position());
    theCase->SetInLine(c);
    // Products come about 0.3 s apart, so 0.4 s for each and 0.1 s over is enough: two products
    // get 0.9 s. One not yet out when ScanAll runs would stay unscanned and the payment would not
    // start.
    world->Step(0.4 * static_cast<double>(prices.size()) + 0.1);
    TakeStation();
    ScanAll();
    return c;
  }
  // The clip the effects source holds now. It tells what the last action did only if no other
  // sound was started after it.
  const eng::AudioClip* LastSound() const { return effects->playingClip(); }
  int exp() const { return ui->levelController->getExp(); }

  std::unique_ptr<eng::AudioSystem> audio;
  game::GameManager* gm = nullptr;
  game::UIManager* ui = nullptr;
  eng::AudioSource* effects = nullptr;
  game::Case* theCase = nullptr;
  game::OnCase* onCase = nullptr;
  game::BoxStackPoint* stack = nullptr;
  game::Monitor* monitor = nullptr;
  game::CreateDollar* dollars = nullptr;
  game::Cash* cash = nullptr;
  game::CreditCard* card = nullptr;
  eng::ui::Button* leave = nullptr;
  // Owns the note templates; notes, coin25, coin10 and coin20 are plain pointers into it.
  std::vector<std::unique_ptr<GameObject>> templates;
  std::map<int, const game::Dollar*> notes;
  const game::Dollar* coin25 = nullptr;
  const game::Dollar* coin10 = nullptr;
  const game::Dollar* coin20 = nullptr;
  std::unique_ptr<GameObject> boxTemplate;
  // Raised before use, so the first product gets 101, and no two products in a test share an id,
  // even across customers.
  int productIds = 100;
  // The clips exist before SetUp runs, since it hands their raw pointers to the panels. The
  // fixture keeps them alive for the whole test.
  std::shared_ptr<eng::AudioClip> key = audio_test::Clip(0.5, "key");
  std::shared_ptr<eng::AudioClip> error = audio_test::Clip(0.5, "error");
  std::shared_ptr<eng::AudioClip> accept = audio_test::Clip(0.5, "accept");
};

TEST_F(CheckoutTest, ProductsComeOntoThePlacesInTurnAFewTenthsApart) {
  Ready();
  game::AI_Character* c = Customer("A", {1, 2, 3}, theCase->stayPoints[0]->position());
  theCase->SetInLine(c);
  theCase->SetInLine(c);  // once only
  EXPECT_EQ(theCase->lineCharacter.size(), 1u);
  world->Step(0.1);
  EXPECT_EQ(theCase->character.get(), c);
  // The count covers the whole bag from the moment serving starts, not just what has come out: it
  // is 3 while one item is on the counter.
  EXPECT_EQ(theCase->totalProductInCase, 3);
  EXPECT_EQ(Items().size(), 1u);
  world->Step(0.3);
  EXPECT_EQ(Items().size(), 2u);
  world->Step(0.3);
  ASSERT_EQ(Items().size(), 3u);
  // Products take the places round in turn, so with two places items 0, 1 and 2 end on places 0, 1
  // and 0.
  world->Step(2.6);  // the flights end
  EXPECT_EQ(Item(0)->gameObject()->parent(), theCase->points[0].get());
  EXPECT_EQ(Item(1)->gameObject()->parent(), theCase->points[1].get());
  EXPECT_EQ(Item(2)->gameObject()->parent(), theCase->points[0].get());
}

TEST_F(CheckoutTest, BoxesFillTheStackFromTheBottomAndCloseTheGapOfAScannedOne) {
  Ready();
  theCase->SetInLine(Customer("A", {1, 2, 3}, theCase->stayPoints[0]->position(), true));
  world->Step(1.0);
  ASSERT_EQ(stack->products.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(stack->products[i]->gameObject()->parent(), stack->points[i].get());
  TakeStation();
  // Kept before the scan, because the list shrinks and index 2 is gone afterwards.
  game::AddProductCase* top = stack->products[2].get();
  stack->products[1]->OnClick(1.f);
  ASSERT_EQ(stack->products.size(), 2u);
  // Scanning the middle box moves the top one from point 2 to point 1, exactly onto it, and point
  // 2 becomes the next free one.
  EXPECT_EQ(top->gameObject()->parent(), stack->points[1].get());
  EXPECT_EQ(top->gameObject()->localPosition(), eng::Vec3(0.f));
  EXPECT_EQ(stack->getLastPoint(), stack->points[2].get());
}

TEST_F(CheckoutTest, ATapFromOutsideTheStationScansNothing) {
  Ready();
  theCase->SetInLine(Customer("A", {2.5f}, theCase->stayPoints[0]->position()));
  world->Step(0.5);
  game::AddProductCase* item = Item(0);
  ASSERT_NE(item, nullptr);
  // Refused taps must leave the product count and the total untouched, or the sale could never
  // come out right.
  item->OnClick(1.f);
  EXPECT_FALSE(item->isScanned());
  EXPECT_EQ(theCase->totalProductInCase, 1);
  EXPECT_EQ(monitor->totalPrice, 0);
  // Tapping the counter without looking at it does not take the station either.
  onCase->OnClick(1.f);
  // Leaves time for the move into the station to finish, had the click started one.
  world->Step(2.5);
  EXPECT_FALSE(onCase->isOnCase());
}

TEST_F(CheckoutTest, ScanningAddsEachPriceOnceAndTheLastScanStartsThePayment) {
  Ready();
  game::AI_Character* c = Customer("A", {2.5f, 3.75f}, theCase->stayPoints[0]->position());
  theCase->SetInLine(c);
  world->Step(0.5);
  TakeStation();
  EXPECT_TRUE(leave->gameObject()->activeSelf());
  // The second tap must add nothing: 2.50 counted twice would show 5.00. With one product left to
  // scan, the customer still offers no payment.
  Item(0)->OnClick(1.f);
  Item(0)->OnClick(1.f);  // flying back, still under the finger
  EXPECT_EQ(monitor->totalPriceTxts[0]->text, "2.50");
  EXPECT_STREQ(c->payment->offered(), "");
  Item(1)->OnClick(1.f);
  // 2.50 and 3.75 make 6.25, and all three screens must show it, since either payment screen may
  // come next.
  for (eng::TextMesh* t : monitor->totalPriceTxts) EXPECT_EQ(t->text, "6.25");
  EXPECT_EQ(theCase->totalProductInCase, 0);
  EXPECT_STRNE(c->payment->offered(), "");
  world->Step(game::AddProductCase::kRemoveAfter + 0.1);
  EXPECT_TRUE(Items().empty());
}

TEST_F(CheckoutTest, OneProductStartsThePaymentAtItsScan) {
  Ready();
  game::AI_Character* c = ServeUpToPayment({4.f});
  EXPECT_STRNE(c->payment->offered(), "");
}

TEST_F(CheckoutTest, LeaveButtonIsHiddenFromThePaymentScreenUntilTheSaleCloses) {
  Ready();
  ServeUpToPayment({9.99f});
  theCase->OpenCard();
  EXPECT_STREQ(monitor->screen(), "card");
  EXPECT_FALSE(leave->gameObject()->activeSelf());
  EXPECT_TRUE(card->panel->activeSelf());
  // Write takes one or several characters, so 9, the dot and 99 build 9.99.
  card->Write("9");
  card->Dot();
  card->Write("99");
  card->Enter();
  EXPECT_TRUE(leave->gameObject()->activeSelf());
  EXPECT_STREQ(monitor->screen(), "take");
  // The last total stays on the take screen until the next scan.
  EXPECT_EQ(monitor->totalPriceTxts[0]->text, "9.99");
}

// The keypad is opened directly with an amount, with no customer and no sale, so only the reading
// of the entry is tested.
TEST_F(CheckoutTest, TheKeypadAcceptsTheTotalToTheCentAndIgnoresWhatIsNoNumber) {
  struct Entry {
    float price;
    std::string keys;    // 'd' deletes, '.' the separator
    const char* expect;  // accepted, error or nothing
  };
  // A leading zero is harmless: 012.50 is read as 1250 cents. 9.999 is refused and not rounded to
  // 999. In 9.9d99 the delete leaves 9. and the two nines make 9.99. An entry that is no number
  // gives neither sound nor closing.
  const Entry cases[] = {
      {9.99f, "9.99", "accepted"}, {10.f, "10", "accepted"},     {12.5f, "012.50", "accepted"},
      {9.99f, "9.9", "error"},     {9.99f, "9.999", "error"},    {9.99f, "", "nothing"},
      {9.99f, ".", "nothing"},     {9.99f, "1..2", "nothing"},   {9.99f, "d", "nothing"},
      {0.3f, "0.3", "accepted"},   {9.99f, "9.9d99", "accepted"}};
  for (const Entry& k : cases) {
    SCOPED_TRACE(k.keys + " for " + std::to_string(k.price));
    card->Open(game::ToCents(k.price));
    // A refused entry stays on the keypad, so without this the next case would add its keys to the
    // old ones.
    card->priceText.clear();
    for (char ch : k.keys) {
      if (ch == '.')
        card->Dot();
      else if (ch == 'd')
        card->Remove();
      else
        card->Write(std::string(1, ch));
    }
    // Silences what came before. The empty entry presses no key, so the error clip of the 9.999
    // case ahead of it could otherwise be taken for its own result.
    effects->Stop();
    card->Enter();
    const std::string got = !card->panel->activeSelf()   ? "accepted"
                            : LastSound() == error.get() ? "error"
                                                         : "nothing";
    EXPECT_EQ(got, k.expect);
    if (got == "error") {
      EXPECT_FALSE(card->priceText.empty()) << "the entry stays";
    }
  }
}

TEST_F(CheckoutTest, AKeyedEntryThatWasShortByANineIsAcceptedOnceItIsKeyed) {
  Ready();
  const float before = ui->moneyController.getTotalMoney();
  ServeUpToPayment({9.99f});
  theCase->OpenCard();
  card->Write("9");
  card->Dot();
  card->Write("9");
  card->Enter();
  EXPECT_EQ(LastSound(), error.get());
  EXPECT_EQ(card->priceText, "9.9");
  card->Write("9");
  card->Enter();
  EXPECT_EQ(LastSound(), accept.get());
  // Goes through whole cents on both sides, so that float rounding can't make an equal sum differ.
  EXPECT_EQ(ui->moneyController.getTotalMoney(), game::CentsToFloat(game::ToCents(before) + 999));
  EXPECT_EQ(exp(), 1);
  EXPECT_EQ(gm->info.totalNps, 1);
  EXPECT_EQ(gm->info.doing, game::kDoingEarnMoney);
  // Nobody else is in line, so closing the sale leaves no one being served.
  EXPECT_EQ(theCase->character.get(), nullptr);
}

TEST_F(CheckoutTest, CashChangeIsAcceptedOnlyWhenRightToTheCentAndBooksTheTotal) {
  Ready();
  const float before = ui->moneyController.getTotalMoney();
  ServeUpToPayment({3.f, 4.25f});
  theCase->OpenCash();
  EXPECT_STREQ(monitor->screen(), "cash");
  EXPECT_FALSE(leave->gameObject()->activeSelf());
  // Set after OpenCash, which draws an amount of its own; a fixed 20.00 makes the change for 7.25
  // always 12.75.
  cash->receivedPrice = 2000;  // the customer hands over 20
  // 10 and two ones give 12.00, which is 0.75 short, so Enter refuses it. The notes stay, and
  // three 25-cent coins complete the change.
  for (int v : {10, 1, 1}) cash->AddDollar(notes[v]);
  EXPECT_EQ(dollars->count(), 3);
  cash->Enter();
  EXPECT_EQ(LastSound(), error.get());
  EXPECT_EQ(monitor->givingTxt->text, "12.00");
  EXPECT_EQ(monitor->givingTxt->color, monitor->textureColor.falseColor);
  EXPECT_EQ(monitor->changeTxt->text, "12.75");
  for (int i = 0; i < 3; ++i) cash->AddDollar(coin25);
  EXPECT_EQ(monitor->givingTxt->text, "12.75");
  EXPECT_EQ(monitor->givingTxt->color, monitor->textureColor.trueColor);
  cash->Enter();
  EXPECT_EQ(LastSound(), accept.get());
  // The till gains the total of 7.25, not the 20.00 handed over.
  EXPECT_EQ(ui->moneyController.getTotalMoney(), game::CentsToFloat(game::ToCents(before) + 725));
  EXPECT_EQ(dollars->count(), 0);
  EXPECT_FALSE(cash->panel->activeSelf());
  EXPECT_EQ(cash->givingPrice, 0);
  EXPECT_EQ(exp(), 1);
  EXPECT_EQ(gm->info.totalNps, 1);
}

TEST_F(CheckoutTest, TakeBackAndClearLiftNotesOffThePile) {
  Ready();
  ServeUpToPayment({7.25f});
  theCase->OpenCash();
  cash->receivedPrice = 2000;
  for (int v : {10, 1, 10}) cash->AddDollar(notes[v]);
  world->Step(0.1);
  game::Dollar* third = dollars->dollarObjects.back().get();
  // The Ref turns false once its object is destroyed, where a plain pointer would be left
  // dangling.
  const eng::Ref<GameObject> thirdObject(third->gameObject());
  cash->Back();
  // 10, 1 and 10 make 21.00, and taking back the last note leaves 11.00. Sum and count change at
  // once, while the note itself lives on until its flight ends.
  EXPECT_EQ(cash->givingPrice, 1100);
  EXPECT_EQ(dollars->count(), 2);
  EXPECT_TRUE(thirdObject);
  world->Step(game::Dollar::kMoveTime + 0.1);
  EXPECT_FALSE(thirdObject) << "the note that went back is gone";
  cash->Remove();
  EXPECT_EQ(dollars->count(), 0);
  EXPECT_EQ(monitor->givingTxt->text, "0.00");
  EXPECT_EQ(monitor->givingTxt->color, monitor->textureColor.falseColor);
  // Clearing a pile that is already empty must do no harm.
  dollars->RemoveDollars();
  cash->Back();  // nothing left: nothing changes
  EXPECT_EQ(cash->givingPrice, 0);
}

TEST_F(CheckoutTest, TheCustomerNeverHandsOverLessThanTheTotal) {
  struct Draw {
    Cents price;
    int r;
    Cents received;
  };
  // The rows fit the price's whole dollars plus r dollars, raised to the next dollar if that falls
  // short: 7 + 13 is 20, 7 + 0 rises to 8, 12 + 99 is 111, and 10 + 0 stays 10.
  const Draw draws[] = {
      {725, 13, 2000}, {725, 0, 800}, {1000, 0, 1000}, {1240, 99, 11100}, {99, 0, 100}};
  for (const Draw& d : draws) EXPECT_EQ(game::Cash::Received(d.price, d.r), d.received) << d.price;
  // A total with no cents and a draw of 0: nothing to give back, accepted at once.
  Ready();
  ServeUpToPayment({10.f});
  theCase->OpenCash();
  cash->receivedPrice = game::Cash::Received(1000, 0);
  cash->Enter();
  EXPECT_EQ(LastSound(), accept.get());
}

// 1.00 for 0.70 leaves 0.30 to give. Neither 0.10 nor 0.20 is exact in binary floating point, so
// only a sum in cents is sure to match.
TEST_F(CheckoutTest, CoinsAddUpInWholeCents) {
  Ready();
  ServeUpToPayment({0.7f});
  theCase->OpenCash();
  cash->receivedPrice = 100;
  cash->AddDollar(coin10);
  cash->AddDollar(coin20);
  EXPECT_EQ(cash->givingPrice, 30);
  EXPECT_TRUE(cash->isRight());
  EXPECT_EQ(monitor->givingTxt->color, monitor->textureColor.trueColor);
}

TEST_F(CheckoutTest, TheHubsEventsOpenEitherPanelWithTheAmount) {
  Ready();
  game::Cashier::OpenCreditCard(12.5f);
  EXPECT_TRUE(card->panel->activeSelf());
  EXPECT_EQ(card->totalPrice, 1250);
  game::Cashier::OpenCash(7.25f);
  EXPECT_TRUE(cash->panel->activeSelf());
  EXPECT_EQ(cash->totalPrice, 725);
  // The amount received is drawn at random, so only its lower bound can be checked.
  EXPECT_GE(cash->receivedPrice, 725);
}

TEST_F(CheckoutTest, TheNextCustomersProductsComeBeforeItReachesTheFront) {
  Ready();
  game::AI_Character* a = Customer("A", {1.f}, theCase->stayPoints[0]->position());
  game::AI_Character* b = Customer("B", {2.f, 3.f}, theCase->stayPoints[1]->position());
  theCase->SetInLine(a);
  theCase->SetInLine(b);
  world->Step(0.5);
  EXPECT_EQ(theCase->character.get(), a);
  EXPECT_EQ(b->targetPos, theCase->stayPoints[1]->position());
  TakeStation();
  ScanAll();
  // A owes 1.00, so the single key 1 pays it and Enter passes the counter on to B.
  theCase->OpenCard();
  card->Write("1");
  card->Enter();
  // B is served at once, walking up: its target is now the front place.
  EXPECT_EQ(theCase->character.get(), b);
  EXPECT_EQ(b->targetPos, theCase->stayPoints[0]->position());
  EXPECT_EQ(theCase->totalProductInCase, 2);
  world->Step(0.1);
  int toScan = 0;
  // A's scanned product may still be flying back, so only unscanned ones are counted as B's.
  for (game::AddProductCase* i : Items()) toScan += !i->isScanned();
  EXPECT_EQ(toScan, 1) << "its first product is on the counter before it arrives";
  EXPECT_FALSE(b->IsArrive(game::Case::kArriveDistance));
}

TEST_F(CheckoutTest, ANewcomerLeavesTheOthersWhereTheyWait) {
  Ready();
  game::AI_Character* a = Customer("A", {1.f}, theCase->stayPoints[0]->position());
  theCase->SetInLine(a);
  world->Step(0.5);
  ASSERT_EQ(theCase->character.get(), a);
  // Served where the crowd let it stand, a little off its place.
  const eng::Vec3 settled = theCase->stayPoints[0]->position() + eng::Vec3(0.4f, 0.f, 0.3f);
  a->gameObject()->SetPosition(settled);
  // The target is moved along with the customer; if the newcomer made the line send everyone out
  // again, it would jump back to the exact place.
  a->targetPos = settled;
  game::AI_Character* b = Customer("B", {2.f}, theCase->stayPoints[2]->position());
  theCase->SetInLine(b);
  EXPECT_EQ(a->targetPos, settled) << "the one being served is not sent walking again";
  // B stands at the third place but is sent to the second, the first one free.
  EXPECT_EQ(b->targetPos, theCase->stayPoints[1]->position());
}

TEST_F(CheckoutTest, AFrontCustomerHeldUpLetsTheNearestGoFirst) {
  Ready();
  // A joined first but stands far off, behind B, who waits at the second place.
  game::AI_Character* a =
      Customer("A", {1.f}, theCase->stayPoints[2]->position() + eng::Vec3(2.f, 0.f, 0.f));
  game::AI_Character* b = Customer("B", {2.f}, theCase->stayPoints[1]->position());
  game::AI_Character* c = Customer("C", {3.f}, theCase->stayPoints[2]->position());
  theCase->SetInLine(a);
  theCase->SetInLine(b);
  theCase->SetInLine(c);
  // A is 4 units from the front, B only 1 and C 2. One second before the patience runs out A still
  // leads; the next step ends half a second past it.
  world->Step(game::Case::kFrontPatience - 1.0);
  EXPECT_EQ(theCase->lineCharacter.front().get(), a) << "it is given time to walk up";
  world->Step(1.5);
  ASSERT_EQ(theCase->lineCharacter.size(), 3u);
  EXPECT_EQ(theCase->lineCharacter[0].get(), b);
  // Only B moves ahead; A and C keep their order behind it.
  EXPECT_EQ(theCase->lineCharacter[1].get(), a);
  EXPECT_EQ(theCase->lineCharacter[2].get(), c);
  EXPECT_EQ(b->targetPos, theCase->stayPoints[0]->position());
  EXPECT_EQ(a->targetPos, theCase->stayPoints[1]->position());
  // Being first in line is not enough to be served: B must also stand at the front, where the test
  // now puts it by hand.
  EXPECT_EQ(theCase->character.get(), nullptr);
  b->gameObject()->SetPosition(theCase->stayPoints[0]->position());
  world->Step(0.1);
  EXPECT_EQ(theCase->character.get(), b);
}

}  // namespace
