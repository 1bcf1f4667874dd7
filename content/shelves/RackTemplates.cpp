#include "content/shelves/RackTemplates.h"

#include <algorithm>
#include <memory>

#include "content/models/ProductModels.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Enclosure.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Outline.h"
#include "engine/scene/TextMesh.h"
#include "game/pointing/TryOutLine.h"
#include "game/shelves/Rack.h"
#include "game/shelves/Shelf.h"
#include "game/shelves/Ticket.h"
#include "game/stock/Carry.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;
using game::FurnitureName;
namespace models = content::models;

struct RackKindDef {
  int standId;
  const char* name;
  std::vector<FurnitureName> accepts;
  Vec4 board;  // the shelf boards' colour, for the lit copy of each board
};

const std::vector<RackKindDef>& Kinds() {
  static const std::vector<RackKindDef> kinds{
      {1, "ShoeWall", {FurnitureName::shoe, FurnitureName::flipFlops}, {0.84f, 0.66f, 0.45f, 1.f}},
      {2, "SockHatRack", {FurnitureName::sock, FurnitureName::hat}, {0.84f, 0.66f, 0.45f, 1.f}},
      {3, "GlassesStand", {FurnitureName::glasses}, {0.98f, 0.98f, 0.96f, 1.f}},
  };
  return kinds;
}

constexpr float kTopShelfReach = 0.35f;  // how high above the top board the shelf can be looked at
constexpr float kMaxShelfReach = 0.4f;
constexpr float kMoveTriggerLift = 0.05f;  // the move trigger's gap above the floor

// The outline component is part of the template: a ticket first woken when it is shown must
// not add components to its object while the object is being switched on.
void Outlined(GameObject& g) {
  auto* o = g.AddComponent<eng::Outline>();
  o->mode = eng::OutlineMode::OutlineAll;
  o->SetEnabled(false);
  g.AddComponent<game::TryOutLine>()->outline = o;
}

GameObject* Child(GameObject& parent, const std::string& name, const Vec3& local) {
  GameObject* g = parent.AddChild(name);
  g->SetLocalPosition(local);
  return g;
}

void BuildTicket(GameObject& shelfObj, game::Shelf& shelf, const Vec3& local) {
  GameObject* t = Child(shelfObj, "Ticket", local);
  auto* card = t->AddComponent<eng::MeshRenderer>(models::TicketMesh());
  card->castShadows = false;
  GameObject* textObj = Child(*t, "Price", {0.f, 0.f, -models::kTicketFace - 0.0006f});
  auto* text = textObj->AddComponent<eng::TextMesh>();
  text->text = "0.00";
  text->fontSize = models::kTicketHeight * 0.68f;
  text->color = {0.12f, 0.12f, 0.14f, 1.f};
  t->AddComponent<eng::BoxCollider>(Vec3(models::kTicketWidth, models::kTicketHeight, 0.01f));
  Outlined(*t);
  auto* ticket = t->AddComponent<game::Ticket>();
  ticket->description = "Tap to change the price";
  ticket->priceTxt = text;
  shelf.ticket = ticket;
}

