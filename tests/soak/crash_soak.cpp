// Plays the real game through its automation driver and kills it with SIGKILL at random moments,
// restarting it on the same data folder each time. After every kill the save files must read
// line by line, the preference store must pass its integrity check, and the game must come back
// with exactly what it had acknowledged; a change that spans the preference store and a save
// file (energy paid for a price, money paid for boxes, by command or the laptop's buy button)
// must come back whole or not at all, every box bought must exist exactly once, on its way or
// arrived, whenever the kill landed (a box arriving writes the pending file and the box list),
// every product handed from a box onto a shelf must be in exactly one of the two (the box
// list and the rack file), a furniture box opened must be a rack in the rack file or still a
// box, never both nor neither, and a charge of the box remover spent must have taken its box
// with it (and a box removed must have cost its charge).
//
//   st_crash_soak --game PATH [--kills N] [--long] [--seed S] [--keep]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kSaveFiles[] = {"dataController.json", "productList.json",
                                      "deliveryInfo.json", "boxList.json"};
constexpr const char* kSwitches[] = {"Music", "Sound", "Fps", "Shadow"};
constexpr const char* kSwitchKeys[] = {"music", "sound", "fps", "shadow"};
constexpr const char* kTicket = "ShoeWall0/Shelf0/Ticket";
// Beach flip-flops: 24.00 a box of 8, 10 seconds on their way, no lid. The money and the boxes
// bought always add up to what the shop started with, and the pairs in boxes and on the shoe
// wall to 8 a box.
constexpr int kBoxProduct = 21;
constexpr double kBoxPrice = 24;
constexpr int kPerBox = 8;
constexpr const char* kShelf = "ShoeWall0/Shelf1";
constexpr double kStartMoney = 1200;
// The sock and hat rack: 50.00 a box, 20 seconds on its way; two are bought, opened and put on
// the island's two front zones, then picked up and put back there again and again (the player
// stands 2.2 in front of a zone, turned to it, to hold a rack over it).
constexpr int kRackProduct = 102;
constexpr double kRackPrice = 50;
constexpr const char* kRackBox = "SockHatRack_Box";
constexpr const char* kRackKind = "SockHatRack";
constexpr int kRackBoxes = 2;
constexpr float kZones[kRackBoxes][2] = {{0.f, -5.3f}, {1.9f, -5.3f}};
// The box remover: shown from level 3, with charges for every box the soak can empty.
constexpr int kStartCharges = 500;

// What the game has said it holds: the energy, the sneaker's price as its ticket shows it, and
// the four settings switches.
struct Shop {
  double energy = 0;
  std::string price;
  int switches[4] = {0, 0, 0, 0};
  double money = 0;
  int boxes = 0;      // flip-flop boxes, on their way and arrived
  int inBoxes = 0;    // products left in the boxes
  int onShelf = 0;    // flip-flops on the shoe wall
  int rackBoxes = 0;  // furniture boxes, on their way and arrived
  int racks = 0;      // racks out of them, standing or moved
  int charges = 0;    // the remover's
  int arrivedRackBoxes = 0;
  int arrivedBoxes = 0;   // flip-flop boxes
  int emptyBoxes = 0;     // arrived flip-flop boxes with nothing left in them
  bool carrying = false;  // a rack follows the player

  // Boxes the remover took: each cost a charge.
  int removed() const { return kStartCharges - charges; }
  bool operator==(const Shop& o) const {
    return energy == o.energy && price == o.price && money == o.money && boxes == o.boxes &&
           inBoxes == o.inBoxes && onShelf == o.onShelf && rackBoxes == o.rackBoxes &&
           racks == o.racks && charges == o.charges &&
           std::equal(std::begin(switches), std::end(switches), std::begin(o.switches));
  }
  std::string Text() const {
    std::ostringstream s;
    s << "energy " << energy << ", price " << price << ", money " << money << ", boxes " << boxes
      << " (" << inBoxes << " in them, " << onShelf << " on the shelf), rack boxes " << rackBoxes
      << ", racks " << racks << ", charges " << charges << ", switches " << switches[0]
      << switches[1] << switches[2] << switches[3];
    return s.str();
  }
};

