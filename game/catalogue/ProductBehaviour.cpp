#include "game/catalogue/ProductBehaviour.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/catalogue/ProductPriceData.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

// Onto a shelf place: a quick hop up, then a fast glide into the place, turning to its
// orientation on the way; it lands when near, or when the glide's time is up.
constexpr float kPlaceRiseTime = 0.2f;
// Over the 0.2 second rise this lifts the object about 0.8 units.
constexpr float kPlaceRiseSpeed = 4.f;   // units a second
constexpr float kPlaceGlideTime = 1.5f;  // at most
// In 1.5 seconds this covers about 22 units; from farther away the final snap makes up the rest.
constexpr float kPlaceGlideSpeed = 15.f;
constexpr float kPlaceTurnRate = 15.f;  // each frame turns rate * dt of the way left
constexpr float kPlaceLandDistance = 0.1f;
// Onto the checkout counter: a slow lift, then a drift onto the stack.
constexpr float kCounterRiseTime = 0.5f;
constexpr float kCounterRiseSpeed = 1.f;
constexpr float kCounterGlideTime = 2.f;
// Two seconds at this speed cover about 10 units.
constexpr float kCounterGlideSpeed = 5.f;

eng::Vec3 MoveTowards(const eng::Vec3& from, const eng::Vec3& to, float maxStep) {
  const eng::Vec3 d = to - from;
  const float len = glm::length(d);
  // Returning the target itself prevents overshooting, and the zero test keeps the division below
  // from a zero length.
  if (len <= maxStep || len == 0.f) return to;
  return from + d / len * maxStep;
}

// Changes the layer of everything under g but leaves g's own layer alone.
void SetLayerBelow(eng::GameObject& g, int layer) {
  for (const auto& ch : g.children()) {
    ch->SetLayer(layer);
    SetLayerBelow(*ch, layer);
  }
}

}  // namespace

ProductBehaviour::ProductBehaviour(const ProductBehaviour& o)
    : ComponentT(o),
      product(o.product),
      placeSound(o.placeSound),
      onCaseObject(o.onCaseObject),
      onCaseTransform(o.onCaseTransform) {}

// Furniture answers false here, which makes getPrice return 0 and LoadPrice leave the record
// untouched.
void ProductBehaviour::Awake() { product.canSell = canSell(); }

void ProductBehaviour::OnEnable() {
  if (GameActions* actions = GameActions::Instance()) {
    actions->priceChanged.Add(this, &ProductBehaviour::UpdatePrice);
    listeningTo_ = actions;
  }
  // Catches up with price changes announced while this object was not subscribed.
  UpdatePrice();
}

void ProductBehaviour::OnDisable() {
  // Only the hub it subscribed to, and only while that still exists: at a scene's end the hub
  // may go first, and asking for an Instance then would make a new one.
  if (GameActions* actions = listeningTo_.get())
    actions->priceChanged.Remove(this, &ProductBehaviour::UpdatePrice);
  listeningTo_ = nullptr;
}

void ProductBehaviour::UpdatePrice() {
  // The index is looked up afresh on each update, so one copied from a template or left from
  // earlier is not relied on.
  if (ProductPriceData* list = GamePriceList())
    product.myListId = list->GetListId(product);
  else
    product.myListId = -1;
  product.LoadPrice();
}

bool ProductBehaviour::isFlying() const {
  // flight_ keeps its id after a flight has ended, so the scheduler has to be asked whether it
  // still runs.
  return flight_ && gameObject() && gameObject()->world() &&
         gameObject()->world()->scheduler().IsRunning(flight_);
}

void ProductBehaviour::AddToCase(eng::GameObject* myParent, eng::GameObject* spawnPoint,
                                 CaseBoxStack* boxStack) {
  if (spawnPoint) gameObject()->SetPosition(spawnPoint->position());
  onCaseTransform = nullptr;
  // Empty links are left out first, so the random pick below can only land on a template that
  // exists.
  const std::vector<eng::GameObject*> standIns = [&] {
    std::vector<eng::GameObject*> v;
    for (eng::GameObject* g : onCaseObject)
      if (g) v.push_back(g);
    return v;
  }();
  if (standIns.empty() || !boxStack) {
    // Without the checkout's stack a stand-in has nowhere to go: the product itself goes.
    AddCase(gameObject(), myParent, nullptr);
    return;
  }
  const int pick = world().random.Range(0, static_cast<int>(standIns.size()));
  eng::GameObject* made = world().Instantiate(*standIns[static_cast<std::size_t>(pick)]);
  made->SetPosition(gameObject()->position());
  onCaseTransform = made;
  AddCase(onCaseTransform, boxStack->stackObject(), boxStack);
}