std::unique_ptr<GameObject> BuildRack(const RackKindDef& def, int ignoreRaycast) {
  const models::RackModel model =
      models::BuildRackModel(static_cast<models::RackKind>(def.standId));
  auto root = std::make_unique<GameObject>(def.name);
  auto* rack = root->AddComponent<game::Rack>();
  rack->multiFurniture.furnitureNames = def.accepts;
  rack->standData.standId = def.standId;
  rack->standData.shelfsData.resize(model.shelves.size());

  GameObject* look = Child(*root, "Model", Vec3(0.f));
  look->AddComponent<eng::MeshRenderer>(model.mesh);
  auto* back = look->AddComponent<eng::Occluder>();
  back->center = model.backCenter;
  back->halfRight = model.backHalfRight;
  back->halfUp = model.backHalfUp;
  Outlined(*look);  // the whole rack lights up while it is moved

  // The frame is solid for the player and the customers' paths, but the view looks through it
  // to the shelves and tickets.
  const Vec3 fp = model.footprint;
  GameObject* body = Child(*root, "Body", Vec3(0.f));
  body->SetLayer(ignoreRaycast);
  body->AddComponent<eng::BoxCollider>(fp)->SetCenter({0.f, fp.y * 0.5f, 0.f});

  for (std::size_t i = 0; i < model.shelves.size(); ++i) {
    const models::ShelfLayout& s = model.shelves[i];
    const float top = s.center.y + s.size.y * 0.5f;
    float reach = kTopShelfReach;
    if (i + 1 < model.shelves.size()) {
      const models::ShelfLayout& above = model.shelves[i + 1];
      reach = std::min(kMaxShelfReach, above.center.y - above.size.y * 0.5f - top);
    }
    const Vec3 origin{s.center.x, top, s.center.z};
    GameObject* shelfObj = Child(*root, "Shelf" + std::to_string(i), origin);
    auto* shelf = shelfObj->AddComponent<game::Shelf>();
    shelf->rack = rack;
    shelf->myId = static_cast<int>(i);
    // The board and the room above it, where the products stand: looking at either is
    // looking at the shelf.
    auto* hit =
        shelfObj->AddComponent<eng::BoxCollider>(Vec3(s.size.x, s.size.y + reach, s.size.z));
    hit->SetCenter({0.f, (reach - s.size.y) * 0.5f, 0.f});

    // A copy of the board just over the rack's own, so the outline goes round this shelf only.
    GameObject* board = Child(*shelfObj, "Board", s.center - origin);
    eng::Material mat;
    mat.baseColor = def.board;
    auto* r = board->AddComponent<eng::MeshRenderer>(
        std::make_shared<const eng::Mesh>(eng::MeshKit::Box(s.size + Vec3(0.003f))), mat);
    r->castShadows = false;
    Outlined(*board);

    for (std::size_t p = 0; p < s.points.size(); ++p)
      shelf->points.push_back(Child(*shelfObj, "Point" + std::to_string(p), s.points[p] - origin));
    shelf->productBehaviours.assign(shelf->points.size(), nullptr);
    BuildTicket(*shelfObj, *shelf, s.ticket - origin);
    rack->shelves.push_back(shelf);
  }

  rack->ai_StayPoint = Child(*root, "StayPoint", model.customerStand);

  // What the rack touches while it is moved. It starts just above the floor, which it must not
  // count, and still reaches into the place zones' volumes.
  GameObject* zone = Child(*root, "MoveTrigger", Vec3(0.f));
  zone->SetLayer(ignoreRaycast);
  const Vec3 volume{fp.x, fp.y - kMoveTriggerLift, fp.z};
  auto* trigger = zone->AddComponent<eng::BoxCollider>(volume);
  trigger->SetCenter({0.f, kMoveTriggerLift + volume.y * 0.5f, 0.f});
  trigger->SetTrigger(true);
  // A body moved by the game only: its trigger meets the zones, walls and racks around it.
  auto* mover = root->AddComponent<eng::Rigidbody>();
  mover->SetKinematic(true);
  mover->SetUseGravity(false);
  root->AddComponent<game::Carry>();
  return root;
}

}  // namespace

std::string RackTemplatePath(int standId) {
  return std::string(kRackTemplateFolder) + "/" + std::to_string(standId);
}

std::unique_ptr<GameObject> BuildRackTemplate(int standId, int ignoreRaycastLayer) {
  for (const RackKindDef& def : Kinds())
    if (def.standId == standId) return BuildRack(def, std::max(ignoreRaycastLayer, 0));
  return nullptr;
}

std::vector<GameObject*> RegisterRackTemplates(eng::World& world) {
  std::vector<GameObject*> out;
  const int ignoreRaycast = world.NameToLayer("Ignore Raycast");
  for (const RackKindDef& def : Kinds()) {
    if (GameObject* known = world.registry.Template(RackTemplatePath(def.standId))) {
      out.push_back(known);
      continue;
    }
    out.push_back(world.registry.AddTemplate(RackTemplatePath(def.standId),
                                             BuildRack(def, std::max(ignoreRaycast, 0))));
  }
  return out;
}

}  // namespace content