// One running copy of the game with its standard input and output on pipes.
class Game {
 public:
  Game(const std::string& binary, const std::string& dir, unsigned seed) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      const int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, 2);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      const std::string s = std::to_string(seed);
      execl(binary.c_str(), binary.c_str(), "--automation", "--data-dir", dir.c_str(), "--seed",
            s.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Game() {
    Kill();
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool running() const { return pid_ > 0; }

  // Sends one command without waiting for its answer.
  bool Post(const std::string& line) {
    const std::string l = line + "\n";
    return write(to_, l.data(), l.size()) == static_cast<ssize_t>(l.size());
  }
  // The next answer line; none when the game ended or said nothing for a minute.
  std::optional<Json> Answer() {
    for (;;) {
      const auto nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        try {
          return Json::parse(line);
        } catch (const Json::exception&) {
          return std::nullopt;
        }
      }
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, 60000) <= 0) return std::nullopt;
      char buf[65536];
      const ssize_t n = read(from_, buf, sizeof buf);
      if (n <= 0) return std::nullopt;
      buffer_.append(buf, static_cast<std::size_t>(n));
    }
  }
  std::optional<Json> Send(const std::string& line) {
    if (!Post(line)) return std::nullopt;
    return Answer();
  }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  std::string buffer_;
};

std::string ProductRecord() {
  return R"({"id":1,"name":"Canvas Sneaker","price":0,"costPrice":0,"marketPrice":0,)"
         R"("maxMarketPrice":0,"icon":"","myListId":-1,"localPos":{"x":0,"y":0,"z":0},)"
         R"("scaleOnCase":{"x":1,"y":1,"z":1},"rotate":{"x":0,"y":0,"z":0},"canSell":true})";
}

// One shoe wall with sneakers on its bottom shelf, so that a ticket is there to price, and energy
// enough that every price near the top of the range is paid for.
bool WriteShop(const std::string& dir) {
  {
    auto prefs = eng::PrefStore::Open(dir + "/prefs.db");
    if (!prefs || !prefs->SetFloat("energy", 100000.f) ||
        !prefs->SetFloat("money", static_cast<float>(kStartMoney)) ||
        !prefs->SetInt("levelIndex", 3) || !prefs->SetInt("garbageUse", kStartCharges))
      return false;
  }
  const std::string saves = dir + "/Resources/Saves/";
  fs::create_directories(saves);
  const std::string p = ProductRecord();
  std::ofstream(saves + "dataController.json")
      << R"({"standId":1,"keyId":0,"position":{"x":-0.3,"y":0,"z":-7.4},)"
      << R"("rotation":{"x":0,"y":1,"z":0,"w":0},"shelfsData":[{"products":[)" << p << "," << p
      << R"(]},{"products":[]},{"products":[]},{"products":[]}]})"
      << "\n";
  return true;
}

// Problems with what a kill left on disk, before the game touches it again.
std::vector<std::string> CheckFiles(const std::string& dir) {
  std::vector<std::string> problems;
  const std::string saves = dir + "/Resources/Saves/";
  for (const char* f : kSaveFiles) {
    std::ifstream in(saves + f, std::ios::binary);
    if (!in) continue;  // a missing file is made again at start
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      if (line.empty()) continue;
      bool object = false;
      try {
        object = Json::parse(line).is_object();
      } catch (const Json::exception&) {
      }
      if (!object)
        problems.push_back(std::string(f) + " line " + std::to_string(n) + " is damaged");
    }
  }
  for (const auto& e : fs::directory_iterator(saves)) {
    const std::string name = e.path().filename().string();
    if (name.find(".damaged") != std::string::npos)
      problems.push_back(name + " was kept as damaged");
  }
  sqlite3* db = nullptr;
  const std::string prefs = dir + "/prefs.db";
  if (fs::exists(prefs)) {
    if (sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      problems.push_back("prefs.db does not open");
    } else {
      sqlite3_stmt* q = nullptr;
      std::string result = "no answer";
      if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK &&
          sqlite3_step(q) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      sqlite3_finalize(q);
      if (result != "ok") problems.push_back("prefs.db fails its integrity check: " + result);
    }
    sqlite3_close(db);
  }
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find("prefs.db.damaged") == 0)
      problems.push_back(e.path().filename().string() + " was kept as damaged");
  return problems;
}