void ProductBehaviour::AddCase(eng::GameObject* myTransform, eng::GameObject* myParent,
                               CaseBoxStack* boxStackPoint) {
  if (!myTransform) return;
  myTransform->SetActive(true);
  auto* body = myTransform->GetComponent<eng::Rigidbody>();
  if (!body) body = myTransform->AddComponent<eng::Rigidbody>();
  // Kinematic, so that gravity and collisions do not pull against the flight, which sets positions
  // directly.
  body->SetKinematic(true);
  // With a stack, its next free place replaces the parent passed in, so the stack object AddToCase
  // hands over is not the final parent.
  if (boxStackPoint) myParent = boxStackPoint->getLastPoint();
  // Calling an empty std::function throws, hence the test; the flight goes ahead either way.
  if (addProductCase) addProductCase(*myTransform, *this, boxStackPoint);
  MoveCase(myParent, myTransform);
}

void ProductBehaviour::MoveCase(eng::GameObject* parent, eng::GameObject* myTransform) {
  if (!myTransform) return;
  if (!onCaseObject.empty() && myTransform != gameObject()) {
    // The product stays with its stand-in, invisible to the player's camera.
    gameObject()->SetActive(true);
    if (auto* r = gameObject()->GetComponent<eng::MeshRenderer>()) r->SetEnabled(false);
    // The layer is created on first use. If that fails too, the index stays negative and the
    // children keep their layers.
    int layer = world().NameToLayer("IgnoreCamera");
    if (layer < 0) layer = world().AddLayer("IgnoreCamera");
    if (layer >= 0) SetLayerBelow(*gameObject(), layer);
  }
  myTransform->SetActive(true);
  // Two flights running together would both move objects and fight over the position, so the old
  // one ends first.
  StopAllCoroutines();
  flight_ = StartCoroutine(CounterFlight(myTransform, parent));
}

void ProductBehaviour::MoveAnim(eng::GameObject* parent, eng::GameObject* moveObject) {
  if (!moveObject) moveObject = gameObject();
  StopAllCoroutines();
  flight_ = StartCoroutine(PlaceFlight(moveObject, parent));
}

eng::Task ProductBehaviour::PlaceFlight(eng::GameObject* target, eng::GameObject* parent) {
  // The object may be destroyed between frames, so it is held by a Ref and tested again after each
  // wait before it is touched.
  const eng::Ref<eng::GameObject> obj(target);
  const eng::Time& time = world().time;
  target->SetParent(parent, true);

  for (float t = 0.f; t < kPlaceRiseTime;) {
    if (!obj) co_return;
    obj->SetPosition(obj->position() + eng::kUp * (kPlaceRiseSpeed * time.deltaTime));
    t += time.deltaTime;
    co_await eng::NextFrame();
  }
  for (float t = 0.f; t < kPlaceGlideTime;) {
    if (!obj) co_return;
    // The place is the parent's origin, so the length of the local position is the distance still
    // to go.
    if (glm::length(obj->localPosition()) <= kPlaceLandDistance) break;
    const float dt = time.deltaTime;
    obj->SetLocalPosition(MoveTowards(obj->localPosition(), eng::Vec3(0.f), kPlaceGlideSpeed * dt));
    // At 60 frames a second each step turns a quarter of the way left (15 / 60). The clamp matters
    // for frames longer than 1/15 second, where the factor would pass 1 and turn beyond the
    // target.
    obj->SetLocalRotation(
        glm::slerp(obj->localRotation(), eng::Identity(), std::min(1.f, kPlaceTurnRate * dt)));
    t += dt;
    co_await eng::NextFrame();
  }
  if (!obj) co_return;
  if (GameManager* gm = GameManager::Instance(); gm && gm->audioManager)
    gm->audioManager->PlaySound(placeSound);
  // Clears what the glide leaves over: up to 0.1 units after a normal landing, more when time ran
  // out, and the rest of the turn.
  obj->SetLocalPosition(eng::Vec3(0.f));
  obj->SetLocalRotation(eng::Identity());
}

eng::Task ProductBehaviour::CounterFlight(eng::GameObject* target, eng::GameObject* parent) {
  const eng::Ref<eng::GameObject> obj(target);
  const eng::Time& time = world().time;
  target->SetParent(parent, true);
  // The counter orientation is set at once and held, unlike the shelf flight, which turns along
  // the way.
  target->SetLocalRotation(product.getRotation());
  target->SetLocalPosition(product.localPos);

  for (float t = 0.f; t < kCounterRiseTime;) {
    if (!obj) co_return;
    obj->SetPosition(obj->position() + eng::kUp * (kCounterRiseSpeed * time.deltaTime));
    t += time.deltaTime;
    co_await eng::NextFrame();
  }
  // There is no early landing here: the loop runs its full two seconds even once the object has
  // arrived, so isFlying stays true for about 2.5 seconds in all.
  for (float t = 0.f; t < kCounterGlideTime;) {
    if (!obj) co_return;
    obj->SetLocalPosition(
        MoveTowards(obj->localPosition(), eng::Vec3(0.f), kCounterGlideSpeed * time.deltaTime));
    t += time.deltaTime;
    co_await eng::NextFrame();
  }
  if (!obj) co_return;
  // The drift heads for the parent's origin; the resting place is the product's own offset from
  // it, set here.
  obj->SetLocalPosition(product.localPos);
  obj->SetLocalRotation(product.getRotation());
}

}  // namespace game
