#include "game/shelves/Rack.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/ai/NavMeshUpdate.h"
#include "game/catalogue/ProductBehaviour.h"
#include "game/core/GameManager.h"
#include "game/pointing/TryOutLine.h"
#include "game/shelves/DataController.h"
#include "game/shelves/Shelf.h"

namespace game {

namespace {

// Smaller moves than these are not worth a write; they are measured against the record, so a
// slow drift still reaches the file once it adds up.
constexpr float kPositionSlack = 1e-4f;
constexpr float kRotationSlack = 1e-7f;  // on 1 - |q1 . q2|
// A carried rack rewrites the whole rack file; a few times a second keeps it current without
// rewriting it on every frame of the walk.
constexpr double kMovingSaveInterval = 0.25;

bool SamePose(const StandData& d, const eng::Vec3& p, const eng::Quat& q) {
  const eng::Vec3 dp = p - d.position;
  if (std::fabs(dp.x) > kPositionSlack || std::fabs(dp.y) > kPositionSlack ||
      std::fabs(dp.z) > kPositionSlack)
    return false;
  return 1.f - std::fabs(glm::dot(q, d.rotation)) <= kRotationSlack;
}

void CollectFrameOutlines(const eng::GameObject& g, std::vector<eng::Link<TryOutLine>>& out) {
  if (g.GetComponent<Shelf>()) return;
  for (TryOutLine* t : g.GetComponents<TryOutLine>()) out.push_back(t);
  for (const auto& ch : g.children()) CollectFrameOutlines(*ch, out);
}

}  // namespace

bool StandData::Add(int id, const ProductBehaviour* productBehaviour) {
  if (!productBehaviour || id < 0) return false;
  std::vector<MyProduct>& list = GetProducts(id);
  if (!list.empty() && list.front().id != productBehaviour->product.id) return false;
  list.push_back(productBehaviour->product);
  return true;
}

std::optional<MyProduct> StandData::Remove(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= shelfsData.size()) return std::nullopt;
  std::vector<MyProduct>& list = shelfsData[static_cast<std::size_t>(id)].products;
  if (list.empty()) return std::nullopt;
  MyProduct first = std::move(list.front());
  list.erase(list.begin());
  return first;
}

std::vector<MyProduct>& StandData::GetProducts(int id) {
  if (id < 0) {
    // No shelf has a negative index; hand out an empty list that belongs to nobody.
    static thread_local std::vector<MyProduct> none;
    none.clear();
    return none;
  }
  // A record shorter than its rack grows, so every shelf has its entry in the file.
  if (static_cast<std::size_t>(id) >= shelfsData.size())
    shelfsData.resize(static_cast<std::size_t>(id) + 1);
  return shelfsData[static_cast<std::size_t>(id)].products;
}

bool Rack::isEmpty() const {
  for (const Shelf* s : shelves)
    if (s && !s->isEmpty()) return false;
  return true;
}

Rack* Rack::OnLoad(const StandData& record) {
  standData = record;
  gameObject()->SetPosition(record.position);
  gameObject()->SetRotation(record.rotation);
  if (NavMeshUpdate* nav = GameManager::Instance()->navMeshUpdate) nav->UpdateNavMesh();

  DataController* dc = DataController::Instance();
  for (std::size_t i = 0; i < shelves.size(); ++i) {
    if (!shelves[i] || i >= standData.shelfsData.size()) continue;
    const std::vector<MyProduct>& saved = standData.shelfsData[i].products;
    if (saved.empty()) continue;
    // A product gone from the catalogue leaves the shelf empty; its record keeps the products.
    if (ProductBehaviour* tmpl = dc ? dc->productDatasAll.FindAll(saved.front()) : nullptr)
      shelves[i]->OnLoad(tmpl, static_cast<int>(saved.size()));
  }
  return this;
}

ProductBehaviour* Rack::GetProduct(int totalTry) {
  giveProduct = nullptr;
  const int count = static_cast<int>(shelves.size());
  if (count == 0) return nullptr;
  while (!giveProduct && totalTry > 0) {
    const int i = world().random.Range(0, count);
    if (Shelf* shelf = shelves[static_cast<std::size_t>(i)]) {
      if (ProductBehaviour* given = shelf->Give()) {
        standData.Remove(i);
        Save();
        giveProduct = given;
      }
    }
    --totalTry;
  }
  return giveProduct;
}

void Rack::Add(ProductBehaviour* _productBehaviour, int id) {
  standData.Add(id, _productBehaviour);
  Save();
}

void Rack::AddToData() {
  if (DataController* dc = DataController::Instance()) dc->AddNew(this);
}

void Rack::Save() {
  // Only the rack its record belongs to writes it; another rack with the same keyId (one not
  // yet handed over) would overwrite a stranger's line.
  if (!DataController::HasInstance()) return;
  DataController* dc = DataController::Instance();
  if (dc->HoldsRecordOf(this)) dc->Save(standData);
}

void Rack::Update() {
  // Racks stand still nearly always: comparing the pose is all an idle rack costs.
  const eng::GameObject* g = gameObject();
  const eng::Vec3 p = g->position();
  const eng::Quat q = g->rotation();
  const bool moved = !SamePose(standData, p, q);
  if (moved) {
    standData.position = p;
    standData.rotation = q;
    unsavedPose_ = true;
  }
  if (!unsavedPose_) return;
  const double now = world().time.unscaledTime;
  if (moved && now < nextPoseSave_) return;
  unsavedPose_ = false;
  nextPoseSave_ = now + kMovingSaveInterval;
  Save();
}

void Rack::Awake() {
  outlines.clear();
  CollectFrameOutlines(*gameObject(), outlines);
}

void Rack::OpenOutline(bool isPositive) {
  for (TryOutLine* o : outlines)
    if (o) o->OpenOutline(isPositive);
}

void Rack::CloseOutline() {
  for (TryOutLine* o : outlines)
    if (o) o->CloseOutline();
}

void Rack::CloseOutlineUnlessLookedAt(const Shelf* leaving) {
  for (const Shelf* s : shelves)
    if (s && s != leaving && s->isLookedAt()) return;
  CloseOutline();
}

}  // namespace game
