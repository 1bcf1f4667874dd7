// The whole road of a sale in the real game scene: a stocked shop opened by its sign, people
// from the street choosing products rack by rack and queueing, and the player serving every one
// of them at the counter as a player would (the station taken, each product tapped, the card or
// the cash taken, the amount keyed or the change laid out with the fewest pieces), then the shop
// closed and the line served to its end. Ten game minutes at three seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/PrefStore.h"
#include "game/core/UIManager.h"
#include "support/GameSession.h"
#include "support/SaveFiles.h"

namespace {

using Json = nlohmann::ordered_json;
using testing_support::kHalfTurn;
using testing_support::ProductRecord;
using testing_support::RackRecord;

constexpr long kStartCents = 20000;
constexpr double kOpenFor = 600.0;     // game seconds with the shop open
constexpr double kClosingFor = 300.0;  // at most, to serve the line and see everyone out
constexpr double kTick = 0.5;
constexpr double kHandUp = 1.0;  // the hand-over clip is 0.8 s

long Cents(const std::string& amount) { return std::lround(std::stod(amount) * 100.0); }

// A product as the catalogue has it, with the selling price the price list gives it.
game::MyProduct Priced(int id, const char* name, float market, float price) {
  game::MyProduct p = ProductRecord(id, name, market);
  p.price = price;
  return p;
}

struct Person {
  double notBefore = 0, seenAt = 0;  // it appeared after the first, by the second
  bool customer = false;
  bool queued = false;
  bool served = false;
  double offeredAt = -1;  // since when it has held out its card or cash, standing
  eng::Vec3 payingAt{0.f};
  int racksReached = 0;  // arrivals at a rack ("Arrived")
  int mostInBag = 0;
  std::string lastDoing;
  eng::Vec3 progressAt{0.f};  // where it was when it last got a metre on
  double progressTime = 0;
};

struct RunResult {
  int sales = 0, cards = 0, cashSales = 0, productsSold = 0;
  long bookedCents = 0;
  long endCents = 0;
};

class Sales : public testing_support::GameSession {
 protected:
  // The start money and the stock, written again before each start (a run sells from both).
  void Stock() {
    auto store = eng::PrefStore::Open(dir + "/prefs.db");
    ASSERT_TRUE(store && store->SetFloat("money", static_cast<float>(kStartCents) / 100.f));
    // Prices with cents, so that every total and every change has them.
    const game::MyProduct sneaker = Priced(1, "Canvas Sneaker", 20.f, 21.35f),
                          runner = Priced(2, "Running Shoe", 34.f, 33.99f),
                          flip = Priced(21, "Beach Flip-Flops", 6.f, 6.45f),
                          socks = Priced(11, "Cotton Socks", 4.f, 4.10f),
                          wool = Priced(13, "Wool Socks", 9.f, 8.75f),
                          cap = Priced(31, "Cotton Cap", 8.f, 7.99f),
                          bucket = Priced(32, "Bucket Hat", 13.f, 12.60f),
                          reading = Priced(41, "Reading Glasses", 12.f, 11.05f),
                          round = Priced(42, "Round Sunglasses", 22.f, 23.40f);
    testing_support::WriteSaveFile(SaveFolder(), game::JsonFileNames::productList,
                                   std::vector<game::MyProduct>{sneaker, runner, flip, socks, wool,
                                                                cap, bucket, reading, round});
    const auto n = [](const game::MyProduct& p, int count) {
      return std::vector<game::MyProduct>(static_cast<std::size_t>(count), p);
    };
    testing_support::WriteRackFile(
        SaveFolder(),
        {RackRecord(1, 0, {-0.3f, 0.f, -7.4f},
                    {n(sneaker, 4), n(flip, 4), n(runner, 4), n(sneaker, 4)}, kHalfTurn),
         RackRecord(2, 1, {1.7f, 0.f, -7.4f}, {n(socks, 4), n(cap, 4), n(wool, 4), n(cap, 4)},
                    kHalfTurn),
         RackRecord(3, 2, {3.7f, 0.f, -7.4f}, {n(reading, 5), n(round, 5), n(reading, 5), {}},
                    kHalfTurn),
         RackRecord(2, 3, {0.f, 0.f, -4.5f}, {n(bucket, 4), n(socks, 4), n(wool, 4), {}},
                    kHalfTurn)});
  }

