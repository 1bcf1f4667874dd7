// A first stand-in person: a body, a bag and a card or cash for the hand. The real models
// replace it.
#include "content/customers/CharacterTemplates.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Animator.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Outline.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Character.h"
#include "game/customers/CharacterDress.h"
#include "game/customers/Payment.h"
#include "game/pointing/TryOutLine.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Vec3;
namespace kit = eng::MeshKit;

// The mesh is copied into shared storage of its own, so a caller can pass a temporary. `at` is
// local to the parent. Callers reach the new object through the returned renderer's gameObject().
eng::MeshRenderer* Shape(GameObject* parent, const std::string& name, const eng::Mesh& mesh,
                         const Vec3& at, const eng::Vec4& color) {
  GameObject* g = parent->AddChild(name);
  g->SetLocalPosition(at);
  eng::Material m;
  m.baseColor = color;
  return g->AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(mesh), m);
}

// `size` is the collider's alone and is larger than the drawn box: the card is 0.086 by 0.054 but
// takes taps over 0.2 by 0.15. The outline starts disabled and is linked to the TryOutLine, which
// the caller stores in its payment component.
game::TryOutLine* Tappable(GameObject* g, const Vec3& size) {
  auto* outline = g->AddComponent<eng::Outline>();
  outline->mode = eng::OutlineMode::OutlineAll;
  outline->SetEnabled(false);
  auto* t = g->AddComponent<game::TryOutLine>();
  t->outline = outline;
  auto* c = g->AddComponent<eng::BoxCollider>(size);
  // Solid: the tap ray passes through triggers, so a trigger card could never be taken.
  c->SetTrigger(false);
  return t;
}

std::unique_ptr<GameObject> BuildStandIn(const std::string& name) {
  auto g = std::make_unique<GameObject>(name);
  // 0.85 is half of 1.7, so a capsule centred on its own origin stands on the object's y = 0.
  // Change the two together.
  Shape(g.get(), "Body", kit::Capsule(0.25f, 1.7f), {0.f, 0.85f, 0.f}, {0.6f, 0.5f, 0.4f, 1.f});

  auto* agent = g->AddComponent<eng::NavMeshAgent>();
  agent->speed = 1.4f;
  agent->radius = 0.3f;
  // Nothing in this builder turns the agent back on; a character walks by it only once other code
  // enables it.
  agent->SetEnabled(false);

  auto* anim = g->AddComponent<eng::Animator>();
  // Only "TakeProduct" carries an event, and only "GiveMoney" has the hold flag set. Clips and
  // events are known by these strings, so a rename must be matched wherever they are used.
  anim->clips = {{"TakeProduct", 1.2f, false, {{0.55f, "Take"}}}, {"GiveMoney", 0.8f, true, {}}};

  auto* dress = g->AddComponent<game::CharacterDress>();
  // One default entry, so the list of looks is not empty.
  dress->combines.resize(1);

  auto* bag = g->AddComponent<game::AI_Bag>();
  eng::MeshRenderer* bagMesh = Shape(g.get(), "Bag", kit::Box({0.3f, 0.3f, 0.12f}),
                                     {0.32f, 0.6f, 0.f}, {0.9f, 0.85f, 0.7f, 1.f});
  bagMesh->gameObject()->SetActive(false);
  bag->bagObject = bagMesh->gameObject();
  // A child of the bag, so what is put under it moves and hides with the bag.
  bag->inBagParent = bagMesh->gameObject()->AddChild("BagInside");

  auto* payment = g->AddComponent<game::Payment>();
  // Card and cash share one spot and both start hidden; shown together they would overlap.
  eng::MeshRenderer* card = Shape(g.get(), "Card", kit::Box({0.086f, 0.054f, 0.01f}),
                                  {0.f, 1.15f, -0.45f}, {0.2f, 0.4f, 0.8f, 1.f});
  auto* pc = card->gameObject()->AddComponent<game::PaymentCard>();
  pc->myTryOutline = Tappable(card->gameObject(), {0.2f, 0.15f, 0.1f});
  card->gameObject()->SetActive(false);
  eng::MeshRenderer* cash = Shape(g.get(), "Cash", kit::Box({0.15f, 0.07f, 0.01f}),
                                  {0.f, 1.15f, -0.45f}, {0.4f, 0.7f, 0.4f, 1.f});
  auto* pm = cash->gameObject()->AddComponent<game::PaymentCash>();
  pm->myTryOutline = Tappable(cash->gameObject(), {0.25f, 0.15f, 0.1f});
  cash->gameObject()->SetActive(false);

  // Added last, when the parts it links to exist. The links are raw pointers within this one
  // object tree; they stay valid when the returned unique_ptr is moved, as the objects themselves
  // stay put.
  auto* ai = g->AddComponent<game::AI_Character>();
  ai->navMesh = agent;
  ai->animator = anim;
  ai->characterDress = dress;
  ai->bag = bag;
  ai->payment = payment;
  payment->character = ai;
  payment->paymentCard = pc;
  payment->paymentCash = pm;
  return g;
}

}  // namespace

std::vector<game::AI_Character*> RegisterCharacterTemplates(eng::World& world) {
  std::vector<game::AI_Character*> out;
  const std::string path = std::string(kCharacterTemplateFolder) + "/StandIn";
  // A second call finds the template under "Characters/StandIn" and returns the same character
  // instead of building another. The registry owns the template; the returned vector only points
  // into it.
  GameObject* t = world.registry.Template(path);
  if (!t) t = world.registry.AddTemplate(path, BuildStandIn("Customer"));
  out.push_back(t->GetComponent<game::AI_Character>());
  return out;
}

}  // namespace content