// Leftover temporary files once the game has started again.
std::vector<std::string> CheckTemporaries(const std::string& dir) {
  std::vector<std::string> left;
  for (const std::string& folder : {dir, dir + "/Resources/Saves"})
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().extension() == ".tmp") left.push_back(e.path().filename().string());
  return left;
}

std::optional<Shop> Read(Game& g) {
  Shop s;
  auto state = g.Send(R"({"cmd":"state"})");
  auto world = g.Send(R"({"cmd":"world","name":"ShoeWall0"})");
  auto prefs = g.Send(R"({"cmd":"prefs"})");
  if (!state || !world || !prefs || (*state)["ok"] != true || (*state)["scene"] != 1)
    return std::nullopt;
  s.energy = (*state)["energy"].get<double>();
  s.money = (*state)["money"].get<double>();
  for (const Json& b : (*world)["boxes"]) {
    if (b["template"] == kRackBox) {
      ++s.rackBoxes;
      if (b["state"] == "arrived") ++s.arrivedRackBoxes;
      continue;
    }
    ++s.boxes;
    s.inBoxes += b["count"].get<int>();
    if (b["state"] == "arrived") ++s.arrivedBoxes;
    if (b["state"] == "arrived" && b["count"] == 0) ++s.emptyBoxes;
  }
  for (const Json& r : (*world)["racks"]) {
    if (r["name"] == "ShoeWall0")
      for (const Json& sh : r["shelves"])
        if (sh["productId"] == kBoxProduct) s.onShelf += sh["count"].get<int>();
    if (r["name"].get<std::string>().rfind(kRackKind, 0) == 0) {
      ++s.racks;
      s.carrying = s.carrying || r["moving"] == true;
    }
  }
  s.charges = (*world)["remover"]["charges"].get<int>();
  for (const Json& t : (*world)["tickets"])
    if (t["rack"] == "ShoeWall0" && t["shelf"] == "Shelf0") s.price = t["price"];
  for (const Json& p : (*prefs)["prefs"])
    for (int i = 0; i < 4; ++i)
      if (p["key"] == kSwitchKeys[i]) s.switches[i] = p["value"].get<int>();
  return s;
}

struct RackSpot {
  std::string name;  // a rack out of a box (loaded racks are named after their kind and line)
  float x = 0.f, z = 0.f;
};

// The racks out of boxes, standing or moved.
std::vector<RackSpot> Racks(Game& g) {
  std::vector<RackSpot> out;
  auto world = g.Send(R"({"cmd":"world","name":"-"})");
  if (world)
    for (const Json& r : (*world)["racks"])
      if (r["name"].get<std::string>().rfind(kRackKind, 0) == 0)
        out.push_back({r["name"], r["position"]["x"], r["position"]["z"]});
  return out;
}

// Stands the player so that the rack it moves is over the zone at (x, z).
void StandBefore(Game& g, float x, float z) {
  g.Send(R"({"cmd":"player","x":)" + std::to_string(x) + R"(,"z":)" + std::to_string(z + 2.2f) +
         R"(,"yaw":0})");
  g.Send(R"({"cmd":"step","seconds":0.1})");
}

// Stands the player before the first zone without a rack on it.
void StandBeforeFreeZone(Game& g) {
  const std::vector<RackSpot> racks = Racks(g);
  for (const auto& zone : kZones) {
    const bool taken = std::any_of(racks.begin(), racks.end(), [&](const RackSpot& r) {
      return std::abs(r.x - zone[0]) < 0.3f && std::abs(r.z - zone[1]) < 0.3f;
    });
    if (!taken) return StandBefore(g, zone[0], zone[1]);
  }
}

std::string UiText(Game& g, const std::string& name) {
  auto ui = g.Send(R"({"cmd":"ui"})");
  if (!ui) return "";
  for (const Json& e : (*ui)["elements"])
    if (e["name"] == name) return e["text"];
  return "";
}

