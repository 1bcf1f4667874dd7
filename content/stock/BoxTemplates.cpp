#include "content/stock/BoxTemplates.h"

#include <algorithm>
#include <array>
#include <memory>

#include "content/audio/GameSounds.h"
#include "content/models/ProductModels.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Outline.h"
#include "engine/scene/SpriteRenderer.h"
#include "game/pointing/TryOutLine.h"
#include "game/stock/Box.h"
#include "game/stock/BoxLidAnimator.h"
#include "game/stock/SelectableObject.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;
using game::FurnitureName;
namespace kit = eng::MeshKit;

struct BoxDef {
  const char* name;  // template name and the last part of its path
  const char* kind;  // the goods' model kind; "" for a furniture box
  FurnitureName accepts;
  const char* group;  // the catalogue group searched for the product
  int cols, rows;     // slots across (x) and deep (z)
  bool lid;
  bool isDouble;
  Vec3 cardboard;  // sRGB
  Vec3 size{0.f};  // furniture boxes: the outer size; product boxes fit their goods
};

// clang-format off
const BoxDef kBoxes[] = {
    // name            kind       goods                       group                 cols rows lid   double cardboard
    {"Shoe_Box",        "Shoe",     FurnitureName::shoe,       "Products/Shoes",      2, 2, true,  false, {0.70f, 0.52f, 0.34f}},
    {"Sock_Box",        "Sock",     FurnitureName::sock,       "Products/Socks",      2, 6, true,  false, {0.76f, 0.60f, 0.40f}},
    {"FlipFlop_Box",    "Flipflop", FurnitureName::flipFlops,  "Products/FlipFlops",  4, 2, false, false, {0.78f, 0.64f, 0.44f}},
    {"Hat_Box",         "Hat",      FurnitureName::hat,        "Products/Hats",       3, 2, true,  false, {0.66f, 0.50f, 0.33f}},
    // Glasses come packed in pairs of cases: every hand-out opens two, one goes to the shelf.
    {"Glasses_Box",     "Glasses",  FurnitureName::glasses,    "Products/Glasses",    2, 6, true,  true,  {0.72f, 0.56f, 0.38f}},
    {"ShoeWall_Box",     "",        FurnitureName::furniture,  "Products/Furniture",  1, 1, true,  false, {0.62f, 0.47f, 0.31f}, {1.1f, 0.36f, 0.8f}},
    {"SockHatRack_Box",  "",        FurnitureName::furniture,  "Products/Furniture",  1, 1, true,  false, {0.64f, 0.49f, 0.32f}, {0.95f, 0.36f, 0.75f}},
    {"GlassesStand_Box", "",        FurnitureName::furniture,  "Products/Furniture",  1, 1, true,  false, {0.66f, 0.51f, 0.34f}, {0.8f, 0.34f, 0.7f}},
};
// clang-format on

constexpr float kWall = 0.012f;  // cardboard thickness
const Vec4 kTape{0.86f, 0.78f, 0.55f, 1.f};

std::string PathOf(const BoxDef& d) { return std::string(kBoxTemplateFolder) + "/" + d.name; }

// The room one product needs in the box: the largest of its kind's shapes, with a little play.
Vec3 Cell(const char* kind) {
  eng::Bounds b;
  const int styles = std::max(1, models::ProductStyleCount(kind));
  for (int s = 0; s < styles; ++s) {
    models::ProductLook look;
    look.kind = kind;
    look.style = s;
    if (auto mesh = models::ProductMesh(look)) {
      if (!mesh->bounds.empty()) {
        b.Encapsulate(mesh->bounds);
      } else {
        for (const Vec3& p : mesh->positions) b.Encapsulate(p);
      }
    }
  }
  const Vec3 size = b.empty() ? Vec3(0.2f) : b.size();
  return {size.x + 0.02f, size.y, size.z + 0.02f};
}

Vec4 Card(const Vec3& c, float k) {
  return {k >= 0.f ? glm::mix(c, Vec3(1.f), k) : c * (1.f + k), 1.f};
}

// Where the pictures of the contents go: one on each side, the front and back ones beside the
// tape, each on a paper sticker.
struct Face {
  Vec3 at;
  float yaw;  // degrees; the picture faces the box's -Z turned by this
};
std::array<Face, 4> LabelFaces(const Vec3& s) {
  return {{{{-s.x * 0.27f, s.y * 0.5f, -s.z * 0.5f - 0.004f}, 0.f},
           {{s.x * 0.27f, s.y * 0.5f, s.z * 0.5f + 0.004f}, 180.f},
           {{s.x * 0.5f + 0.004f, s.y * 0.5f, 0.f}, -90.f},
           {{-s.x * 0.5f - 0.004f, s.y * 0.5f, 0.f}, 90.f}}};
}
float LabelSize(const Vec3& s) { return std::min({s.y * 0.8f, s.x * 0.4f, s.z * 0.8f, 0.3f}); }

