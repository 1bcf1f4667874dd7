// Automation about the people of the street: who is where doing what, the line, the shop's
// count and limit, and the conditions a step can wait for.
#include <algorithm>
#include <cmath>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/World.h"
#include "engine/nav/NavSurface.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Character.h"
#include "game/customers/AI_Controller.h"
#include "game/customers/Payment.h"
#include "game/data/JsonRecord.h"

namespace app {

using Json = Automation::Json;

namespace {

// Room in the crowd for the passers-by and the player besides the customers.
constexpr int kCrowdSpare = 32;
// The highest limit a command may set. Together with the spare room it bounds the crowd requested
// here at 532 agents.
constexpr double kMaxAILimit = 500;

const char* StageName(game::AI_Character::Stage s) {
  using S = game::AI_Character::Stage;
  switch (s) {
    case S::Created:
      return "created";
    case S::PassingBy:
      return "passingBy";
    case S::Shopping:
      return "shopping";
    case S::InLine:
      return "inLine";
    case S::Leaving:
      return "leaving";
  }
  // Reached only by a value outside the enum.
  return "";
}

// The characters in the scene, in the order they were made; those about to be removed left out.
std::vector<const game::AI_Character*> Characters(eng::World& world) {
  // The shared source for the conditions and the report, so both leave out the same characters.
  std::vector<const game::AI_Character*> out;
  for (const game::AI_Character* c : world.FindObjectsOfType<game::AI_Character>())
    if (!c->gameObject()->pendingDestroy()) out.push_back(c);
  return out;
}

// An empty string stands for no payment being offered; AnyPaying relies on this when it looks at
// the first character.
const char* Offered(const game::AI_Character& c) { return c.payment ? c.payment->offered() : ""; }

bool AnyInLine(eng::World& world) {
  const auto all = Characters(world);
  return std::any_of(all.begin(), all.end(), [](const auto* c) { return c->inLine(); });
}

bool AnyPaying(eng::World& world) {
  const auto all = Characters(world);
  return std::any_of(all.begin(), all.end(), [](const auto* c) { return *Offered(*c) != '\0'; });
}

// Also true when the scene has no characters at all. Passers-by don't count, so the street need
// not be empty for it to hold.
bool NoCustomers(eng::World& world) {
  const auto all = Characters(world);
  return std::none_of(all.begin(), all.end(), [](const auto* c) { return c->isCustomer; });
}

struct Condition {
  const char* name;
  bool (*holds)(eng::World&);
};
// The single list behind StepCondition and StepConditionNames: a new entry becomes usable in
// "until" and appears in its error message without further changes.
constexpr Condition kConditions[] = {
    {"customerInLine", AnyInLine},
    {"customerPaying", AnyPaying},
    {"noCustomers", NoCustomers},
};

Json ShopJson(const game::AI_Controller* ai) {
  if (!ai) return nullptr;
  return {{"open", ai->isShopOpen},
          {"totalAI", ai->shopInCounter.totalAI},
          {"maxAI", ai->shopInCounter.maxAI}};
}

}  // namespace

void Automation::RegisterCustomers() {
  static constexpr NamedCommand kCommands[] = {
      {"customers", &Automation::Customers},
  };
  Register(kCommands);
}

void Automation::CustomersJson(eng::World& world, Json& reply) {
  Json list = Json::array();
  // Gathered in creation order while the main list is built, then sorted by ticket below.
  // "characters" and "line" can therefore name the same people in different orders.
  std::vector<const game::AI_Character*> line;
  for (const game::AI_Character* c : Characters(world)) {
    const eng::Vec3 p = c->gameObject()->position();
    Json o = Json::object();
    o["name"] = c->gameObject()->name();
    o["customer"] = c->isCustomer;
    o["stage"] = StageName(c->stage());
    o["iAmDoing"] = c->iAmDoing;
    o["bag"] = c->bag ? c->bag->totalProduct() : 0;
    o["position"] = {{"x", game::FloatForJson(p.x)},
                     {"y", game::FloatForJson(p.y)},
                     {"z", game::FloatForJson(p.z)}};
    o["payment"] = Offered(*c);
    list.push_back(std::move(o));
    if (c->inLine()) line.push_back(c);
  }
  // The lower ticket comes first: tickets 7, 3 and 5 are listed as 3, 5, 7.
  std::sort(line.begin(), line.end(),
            [](const auto* a, const auto* b) { return a->lineTicket() < b->lineTicket(); });
  Json names = Json::array();
  for (const auto* c : line) names.push_back(c->gameObject()->name());
  reply["characters"] = std::move(list);
  reply["line"] = std::move(names);
  reply["shop"] =
      ShopJson(game::AI_Controller::HasInstance() ? game::AI_Controller::Instance() : nullptr);
}

bool Automation::StepCondition(const std::string& name, bool& holds) {
  for (const Condition& c : kConditions) {
    // An unknown name leaves holds untouched, so the caller must look at the return value first.
    if (name != c.name) continue;
    holds = c.holds(app_.world());
    return true;
  }
  return false;
}

std::string Automation::StepConditionNames() {
  std::string names;
  // The separator goes before each name but the first, giving "customerInLine, customerPaying,
  // noCustomers".
  for (const Condition& c : kConditions) names += std::string(names.empty() ? "" : ", ") + c.name;
  return names;
}

bool Automation::Customers(const Json& c, Json& r, std::string& e) {
  if (!game::AI_Controller::HasInstance()) {
    e = "there are no customers in this scene";
    return false;
  }
  game::AI_Controller* ai = game::AI_Controller::Instance();
  // Optional: without it the command changes nothing and only reports the shop.
  if (c.contains("maxAI")) {
    double maxAI;
    if (!Number(c, "maxAI", 0, kMaxAILimit, maxAI, e)) return false;
    // Refused here because the cast below would cut 2.5 down to 2 without a word. Both checks come
    // before the limit is written, so a bad value leaves it as it was.
    if (maxAI != std::floor(maxAI)) {
      e = "\"maxAI\" must be a whole number";
      return false;
    }
    ai->shopInCounter.maxAI = static_cast<int>(maxAI);
    // A crowd too small for them would leave the newcomers standing at the spawn point.
    auto* nav = app_.world().service<eng::NavSurface>();
    // The crowd only grows. A limit of 100 needs 132 agents, so a crowd of 128 is raised and
    // rebuilt; a later limit of 50 needs 82 and leaves it at 132. The new size is set before
    // Rebuild so that the rebuild can use it, and a scene without a nav surface skips this step.
    if (nav && nav->settings.maxAgents < ai->shopInCounter.maxAI + kCrowdSpare) {
      nav->settings.maxAgents = ai->shopInCounter.maxAI + kCrowdSpare;
      nav->Rebuild();
    }
  }
  r["shop"] = ShopJson(ai);
  return true;
}

}  // namespace app