  Json World() { return Ok(R"({"cmd":"world","name":"Customer"})"); }
  Json State() { return Ok(R"({"cmd":"state"})"); }
  void Click(const std::string& name) { Ok(R"({"cmd":"click","ui":")" + name + R"("})"); }
  void Tap(const std::string& object) { Ok(R"({"cmd":"tap","object":")" + object + R"("})"); }
  void Step(double seconds) { Ok(R"({"cmd":"step","seconds":)" + std::to_string(seconds) + "}"); }
  static int OnShelves(const Json& world) {
    int n = 0;
    for (const Json& r : world["racks"])
      for (const Json& s : r["shelves"]) n += s["count"].get<int>();
    return n;
  }
  static const Json* Character(const Json& world, const std::string& name) {
    for (const Json& c : world["characters"])
      if (c["name"] == name) return &c;
    return nullptr;
  }

  // Into the station as a player: look at the counter, tap it, wait for the camera.
  void TakeStation() {
    Ok(R"({"cmd":"aim","object":"CheckoutCounter"})");
    Step(0.1);
    Tap("CheckoutCounter");
    Step(2.5);
    ASSERT_EQ(World()["counter"]["onCase"], true);
  }
  // Out of the station and the sign tapped.
  void TapSign(const char* sign) {
    Click("LeaveButton");
    Step(2.5);
    ASSERT_EQ(World()["counter"]["onCase"], false);
    Ok(std::string(R"({"cmd":"aim","object":")") + sign + R"("})");
    Tap(sign);
  }

  // Serves whatever the counter asks for now: taps the products on it, then takes the payment
  // held out and completes it. True when a sale was completed.
  bool Serve(const Json& world, double now, RunResult& run, std::map<std::string, Person>& people) {
    const Json& counter = world["counter"];
    if (!counter["serving"].is_string()) return false;
    const std::string serving = counter["serving"];
    for (const Json& item : counter["items"])
      if (item["scanned"] == false) Tap(item["object"]);
    const Json* c = Character(world, serving);
    if (!c || (*c)["payment"] == "") return false;
    // A player takes the card or the notes once the hand has come up and holds them still.
    // (The next customer is served as it walks up to the front place: its card may come out
    // before it stands.)
    Person& payer = people[serving];
    const eng::Vec3 at{(*c)["position"]["x"].get<float>(), 0.f, (*c)["position"]["z"].get<float>()};
    if (payer.offeredAt < 0 || glm::distance(at, payer.payingAt) > 0.02f) {
      payer.offeredAt = now;
      payer.payingAt = at;
    }
    if (now - payer.offeredAt < kHandUp) return false;
    const bool byCard = (*c)["payment"] == "card";
    const int products = (*c)["bag"];
    const Json before = State();
    const Json tapped =
        Ok(std::string(R"({"cmd":"tap","object":")") + (byCard ? "Card" : "Cash") + R"("})");
    const Json monitor = World()["monitor"];
    const std::string total = monitor["total"];
    EXPECT_EQ(monitor["screen"], byCard ? "card" : "cash")
        << serving << " at " << (*c)["position"].dump() << ", then "
        << (Character(World(), serving) ? (*Character(World(), serving))["position"].dump() : "")
        << " " << (*c)["iAmDoing"] << ": " << tapped.dump();
    if (monitor["screen"] == "take") return false;
    if (byCard) {
      for (char ch : total) Click(ch == '.' ? "KeypadDot" : std::string("KeypadKey") + ch);
      EXPECT_EQ(World()["monitor"]["keyed"], total);
      Click("KeypadEnter");
    } else {
      long change = Cents(monitor["change"]);
      EXPECT_EQ(Cents(monitor["received"]) - Cents(total), change) << serving;
      EXPECT_GE(change, 0) << serving;
      static const std::pair<long, const char*> kPieces[] = {
          {10000, "CashNote100"}, {5000, "CashNote50"}, {2000, "CashNote20"}, {1000, "CashNote10"},
          {500, "CashNote5"},     {100, "CashNote1"},   {50, "CashCoin50"},   {25, "CashCoin25"},
          {10, "CashCoin10"},     {5, "CashCoin5"},     {1, "CashCoin1"}};
      for (const auto& [cents, button] : kPieces)
        for (; change >= cents; change -= cents) Click(button);
      EXPECT_EQ(World()["monitor"]["givingRight"], true) << serving;
      Click("CashAccept");
    }
    const Json after = State();
    EXPECT_EQ(std::lround(after["money"].get<double>() * 100),
              std::lround(before["money"].get<double>() * 100) + Cents(total))
        << serving << " paid " << total;
    EXPECT_EQ(after["doing"], "EarnMoney");
    if (levelWired) {
      // One point: the experience goes up by one, or the level by one (the points start again).
      const int level0 = before["level"], level1 = after["level"];
      const int exp0 = before["experience"], exp1 = after["experience"];
      EXPECT_TRUE((level1 == level0 && exp1 == exp0 + 1) || (level1 == level0 + 1 && exp1 <= 1))
          << serving << ": level " << level0 << "/" << exp0 << " -> " << level1 << "/" << exp1;
    }
    ++run.sales;
    ++(byCard ? run.cards : run.cashSales);
    run.productsSold += products;
    run.bookedCents += Cents(total);
    people[serving].served = true;
    return true;
  }

  RunResult Play(unsigned seed) {
    RunResult run;
    Start(4.0, seed);
    levelWired = game::UIManager::Instance()->levelController != nullptr;
    EXPECT_TRUE(levelWired) << "the HUD's level bar takes the experience";
    Ok(R"({"cmd":"aim","object":"ClosedSign"})");
    Tap("ClosedSign");
    Json w = World();
    EXPECT_EQ(w["shop"]["open"], true);
    const int maxAI = w["shop"]["maxAI"];
    const int stocked = OnShelves(w);
    EXPECT_EQ(stocked, 59);
    TakeStation();

    std::map<std::string, Person> people;
    std::vector<std::string> order;  // by first appearance
    bool open = true;
    int mostInside = 0;
    const double t0 = State()["time"];
    double now = t0, closedAt = 1e9;
    for (;;) {
      const double before = now;  // people seen first now came after the last look
      Step(kTick);
      w = World();
      now = State()["time"];
      SCOPED_TRACE(testing::Message() << "seed " << seed << " at " << now - t0);
      if (open && now - t0 >= kOpenFor && w["counter"]["serving"].is_null()) {
        TapSign("OpenSign");
        closedAt = State()["time"];
        w = World();
        EXPECT_EQ(w["shop"]["open"], false);
        open = false;
        TakeStation();
        w = World();
        now = State()["time"];
      }
      int inside = 0, inBagsUnserved = 0, taking = 0;
      for (const Json& c : w["characters"]) {
        const std::string name = c["name"];
        const std::string stage = c["stage"];
        const std::string doing = c["iAmDoing"];
        const eng::Vec3 at{c["position"]["x"].get<float>(), 0.f, c["position"]["z"].get<float>()};
        const int bag = c["bag"];
        auto [it, fresh] = people.try_emplace(name);
        Person& p = it->second;
        if (fresh) {
          p.notBefore = before;
          p.seenAt = now;
          p.progressAt = at;
          p.progressTime = now;
          order.push_back(name);
        }
        p.customer = p.customer || c["customer"] == true;
        if (doing == "Arrived" && p.lastDoing != "Arrived") ++p.racksReached;
        p.mostInBag = std::max(p.mostInBag, bag);
        EXPECT_LE(bag, p.racksReached) << name << ": one product a rack visited";
        if (stage == "inLine") p.queued = true;
        if (c["customer"] == true && (stage == "shopping" || stage == "inLine")) ++inside;
        if (!p.served) inBagsUnserved += bag;
        taking += doing == "TakeProduct" ? 1 : 0;
        // Never stuck: whoever is not waiting in line gets a metre on, or goes on to its next
        // step (a rack, the line, the way out), within 16 s, or is gone. A walker gets 0.3
        // nearer every 4 s, or asks for a new way and 4 s later gives the step up.
        const bool newStep =
            doing != p.lastDoing &&
            (doing == "I am moving new Stand" || doing == "I am moving Case" || doing == "Exit");
        if (stage == "inLine" || newStep || glm::distance(p.progressAt, at) >= 1.f) {
          p.progressAt = at;
          p.progressTime = now;
        } else {
          EXPECT_LT(now - p.progressTime, 16.0)
              << name << " (" << stage << ", " << doing << ") stuck at " << at.x << "," << at.z;
        }
        p.lastDoing = doing;
      }
      mostInside = std::max(mostInside, inside);
      EXPECT_LE(inside, maxAI);
      EXPECT_EQ(w["shop"]["totalAI"], inside);
      // Every product gone from the shelves was sold, lies in the bag of a customer not yet
      // served, or is in a hand reaching for it.
      const int gone = stocked - OnShelves(w);
      EXPECT_GE(gone, run.productsSold + inBagsUnserved);
      EXPECT_LE(gone, run.productsSold + inBagsUnserved + taking);

      while (Serve(w, now, run, people)) w = World();
      if (!open) {
        if (w["characters"].empty()) break;
        const bool anyCustomer = std::any_of(w["characters"].begin(), w["characters"].end(),
                                             [](const Json& c) { return c["customer"] == true; });
        if (!anyCustomer && w["line"].empty()) break;
        if (now - t0 >= kOpenFor + kClosingFor) break;
      }
    }
    // Nobody left behind: every customer served or gone; the line empty.
    w = World();
    EXPECT_TRUE(w["line"].empty()) << w["line"].dump();
    EXPECT_EQ(w["shop"]["totalAI"], 0);
    for (const Json& c : w["characters"])
      EXPECT_NE(c["customer"], true) << c["name"] << " still here: " << c.dump();
    EXPECT_EQ(Ok(R"({"cmd":"step","seconds":60,"until":"noCustomers"})")["until"], true);
    EXPECT_EQ(mostInside, maxAI);

    // People appear every 3 to 7 s while the shop is open and every 7 to 13 s while it is
    // closed: the wait is drawn when the one before appears, by the sign as it is then. Each
    // appearance is known to lie between two looks.
    for (std::size_t i = 1; i < order.size(); ++i) {
      const Person &a = people[order[i - 1]], &b = people[order[i]];
      // Drawn while open for certain, or while closed for certain; either when the sign was
      // tapped in between.
      const bool openThen = a.seenAt <= closedAt, closedThen = a.notBefore >= closedAt;
      const double lo = closedThen ? 7.0 : 3.0, hi = openThen ? 7.0 : 13.0;
      EXPECT_GE(b.seenAt - a.notBefore, lo) << order[i];
      EXPECT_LE(b.notBefore - a.seenAt, hi) << order[i];
    }
    int customers = 0;
    for (const auto& [name, p] : people) {
      customers += p.customer ? 1 : 0;
      if (p.mostInBag > 0) {
        EXPECT_TRUE(p.queued) << name << " had products and never queued";
        EXPECT_TRUE(p.served) << name << " had products and was never served";
      }
    }
    run.endCents = std::lround(State()["money"].get<double>() * 100);
    std::printf(
        "[ seed %u ] %zu people, %d customers, %d sales (%d card, %d cash), %d products, "
        "%.2f booked, game time %.0f s, experience checked: %s\n",
        seed, people.size(), customers, run.sales, run.cards, run.cashSales, run.productsSold,
        static_cast<double>(run.bookedCents) / 100.0, now - t0, levelWired ? "yes" : "no");
    Stop();
    return run;
  }

  bool levelWired = false;
};

TEST_F(Sales, TenMinutesOfServingEveryCustomerAtThreeSeeds) {
  for (unsigned seed : {7u, 3u, 12u}) {
    SCOPED_TRACE(seed);
    Stock();
    const RunResult run = Play(seed);
    EXPECT_GT(run.sales, 10);
    EXPECT_GT(run.cards, 0);
    EXPECT_GT(run.cashSales, 0);
    // The wallet holds the start money and every total booked, to the cent.
    EXPECT_EQ(run.endCents, kStartCents + run.bookedCents);
  }
}

}  // namespace