// The open body: a floor and four walls, with tape down the middle of the front and back, the
// stickers for the pictures and a darker inside.
std::shared_ptr<const eng::Mesh> BodyMesh(const Vec3& s, const Vec3& c) {
  const eng::Mesh wallX = kit::Box({s.x, s.y, kWall});
  const eng::Mesh wallZ = kit::Box({kWall, s.y, s.z - 2 * kWall});
  const eng::Mesh floor = kit::Box({s.x - 2 * kWall, kWall, s.z - 2 * kWall});
  const eng::Mesh tape = kit::Box({0.07f, s.y * 0.42f, 0.002f});
  const float h = s.y * 0.5f;
  auto body = std::make_shared<eng::Mesh>(kit::Merge({
      {floor, kit::TRS({0.f, kWall * 0.5f, 0.f}), Card(c, -0.35f)},
      {wallX, kit::TRS({0.f, h, -s.z * 0.5f + kWall * 0.5f}), Card(c, 0.f)},
      {wallX, kit::TRS({0.f, h, s.z * 0.5f - kWall * 0.5f}), Card(c, -0.05f)},
      {wallZ, kit::TRS({-s.x * 0.5f + kWall * 0.5f, h, 0.f}), Card(c, -0.1f)},
      {wallZ, kit::TRS({s.x * 0.5f - kWall * 0.5f, h, 0.f}), Card(c, -0.1f)},
      // The lid's tape runs on down the front and the back.
      {tape, kit::TRS({0.f, s.y * 0.79f, -s.z * 0.5f - 0.001f}), kTape},
      {tape, kit::TRS({0.f, s.y * 0.79f, s.z * 0.5f + 0.001f}), kTape},
  }));
  const float k = LabelSize(s) * 1.1f;
  const eng::Mesh sticker = kit::Box({k, k, 0.002f});
  std::vector<kit::Part> stickers;
  for (const Face& f : LabelFaces(s)) {
    const eng::Quat r = glm::angleAxis(glm::radians(f.yaw), Vec3(0.f, 1.f, 0.f));
    stickers.push_back(
        {sticker, kit::TRS(f.at + r * Vec3(0.f, 0.f, 0.0025f), r), Vec4(0.95f, 0.93f, 0.87f, 1.f)});
  }
  stickers.push_back({*body, glm::mat4(1.f), Vec4(1.f)});
  return std::make_shared<eng::Mesh>(kit::Merge(stickers));
}

// A flap with its hinge at the origin, reaching `length` along `dir` (a unit axis in the box's
// plane), `width` across; `tape`: a half strip of tape along its free edge.
std::shared_ptr<const eng::Mesh> FlapMesh(float length, float width, const Vec3& dir,
                                          const Vec4& color, bool tape) {
  const bool alongZ = dir.z != 0.f;
  const Vec3 size = alongZ ? Vec3(width, kWall, length) : Vec3(length, kWall, width);
  const eng::Mesh board = kit::Box(size);
  const eng::Mesh strip =
      kit::Box(alongZ ? Vec3(0.07f, 0.002f, 0.035f) : Vec3(0.035f, 0.002f, 0.07f));
  std::vector<kit::Part> parts;
  parts.push_back({board, kit::TRS(dir * (length * 0.5f)), color});
  if (tape)
    parts.push_back(
        {strip, kit::TRS(dir * (length - 0.0175f) + Vec3(0.f, kWall * 0.5f + 0.001f, 0.f)), kTape});
  return std::make_shared<eng::Mesh>(kit::Merge(parts));
}