// Before the first kill: the rack's box and a box of flip-flops bought and arrived, and the
// flip-flops handed onto the shoe wall, so that the rack's steps and the remover have work
// from the first round on (boxes bought later queue behind one another, and the shoe wall has
// room for no second box's pairs: the remover has this one empty box to take).
bool Prepare(Game& g, std::optional<Shop>& acknowledged) {
  // Boxes arriving pile up at the delivery point, where one hides the one under it: each
  // rack's box is thrown aside as it comes (the first by name is picked up, so it may be the
  // same box again; each throw goes another way), so that no two lie on each other.
  auto arrive = [&g](int racks, int boxes) {
    for (int s = 0; s < 60; ++s) {
      g.Send(R"({"cmd":"step","seconds":1})");
      const auto now = Read(g);
      if (now && now->arrivedRackBoxes == racks && now->arrivedBoxes == boxes) return;
    }
  };
  for (int i = 0; i < kRackBoxes; ++i) {
    g.Send(R"({"cmd":"order","productId":)" + std::to_string(kRackProduct) + R"(,"count":1})");
    arrive(i + 1, 0);
    g.Send(R"({"cmd":"aim","object":")" + std::string(kRackBox) + R"("})");
    g.Send(R"({"cmd":"step","seconds":0.2})");  // the view catches up with a long way
    g.Send(R"({"cmd":"tap","object":")" + std::string(kRackBox) + R"("})");
    // Each thrown a different way into the shop.
    g.Send(R"({"cmd":"player","x":2.4,"z":-1.0,"yaw":)" + std::to_string(i * 80 - 40) + "}");
    g.Send(R"({"cmd":"step","seconds":0.1})");
    g.Send(R"({"cmd":"click","ui":"ThrowButton"})");
    g.Send(R"({"cmd":"step","seconds":2})");
  }
  g.Send(R"({"cmd":"order","productId":)" + std::to_string(kBoxProduct) + R"(,"count":1})");
  arrive(kRackBoxes, 1);
  g.Send(R"({"cmd":"aim","object":"FlipFlop_Box"})");
  g.Send(R"({"cmd":"step","seconds":0.2})");
  g.Send(R"({"cmd":"tap","object":"FlipFlop_Box"})");
  g.Send(R"({"cmd":"step","seconds":0.1})");
  // Shelves 2 and 3 take the box's pairs; shelf 1 is left to the hand-outs played later.
  for (const char* shelf : {"ShoeWall0/Shelf2", "ShoeWall0/Shelf3"}) {
    g.Send(R"({"cmd":"aim","object":")" + std::string(shelf) + R"("})");
    g.Send(R"({"cmd":"step","seconds":0.05})");
    for (int i = 0; i < kPerBox / 2; ++i) {
      g.Send(R"({"cmd":"click","ui":"HandButton"})");
      g.Send(R"({"cmd":"step","seconds":0.5})");
    }
  }
  g.Send(R"({"cmd":"click","ui":"ThrowButton"})");
  g.Send(R"({"cmd":"step","seconds":1})");
  const auto now = Read(g);
  if (!now || now->arrivedRackBoxes != kRackBoxes || now->emptyBoxes != 1) return false;
  acknowledged = *now;
  return true;
}

struct Options {
  std::string game;
  int kills = 30;
  unsigned seed = 1;
  bool keep = false;
};

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--game") {
      if (const char* v = next()) o.game = v;
    } else if (a == "--kills") {
      const char* v = next();
      o.kills = v ? std::atoi(v) : 0;
    } else if (a == "--long") {
      o.kills = 500;
    } else if (a == "--seed") {
      const char* v = next();
      o.seed = v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : 1;
    } else if (a == "--keep") {
      o.keep = true;
    } else {
      std::fprintf(stderr, "crash soak: unknown option '%s'\n", a.c_str());
      return std::nullopt;
    }
  }
  if (o.game.empty() || o.kills <= 0) {
    std::fprintf(stderr, "usage: st_crash_soak --game PATH [--kills N] [--long] [--seed S]\n");
    return std::nullopt;
  }
  return o;
}

