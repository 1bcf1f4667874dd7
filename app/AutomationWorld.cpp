// Automation commands about the 3D world: the sticks, the player and the objects.
#include <cmath>

#include "app/Automation.h"
#include "app/GameApp.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Widgets.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/UIManager.h"
#include "game/data/JsonRecord.h"
#include "game/player/JoystickController.h"
#include "game/player/Movement.h"
#include "game/player/Player.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"
#include "game/shelves/Ticket.h"
#include "game/stock/Carry.h"
#include "game/stock/SelectableObject.h"
#include "game/ui/SelectableUI.h"

namespace app {

using Json = Automation::Json;

namespace {

Json Vec(const eng::Vec3& v) {
  return {{"x", game::FloatForJson(v.x)},
          {"y", game::FloatForJson(v.y)},
          {"z", game::FloatForJson(v.z)}};
}

// Interface elements are listed by "ui"; "world" lists what stands in the 3D scene.
bool UnderCanvas(const eng::GameObject& g) {
  for (const eng::GameObject* p = &g; p; p = p->parent())
    if (p->GetComponent<eng::ui::Canvas>()) return true;
  return false;
}

Json ObjectsJson(eng::World& world, const std::string& prefix) {
  Json list = Json::array();
  world.ForEachObject([&](eng::GameObject& g) {
    if (UnderCanvas(g)) return;
    if (!prefix.empty() && g.name().compare(0, prefix.size(), prefix) != 0) return;
    Json o = Json::object();
    o["name"] = g.name();
    // The last component is the most particular one (a collider after its mesh, a game rule after
    // both).
    o["kind"] = g.components().empty() ? "Object" : g.components().back()->TypeName();
    o["position"] = Vec(g.position());
    o["active"] = g.activeInHierarchy();
    list.push_back(std::move(o));
  });
  return list;
}

// Every price ticket, hidden ones too, with the price it shows.
Json TicketsJson(eng::World& world) {
  Json tickets = Json::array();
  for (const game::Ticket* t : world.FindObjectsOfType<game::Ticket>(true)) {
    Json o = Json::object();
    o["name"] = t->gameObject()->name();
    o["shelf"] = t->shelf ? t->shelf->gameObject()->name() : "";
    o["rack"] = t->shelf && t->shelf->rack ? t->shelf->rack->gameObject()->name() : "";
    o["price"] = t->priceTxt ? t->priceTxt->text : "";
    o["visible"] = t->gameObject()->activeInHierarchy();
    tickets.push_back(std::move(o));
  }
  return tickets;
}

// What one shelf shows: the product on top, how many lie there, how many fit.
Json ShelfJson(const game::Shelf* s) {
  Json so = Json::object();
  int count = 0;
  for (const game::ProductBehaviour* p :
       s ? s->productBehaviours : std::vector<eng::Link<game::ProductBehaviour>>{})
    count += p != nullptr;
  const game::ProductBehaviour* top = s ? s->getFromList() : nullptr;
  so["productId"] = top ? Json(top->product.id) : Json();
  so["product"] = top ? Json(top->product.name) : Json();
  so["count"] = count;
  so["places"] = s ? static_cast<int>(s->productBehaviours.size()) : 0;
  return so;
}

// Every rack standing in the scene, and what each of its shelves shows.
Json RacksJson(eng::World& world) {
  Json racks = Json::array();
  for (const game::Rack* rack : world.FindObjectsOfType<game::Rack>()) {
    const eng::GameObject* g = rack->gameObject();
    const eng::Quat q = g->rotation();
    Json o = Json::object();
    o["name"] = g->name();
    o["standId"] = rack->standData.standId;
    o["keyId"] = rack->standData.keyId;
    o["position"] = Vec(g->position());
    o["rotation"] = {{"x", game::FloatForJson(q.x)},
                     {"y", game::FloatForJson(q.y)},
                     {"z", game::FloatForJson(q.z)},
                     {"w", game::FloatForJson(q.w)}};
    Json shelves = Json::array();
    for (const game::Shelf* s : rack->shelves) shelves.push_back(ShelfJson(s));
    o["shelves"] = std::move(shelves);
    // While moved: whether it may be put down where it is.
    auto* carry = g->GetComponent<game::Carry>();
    o["moving"] = carry && carry->isMove;
    o["placeable"] = carry && carry->isMove && carry->isAvailablePlace();
    racks.push_back(std::move(o));
  }
  return racks;
}

// The one hint line, or null while it is hidden.
Json DescriptionJson() {
  const game::SelectableUI* hints =
      game::UIManager::HasInstance() ? game::UIManager::Instance()->selectableUI : nullptr;
  return hints && hints->description.isOpen() ? Json(hints->description.text()) : Json();
}

}  // namespace

void Automation::RegisterWorld() {
  static constexpr NamedCommand kCommands[] = {
      {"stick", &Automation::Stick},
      {"player", &Automation::Player},
      {"world", &Automation::World},
  };
  Register(kCommands);
  RegisterCheckout();
}

bool Automation::Stick(const Json& c, Json&, std::string& e) {
  std::string which;
  if (!String(c, "which", which, e)) return false;
  if (which != "move" && which != "turn") {
    e = "\"which\" must be move or turn";
    return false;
  }
  double x, y;
  if (!Number(c, "x", -1, 1, x, e) || !Number(c, "y", -1, 1, y, e)) return false;
  auto* sticks = app_.world().FindObjectOfType<game::JoystickController>(true);
  eng::ui::Joystick* stick = sticks ? (which == "move" ? sticks->move : sticks->turn) : nullptr;
  if (!stick) {
    e = "there are no sticks in this scene";
    return false;
  }
  // Held where it is put, as a thumb resting on the stick; (0, 0) lifts the thumb.
  const eng::Vec2 v{static_cast<float>(x), static_cast<float>(y)};
  stick->Feed(v, v != eng::Vec2(0.f));
  return true;
}

bool Automation::Player(const Json& c, Json& r, std::string& e) {
  auto* movement = app_.world().FindObjectOfType<game::Movement>();
  if (!movement) {
    e = "there is no player in this scene";
    return false;
  }
  eng::GameObject* body = movement->gameObject();
  // Optionally stands the player on the floor at x, z turned yaw degrees, level, through its
  // own turning so that the view agrees.
  if (c.contains("x") || c.contains("z") || c.contains("yaw")) {
    double x, z, yaw;
    if (!Number(c, "x", -1000, 1000, x, e) || !Number(c, "z", -1000, 1000, z, e) ||
        !Number(c, "yaw", -360, 360, yaw, e))
      return false;
    body->SetPosition({static_cast<float>(x), 0.f, static_cast<float>(z)});
    if (auto* rb = body->GetComponent<eng::Rigidbody>()) rb->SetVelocity(eng::Vec3(0.f));
    const float pitch = movement->pitch() > 180.f ? movement->pitch() - 360.f : movement->pitch();
    movement->RotateY(static_cast<float>(yaw) - movement->yaw());
    movement->RotateX(-pitch);
    body->SetRotation(game::YawRotation(static_cast<float>(yaw)));
    if (movement->frontCamera) movement->frontCamera->SetLocalRotation(eng::Identity());
  }
  r["position"] = Vec(body->position());
  r["yaw"] = game::FloatForJson(movement->yaw());
  const float p = movement->pitch();
  r["pitch"] = game::FloatForJson(p > 180.f ? p - 360.f : p);
  const auto* rb = body->GetComponent<eng::Rigidbody>();
  const eng::Vec3 v = rb ? rb->velocity() : eng::Vec3(0.f);
  r["velocity"] = Vec(v);
  r["speed"] = game::FloatForJson(glm::length(eng::Vec3(v.x, 0.f, v.z)));
  r["canTurn"] = movement->canTurn();
  return true;
}

bool Automation::World(const Json& c, Json& r, std::string& e) {
  std::string prefix;
  if (c.contains("name") && !String(c, "name", prefix, e)) return false;
  eng::World& world = app_.world();
  r["objects"] = ObjectsJson(world, prefix);
  r["tickets"] = TicketsJson(world);
  r["racks"] = RacksJson(world);
  r["boxes"] = BoxesJson(world);
  r["cart"] = CartJson(world);
  r["remover"] = RemoverJson(world);
  r["description"] = DescriptionJson();
  CustomersJson(world, r);
  r["counter"] = CounterJson(world);
  r["monitor"] = MonitorJson(world);
  r["shopName"] = ShopNameJson(world);
  r["clock"] = ClockJson(world);
  // What the player holds: a box (its object's name) or a rack being moved.
  const game::Player* player = game::Player::Instance();
  Json hands = Json::object();
  const auto* sel = player ? player->selectableObject : nullptr;
  const auto* carry = player ? player->carry : nullptr;
  hands["box"] = sel ? Json(sel->gameObject()->name()) : Json();
  hands["carry"] = carry ? Json(carry->gameObject()->name()) : Json();
  r["hands"] = std::move(hands);
  return true;
}

}  // namespace app