std::unique_ptr<GameObject> BuildBox(const BoxDef& d, eng::AudioClip* openSound,
                                     eng::AudioClip* closeSound) {
  const bool furniture = d.kind[0] == '\0';
  Vec3 cell{0.f};
  Vec3 s = d.size;
  if (!furniture) {
    cell = Cell(d.kind);
    s = {cell.x * static_cast<float>(d.cols) + 2 * kWall + 0.02f, cell.y + 0.03f,
         cell.z * static_cast<float>(d.rows) + 2 * kWall + 0.02f};
  }
  auto g = std::make_unique<GameObject>(d.name);
  auto* box = g->AddComponent<game::Box>();
  box->myName = d.name;
  box->multiFurniture.furnitureNames = {d.accepts};
  box->paths = {d.group};
  box->isDouble = d.isDouble;
  box->canCreateEnable = !furniture;
  g->AddComponent<eng::MeshRenderer>(BodyMesh(s, d.cardboard));

  // The slots, in rows from the front left; a furniture box keeps its one slot on its floor.
  for (int r = 0; r < d.rows; ++r) {
    for (int c = 0; c < d.cols; ++c) {
      auto* slot = g->AddChild("Slot" + std::to_string(r * d.cols + c));
      const float x = (static_cast<float>(c) - 0.5f * static_cast<float>(d.cols - 1)) * cell.x;
      const float z = (static_cast<float>(r) - 0.5f * static_cast<float>(d.rows - 1)) * cell.z;
      slot->SetLocalPosition({x, kWall, z});
      box->points.push_back(slot);
    }
  }

  // The pictures of the contents on all four sides, on their stickers.
  const float side = LabelSize(s);
  int n = 0;
  for (const Face& f : LabelFaces(s)) {
    auto* label = g->AddChild("Label" + std::to_string(n++));
    label->SetLocalPosition(f.at);
    label->SetLocalRotation(glm::angleAxis(glm::radians(f.yaw), Vec3(0.f, 1.f, 0.f)));
    auto* sprite = label->AddComponent<eng::SpriteRenderer>();
    sprite->size = {side, side};
    sprite->facing = eng::TextFacing::Forward;
    sprite->visible = false;  // until the box knows its contents
    box->labels.push_back(sprite);
  }

  auto* sel = g->AddComponent<game::SelectableObject>();
  sel->box = box;
  sel->canOpenClose = d.lid;
  sel->openSound = openSound;
  sel->closeSound = closeSound;
  if (d.lid) {
    // Two long flaps over two short ones, hinged on the top edges; the long ones carry the tape.
    auto* anim = g->AddComponent<game::BoxLidAnimator>();
    struct Hinge {
      Vec3 at;
      Vec3 dir;   // towards the middle
      Vec3 axis;  // turned about when opening
      float open;
      bool longFlap;
    };
    const Hinge hinges[] = {
        {{0.f, s.y + kWall * 1.5f, -s.z * 0.5f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}, -125.f, true},
        {{0.f, s.y + kWall * 1.5f, s.z * 0.5f}, {0.f, 0.f, -1.f}, {1.f, 0.f, 0.f}, 125.f, true},
        {{s.x * 0.5f, s.y + kWall * 0.5f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, -110.f, false},
        {{-s.x * 0.5f, s.y + kWall * 0.5f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, 110.f, false},
    };
    int f = 0;
    for (const Hinge& h : hinges) {
      const float length = h.longFlap ? s.z * 0.5f : s.x * 0.32f;
      const float width = h.longFlap ? s.x - 0.004f : s.z - 0.03f;
      auto* hinge = g->AddChild("Flap" + std::to_string(f++));
      hinge->SetLocalPosition(h.at);
      hinge->AddComponent<eng::MeshRenderer>(FlapMesh(
          length, width, h.dir, Card(d.cardboard, h.longFlap ? 0.04f : -0.08f), h.longFlap));
      game::BoxLidAnimator::Flap flap;
      flap.hinge = hinge;
      flap.open = glm::angleAxis(glm::radians(h.open), h.axis);
      anim->flaps.push_back(flap);
    }
    sel->anim = anim;
  }

  // The box lights up, flaps and all, while it is looked at.
  auto* outline = g->AddComponent<eng::Outline>();
  outline->mode = eng::OutlineMode::OutlineAll;
  outline->SetEnabled(false);
  g->AddComponent<game::TryOutLine>()->outline = outline;

  auto* collider = g->AddComponent<eng::BoxCollider>(s);
  collider->SetCenter({0.f, s.y * 0.5f, 0.f});
  auto* rb = g->AddComponent<eng::Rigidbody>();
  rb->SetMass(furniture ? 8.f : 2.f);
  // Its weight at its middle, not at the bottom face the object stands on: a thrown box turns
  // about its middle.
  rb->SetCenterOfMass({0.f, s.y * 0.5f, 0.f});
  // Cardboard on cardboard comes to rest instead of creeping: a box piled on others settles and
  // sleeps, so its saved position stops changing.
  rb->SetDrag(1.f);
  rb->SetAngularDrag(2.f);
  return g;
}

}  // namespace

const std::vector<BoxTemplateInfo>& BoxTemplateInfos() {
  static const std::vector<BoxTemplateInfo> infos = [] {
    std::vector<BoxTemplateInfo> out;
    for (const BoxDef& d : kBoxes)
      out.push_back({PathOf(d), d.cols * d.rows, d.isDouble, d.kind[0] == '\0'});
    return out;
  }();
  return infos;
}

std::vector<GameObject*> RegisterBoxTemplates(eng::World& world) {
  std::vector<GameObject*> out;
  auto* open = world.registry.Asset<eng::AudioClip>(GameSoundPath("boxOpen"));
  auto* close = world.registry.Asset<eng::AudioClip>(GameSoundPath("boxClose"));
  for (const BoxDef& d : kBoxes) {
    GameObject* existing = world.registry.Template(PathOf(d));
    out.push_back(existing ? existing
                           : world.registry.AddTemplate(PathOf(d), BuildBox(d, open, close)));
  }
  return out;
}

}  // namespace content