int Soak(const Options& options) {
  std::string tmpl = (fs::temp_directory_path() / "st-soak-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 2;
  const std::string dir = tmpl;
  if (!WriteShop(dir)) {
    std::fprintf(stderr, "crash soak: cannot prepare the shop in %s\n", dir.c_str());
    return 2;
  }
  std::mt19937 rng(options.seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  int damaged = 0, lost = 0, failures = 0, kills = 0, paidKills = 0, orderKills = 0, handKills = 0;
  int rackKills = 0, placeKills = 0, removerKills = 0;
  std::optional<Shop> acknowledged;  // none before the first start
  std::optional<Shop> inFlight;      // what an unanswered change would make of it
  double worth = kStartMoney;        // the money and the boxes bought, together
  const auto started = std::chrono::steady_clock::now();

  for (int round = 0; round < options.kills; ++round) {
    for (const std::string& p : CheckFiles(dir)) {
      std::printf("round %d: %s\n", round, p.c_str());
      ++damaged;
    }
    Game g(options.game, dir, static_cast<unsigned>(round + 1));
    auto loaded = g.Send(R"({"cmd":"step","seconds":4})");
    const auto shop = loaded ? Read(g) : std::nullopt;
    if (!shop) {
      std::printf("round %d: the game did not come back\n", round);
      ++failures;
      break;
    }
    for (const std::string& t : CheckTemporaries(dir)) {
      std::printf("round %d: temporary file %s was left after start\n", round, t.c_str());
      ++damaged;
    }
    if (acknowledged && !(*shop == *acknowledged) && !(inFlight && *shop == *inFlight)) {
      std::printf("round %d: came back with %s; acknowledged %s%s%s\n", round, shop->Text().c_str(),
                  acknowledged->Text().c_str(), inFlight ? "; in flight " : "",
                  inFlight ? inFlight->Text().c_str() : "");
      ++lost;
    }
    // Every box bought is on its way, lying, removed for a charge, or a rack.
    const double value = shop->money + kBoxPrice * (shop->boxes + shop->removed()) +
                         kRackPrice * (shop->rackBoxes + shop->racks);
    if (value != worth) {
      std::printf(
          "round %d: %d boxes, %d removed, %d rack boxes, %d racks and %.2f money do not add up "
          "to %.2f\n",
          round, shop->boxes, shop->removed(), shop->rackBoxes, shop->racks, shop->money, worth);
      ++lost;
      worth = value;  // told once, not again every round
    }
    if (shop->inBoxes + shop->onShelf != kPerBox * (shop->boxes + shop->removed())) {
      std::printf("round %d: %d products in boxes and %d on the shelf for %d boxes (%d removed)\n",
                  round, shop->inBoxes, shop->onShelf, shop->boxes, shop->removed());
      ++lost;
    }
    acknowledged = *shop;
    inFlight.reset();
    if (round == 0 && !Prepare(g, acknowledged)) {
      std::printf("round 0: the racks' boxes and the first box did not arrive\n");
      ++failures;
      break;
    }

    // Play a few changes, then kill during one of them.
    const int actions = uniform(1, 5);
    const int killAt = uniform(0, actions - 1);
    for (int a = 0; a < actions; ++a) {
      const bool last = a == killAt;
      // A quarter of the changes are prices, most of them near the top where energy pays; a
      // quarter are orders, whose boxes then arrive during the steps; a quarter hand a product
      // from a box onto the shoe wall.
      // A tenth work the rack (buying it, opening its box, putting it down), a tenth remove an
      // emptied box.
      // (While there is an empty box, half the changes are its removal, until it is gone.)
      const int pick = acknowledged->emptyBoxes > 0 && uniform(0, 1) ? 7 : uniform(0, 9);
      const int kind = pick < 2    ? 0
                       : pick < 4  ? 3
                       : pick < 6  ? 4
                       : pick == 6 ? 5
                       : pick == 7 ? 6
                                   : uniform(1, 2);
      std::string commit;
      bool closeScreen = false;
      bool placing = false;
      Shop after = *acknowledged;
      if (kind == 0) {
        // A price: the energy it costs and the price written are one change.
        g.Send(R"({"cmd":"aim","object":")" + std::string(kTicket) + R"("})");
        g.Send(R"({"cmd":"tap","object":")" + std::string(kTicket) + R"(","hold":0.1})");
        g.Send(R"({"cmd":"step","seconds":0.05})");
        const int price = uniform(0, 4) ? uniform(24, 28) : uniform(12, 23);
        g.Send(R"({"cmd":"set","ui":"PriceSlider","value":)" + std::to_string(price) + "}");
        const std::string shown = UiText(g, "PriceValueText");
        const double cost =
            shown == acknowledged->price ? 0 : std::atof(UiText(g, "PriceEnergyText").c_str());
        if (cost <= acknowledged->energy) {
          after.energy = acknowledged->energy - cost;
          after.price = shown;
        }
        commit = R"({"cmd":"click","ui":"PriceOkButton"})";
      } else if (kind == 1) {
        const int s = uniform(0, 3);
        g.Send(R"({"cmd":"click","ui":"SettingsButton"})");
        after.switches[s] = acknowledged->switches[s] == 1 ? 0 : 1;
        commit = R"({"cmd":"click","ui":")" + std::string(kSwitches[s]) + R"(Switch"})";
      } else if (kind == 3) {
        // Money paid and the boxes' records written are one change.
        const int n = uniform(1, 2);
        if (acknowledged->money >= kBoxPrice * n) {
          after.money = acknowledged->money - kBoxPrice * n;
          after.boxes = acknowledged->boxes + n;
          after.inBoxes = acknowledged->inBoxes + kPerBox * n;
        }
        if (uniform(0, 1)) {
          commit = R"({"cmd":"order","productId":)" + std::to_string(kBoxProduct) + R"(,"count":)" +
                   std::to_string(n) + "}";
        } else {
          // The same through the laptop's screen: the cart paid with its buy button.
          g.Send(R"({"cmd":"aim","object":"Laptop"})");
          g.Send(R"({"cmd":"tap","object":"Laptop"})");
          g.Send(R"({"cmd":"step","seconds":0.05})");
          for (int i = 1; i < n; ++i)
            g.Send(R"({"cmd":"click","ui":"StoreCard)" + std::to_string(kBoxProduct) + R"(Plus"})");
          g.Send(R"({"cmd":"click","ui":"StoreCard)" + std::to_string(kBoxProduct) + R"(Add"})");
          commit = R"({"cmd":"click","ui":"CartBuyButton"})";
          closeScreen = true;
        }
      } else if (kind == 4 && acknowledged->inBoxes > 0) {
        // The box's count in the box list and the product in the rack file are one change.
        // (The first box by name is picked up; once it is empty the hand-outs give nothing.)
        g.Send(R"({"cmd":"aim","object":"FlipFlop_Box"})");
        g.Send(R"({"cmd":"tap","object":"FlipFlop_Box"})");
        g.Send(R"({"cmd":"aim","object":")" + std::string(kShelf) + R"("})");
        g.Send(R"({"cmd":"step","seconds":0.05})");
        auto world = g.Send(R"({"cmd":"world","name":"ShoeWall0"})");
        int held = 0, room = 0;
        if (world) {
          for (const Json& b : (*world)["boxes"])
            if (b["held"] == true) held = b["count"];
          for (const Json& r : (*world)["racks"])
            if (r["name"] == "ShoeWall0") {
              const Json& sh = r["shelves"][1];
              const bool fits = sh["productId"].is_null() || sh["productId"] == kBoxProduct;
              room = fits ? sh["places"].get<int>() - sh["count"].get<int>() : 0;
            }
        }
        if (held > 0 && room > 0) {
          after.inBoxes = acknowledged->inBoxes - 1;
          after.onShelf = acknowledged->onShelf + 1;
        }
        commit = R"({"cmd":"click","ui":"HandButton"})";
      } else if (kind == 5) {
        // The rack's life: bought once; its box opened, which takes the box out of the box list
        // and puts the rack in the rack file in one change; put down on the island's free zone;
        // then picked up and put down there again.
        if (acknowledged->carrying) {
          StandBeforeFreeZone(g);
          commit = R"({"cmd":"click","ui":"PlaceButton"})";
          placing = true;
        } else if (acknowledged->arrivedRackBoxes > 0) {
          g.Send(R"({"cmd":"aim","object":")" + std::string(kRackBox) + R"("})");
          g.Send(R"({"cmd":"step","seconds":0.2})");  // the view catches up with a long way
          g.Send(R"({"cmd":"tap","object":")" + std::string(kRackBox) + R"("})");
          after.rackBoxes = acknowledged->rackBoxes - 1;
          after.racks = acknowledged->racks + 1;
          after.arrivedRackBoxes = acknowledged->arrivedRackBoxes - 1;
          commit = R"({"cmd":"click","ui":"OpenCloseButton"})";
        } else if (acknowledged->racks > 0) {
          // A hold on the standing rack lifts it, and it goes down on the zone again, which
          // rewrites the rack file.
          const std::vector<RackSpot> racks = Racks(g);
          if (!racks.empty()) {
            const RackSpot& rack =
                racks[static_cast<std::size_t>(uniform(0, static_cast<int>(racks.size()) - 1))];
            g.Send(R"({"cmd":"aim","object":")" + rack.name + R"(/Shelf0"})");
            g.Send(R"({"cmd":"step","seconds":0.2})");
            g.Send(R"({"cmd":"tap","object":")" + rack.name + R"(/Shelf0","hold":2.7})");
            StandBefore(g, rack.x, rack.z);
          }
          commit = R"({"cmd":"click","ui":"PlaceButton"})";
          placing = true;
        } else {
          commit = R"({"cmd":"step","seconds":2})";  // the rack's box is on its way
        }
      } else if (kind == 6 && acknowledged->boxes > 0) {
        // The remover takes the empty box in the hands for a charge, both in one change; a box
        // with products left stays, and nothing is paid.
        g.Send(R"({"cmd":"aim","object":"FlipFlop_Box"})");
        g.Send(R"({"cmd":"step","seconds":0.2})");
        g.Send(R"({"cmd":"tap","object":"FlipFlop_Box"})");
        g.Send(R"({"cmd":"step","seconds":0.05})");
        auto world = g.Send(R"({"cmd":"world","name":"-"})");
        bool empty = false;
        if (world)
          for (const Json& b : (*world)["boxes"])
            if (b["held"] == true) empty = b["count"] == 0;
        if (empty) {
          after.boxes = acknowledged->boxes - 1;
          after.charges = acknowledged->charges - 1;
        }
        commit = R"({"cmd":"click","ui":"remover"})";
      } else {
        commit = R"({"cmd":"step","seconds":)" + std::to_string(uniform(1, 40) / 10.0) + "}";
      }
      if (last) {
        // The kill lands anywhere from before the command is read to well after its answer.
        inFlight = after;
        if (after.energy != acknowledged->energy) ++paidKills;
        if (after.boxes != acknowledged->boxes) ++orderKills;
        if (after.onShelf != acknowledged->onShelf) ++handKills;
        if (after.racks != acknowledged->racks) ++rackKills;
        if (placing) ++placeKills;
        if (after.charges != acknowledged->charges) ++removerKills;
        g.Post(commit);
        std::this_thread::sleep_for(
            std::chrono::microseconds(uniform(0, uniform(0, 3) ? 8000 : 40000)));
        g.Kill();
        ++kills;
        break;
      }
      if (!g.Send(commit)) break;
      if (kind == 1) g.Send(R"({"cmd":"click","ui":"SettingsCloseButton"})");
      if (closeScreen) {
        // A cart left unpaid (not enough money) is emptied, and the world is free again a
        // second after the screen closes.
        g.Send(R"({"cmd":"click","ui":"CartClearButton"})");
        g.Send(R"({"cmd":"click","ui":"StoreCloseButton"})");
        g.Send(R"({"cmd":"step","seconds":1.1})");
      }
      // Free hands for the taps of the next changes.
      if (kind == 4 || kind == 6) g.Send(R"({"cmd":"click","ui":"ThrowButton"})");
      // A rack out of its box goes straight down on the free zone, so that the taps of the next
      // changes find free hands.
      if (kind == 5 && after.racks != acknowledged->racks) {
        StandBeforeFreeZone(g);
        g.Send(R"({"cmd":"click","ui":"PlaceButton"})");
      }
      g.Send(R"({"cmd":"step","seconds":0.1})");
      if (auto now = Read(g)) acknowledged = *now;
    }
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "crash soak: %d kills (%d during a paid price, %d during an order, %d during a hand-out, "
      "%d opening a rack's box, %d putting a rack down, %d during a removal) in %.0f s, "
      "%d damaged files, %d lost or half-made changes\n",
      kills, paidKills, orderKills, handKills, rackKills, placeKills, removerKills, seconds,
      damaged, lost);
  if (!options.keep)
    fs::remove_all(dir);
  else
    std::printf("data folder kept: %s\n", dir.c_str());
  return damaged == 0 && lost == 0 && failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const auto opt = Parse(argc, argv);
    if (!opt) return 2;
    signal(SIGPIPE, SIG_IGN);
    return Soak(*opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crash soak: %s\n", e.what());
    return 2;
  }
}
