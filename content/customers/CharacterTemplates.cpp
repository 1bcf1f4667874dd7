// The people of the street: jointed low-poly bodies of several builds, men and women, young
// and old, each with garments for four zones hidden until an outfit puts them on, a bag for
// the left hand and a card and cash for the right.
#include "content/customers/CharacterTemplates.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/customers/CharacterModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Animator.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Outline.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Character.h"
#include "game/customers/CharacterDress.h"
#include "game/customers/CharacterRig.h"
#include "game/customers/Payment.h"
#include "game/pointing/TryOutLine.h"

namespace content {

namespace {

using eng::GameObject;
using eng::MeshRenderer;
using eng::Vec3;
using eng::Vec4;
using game::CharacterRig;
using people::Build;
using people::Hair;
using people::Segment;
using people::Shoe;
using Picture = std::shared_ptr<const eng::Picture>;
using MeshPtr = std::shared_ptr<const eng::Mesh>;

enum class Up { TShirt, Shirt, Jacket, Sweater, Top };
enum class Down { Trousers, Shorts, Skirt };

// Textures an outfit zone may draw from, as bits.
enum Tex : unsigned {
  kPlain = 1,
  kFabric = 2,
  kStripes = 4,
  kChecks = 8,
  kDenim = 16,
  kKnit = 32,
  kLeather = 64,
  kHairTex = 128,
};

struct ZoneDef {
  std::vector<int> pieces;  // indices into the person's pieces of that zone
  Vec4 color;
  unsigned textures = 0;
  bool isDouble = false;
};

struct OutfitDef {
  const char* name;
  ZoneDef hair, up, down, feet;
};

struct PersonDef {
  const char* name;
  Build build;
  float walk;   // units per second
  float stoop;  // degrees
  std::vector<Hair> hair;
  std::vector<Up> up;
  std::vector<Down> down;
  std::vector<Shoe> feet;
  std::vector<OutfitDef> outfits;
  int notes;  // banknotes in the hand when paying cash
};

// sRGB colours of hair and clothes.
namespace col {
const Vec4 black{0.12f, 0.1f, 0.09f, 1.f}, darkBrown{0.28f, 0.18f, 0.11f, 1.f},
    brown{0.46f, 0.31f, 0.18f, 1.f}, blond{0.86f, 0.71f, 0.45f, 1.f},
    auburn{0.56f, 0.26f, 0.13f, 1.f}, grey{0.62f, 0.62f, 0.6f, 1.f},
    silver{0.86f, 0.86f, 0.84f, 1.f};
const Vec4 navy{0.16f, 0.21f, 0.4f, 1.f}, red{0.78f, 0.2f, 0.18f, 1.f},
    green{0.26f, 0.52f, 0.32f, 1.f}, mustard{0.86f, 0.66f, 0.2f, 1.f}, white{1.f, 1.f, 1.f, 1.f},
    midGrey{0.55f, 0.55f, 0.56f, 1.f}, charcoal{0.2f, 0.2f, 0.22f, 1.f},
    denim{0.36f, 0.5f, 0.76f, 1.f}, darkDenim{0.2f, 0.28f, 0.48f, 1.f},
    khaki{0.66f, 0.59f, 0.41f, 1.f}, burgundy{0.52f, 0.15f, 0.2f, 1.f},
    teal{0.15f, 0.5f, 0.55f, 1.f}, pink{0.92f, 0.56f, 0.66f, 1.f},
    lavender{0.66f, 0.56f, 0.82f, 1.f}, leather{0.46f, 0.29f, 0.17f, 1.f},
    tan{0.76f, 0.56f, 0.36f, 1.f}, sky{0.52f, 0.72f, 0.92f, 1.f}, orange{0.92f, 0.52f, 0.2f, 1.f},
    cream{0.93f, 0.89f, 0.79f, 1.f}, olive{0.42f, 0.45f, 0.25f, 1.f};
}  // namespace col

Build MakeBuild(float height, bool female, float girth, float belly = 0.f) {
  Build b;
  b.height = height;
  b.female = female;
  b.girth = girth;
  b.belly = belly;
  return people::Measure(b);
}

// Hair pieces: men Short, Crop, Cap, Fringe; women Long, Bob, Bun, Ponytail, Cap.
// clang-format off
const std::vector<PersonDef>& People() {
  static const std::vector<PersonDef> defs = [] {
    using H = Hair;
    std::vector<PersonDef> d;
    d.push_back({"ManAverage", MakeBuild(1.78f, false, 1.f), 1.4f, 0.f,
        {H::Short, H::Crop, H::Cap}, {Up::TShirt, Up::Shirt, Up::Jacket}, {Down::Trousers, Down::Shorts},
        {Shoe::Sneaker, Shoe::Shoe},
        {{"Casual",   {{0, 1}, col::darkBrown, kHairTex}, {{0}, col::red, kFabric | kStripes}, {{0}, col::denim, kDenim}, {{0}, col::white, kLeather}},
         {"Office",   {{0}, col::black, kHairTex}, {{1}, col::sky, kFabric | kChecks}, {{0}, col::charcoal, kFabric}, {{1}, col::leather, kLeather}},
         {"Summer",   {{2}, col::navy, kFabric}, {{0}, col::mustard, kFabric}, {{1}, col::khaki, kFabric}, {{0}, col::white, kLeather}},
         {"Weekend",  {{0, 1}, col::brown, kHairTex}, {{2}, col::olive, kFabric}, {{0}, col::darkDenim, kDenim}, {{0, 1}, col::tan, kLeather}},
         {"Sporty",   {{1, 2}, col::red, kFabric}, {{0}, col::teal, kPlain | kStripes}, {{1}, col::charcoal, kFabric}, {{0}, col::orange, kLeather}}},
        3});
    d.push_back({"ManSlim", MakeBuild(1.85f, false, 0.86f), 1.5f, 0.f,
        {H::Crop, H::Short, H::Cap}, {Up::TShirt, Up::Sweater, Up::Jacket}, {Down::Trousers, Down::Shorts},
        {Shoe::Sneaker, Shoe::Boot},
        {{"Student",  {{0, 1}, col::blond, kHairTex}, {{0}, col::white, kStripes}, {{0}, col::denim, kDenim}, {{0}, col::white, kLeather}},
         {"Knit",     {{1}, col::auburn, kHairTex}, {{1}, col::burgundy, kKnit}, {{0}, col::khaki, kFabric}, {{1}, col::leather, kLeather}},
         {"Skater",   {{2}, col::charcoal, kFabric}, {{0}, col::green, kFabric | kChecks}, {{1}, col::darkDenim, kDenim}, {{0}, col::red, kLeather}},
         {"Rain",     {{0}, col::black, kHairTex}, {{2}, col::mustard, kPlain}, {{0}, col::charcoal, kFabric}, {{1}, col::charcoal, kLeather}}},
        2});
    d.push_back({"ManBroad", MakeBuild(1.74f, false, 1.22f, 0.035f), 1.3f, 0.f,
        {H::Short, H::Cap, H::Fringe}, {Up::TShirt, Up::Shirt, Up::Sweater}, {Down::Trousers, Down::Shorts},
        {Shoe::Shoe, Shoe::Sneaker, Shoe::Boot},
        {{"Plaid",    {{0}, col::darkBrown, kHairTex}, {{1}, col::red, kChecks}, {{0}, col::darkDenim, kDenim}, {{2}, col::leather, kLeather}},
         {"Polo",     {{0, 2}, col::black, kHairTex}, {{0}, col::navy, kFabric}, {{0}, col::khaki, kFabric}, {{0}, col::tan, kLeather}},
         {"Fan",      {{1}, col::green, kFabric}, {{0}, col::green, kStripes}, {{1}, col::charcoal, kFabric}, {{1}, col::white, kLeather}},
         {"Winter",   {{0}, col::brown, kHairTex}, {{2}, col::midGrey, kKnit}, {{0}, col::charcoal, kFabric}, {{2}, col::charcoal, kLeather}}},
        4});
    d.push_back({"ManOld", MakeBuild(1.7f, false, 1.05f, 0.02f), 1.05f, 7.f,
        {H::Fringe, H::Cap, H::Crop}, {Up::Shirt, Up::Sweater, Up::Jacket}, {Down::Trousers},
        {Shoe::Shoe, Shoe::Boot},
        {{"Cardigan", {{0}, col::silver, kHairTex}, {{1}, col::khaki, kKnit}, {{0}, col::midGrey, kFabric}, {{0}, col::leather, kLeather}},
         {"Tweed",    {{1}, col::olive, kChecks}, {{2}, col::tan, kChecks | kFabric}, {{0}, col::brown, kFabric}, {{0}, col::charcoal, kLeather}},
         {"Sunday",   {{0, 2}, col::grey, kHairTex}, {{0}, col::white, kFabric | kStripes}, {{0}, col::navy, kFabric}, {{0, 1}, col::black, kLeather}}},
        2});
    d.push_back({"WomanAverage", MakeBuild(1.66f, true, 1.f), 1.35f, 0.f,
        {H::Long, H::Bob, H::Ponytail, H::Cap}, {Up::Top, Up::Shirt, Up::Jacket}, {Down::Skirt, Down::Trousers},
        {Shoe::Shoe, Shoe::Sneaker, Shoe::Boot},
        {{"Summer",   {{0, 2}, col::brown, kHairTex}, {{0}, col::pink, kFabric | kStripes}, {{0}, col::navy, kFabric}, {{1}, col::white, kLeather}},
         {"Office",   {{1}, col::black, kHairTex}, {{2}, col::charcoal, kFabric}, {{1}, col::charcoal, kFabric}, {{0}, col::black, kLeather}},
         {"Jeans",    {{0, 1}, col::blond, kHairTex}, {{1}, col::white, kFabric | kChecks}, {{1}, col::denim, kDenim}, {{1, 2}, col::tan, kLeather}},
         {"Sporty",   {{2, 3}, col::teal, kFabric}, {{0}, col::teal, kPlain}, {{1}, col::charcoal, kFabric}, {{1}, col::sky, kLeather}},
         {"Autumn",   {{0}, col::auburn, kHairTex}, {{2}, col::mustard, kFabric}, {{0}, col::brown, kChecks}, {{2}, col::leather, kLeather}},
         {"Evening",  {{1}, col::darkBrown, kHairTex}, {{0}, col::burgundy, kFabric}, {{0}, col::black, kFabric}, {{0}, col::burgundy, kLeather}}},
        3});
    d.push_back({"WomanSlim", MakeBuild(1.73f, true, 0.86f), 1.45f, 0.f,
        {H::Ponytail, H::Long, H::Bun}, {Up::TShirt, Up::Sweater, Up::Top}, {Down::Trousers, Down::Shorts, Down::Skirt},
        {Shoe::Sneaker, Shoe::Boot},
        {{"Runner",   {{0}, col::blond, kHairTex}, {{0}, col::white, kPlain | kStripes}, {{1}, col::navy, kFabric}, {{0}, col::pink, kLeather}},
         {"Knit",     {{1, 2}, col::darkBrown, kHairTex}, {{1}, col::cream, kKnit}, {{0}, col::darkDenim, kDenim}, {{1}, col::tan, kLeather}},
         {"Festival", {{0, 1}, col::auburn, kHairTex}, {{2}, col::orange, kFabric}, {{2}, col::denim, kDenim}, {{1}, col::leather, kLeather}},
         {"City",     {{2}, col::black, kHairTex}, {{0}, col::charcoal, kStripes}, {{0}, col::khaki, kFabric}, {{0}, col::white, kLeather}}},
        2});
    d.push_back({"WomanBroad", MakeBuild(1.62f, true, 1.2f, 0.03f), 1.25f, 0.f,
        {H::Bob, H::Bun, H::Long}, {Up::Shirt, Up::Sweater, Up::TShirt}, {Down::Skirt, Down::Trousers},
        {Shoe::Shoe, Shoe::Sneaker},
        {{"Floral",   {{0, 2}, col::darkBrown, kHairTex}, {{0}, col::lavender, kFabric | kChecks}, {{0}, col::navy, kFabric}, {{0}, col::black, kLeather}},
         {"Cosy",     {{1}, col::auburn, kHairTex}, {{1}, col::teal, kKnit}, {{1}, col::charcoal, kFabric}, {{1}, col::white, kLeather}},
         {"Market",   {{0, 1}, col::black, kHairTex}, {{2}, col::red, kStripes | kFabric}, {{1}, col::denim, kDenim}, {{0, 1}, col::tan, kLeather}}},
        3});
    d.push_back({"WomanOld", MakeBuild(1.6f, true, 1.06f, 0.02f), 1.0f, 8.f,
        {H::Bun, H::Bob}, {Up::Sweater, Up::Jacket, Up::Shirt}, {Down::Skirt, Down::Trousers},
        {Shoe::Shoe, Shoe::Boot},
        {{"Knitted",  {{0}, col::silver, kHairTex}, {{0}, col::lavender, kKnit}, {{0}, col::midGrey, kFabric}, {{0}, col::black, kLeather}},
         {"Coat",     {{1}, col::grey, kHairTex}, {{1}, col::burgundy, kFabric}, {{1}, col::charcoal, kFabric}, {{1}, col::leather, kLeather}},
         {"Garden",   {{0, 1}, col::silver, kHairTex}, {{2}, col::cream, kChecks | kFabric}, {{0}, col::green, kFabric}, {{0}, col::tan, kLeather}},
         {"Church",   {{1}, col::white, kHairTex}, {{1}, col::navy, kFabric}, {{0}, col::navy, kChecks}, {{0}, col::black, kLeather}}},
        4});
    return d;
  }();
  return defs;
}
// clang-format on

std::vector<Picture> Pictures(unsigned bits) {
  const people::Cloth& c = people::Textures();
  std::vector<Picture> out;
  const std::pair<Tex, Picture> all[] = {
      {kPlain, c.plain}, {kFabric, c.fabric}, {kStripes, c.stripes}, {kChecks, c.checks},
      {kDenim, c.denim}, {kKnit, c.knit},     {kLeather, c.leather}, {kHairTex, c.hair}};
  for (const auto& [bit, pic] : all)
    if (bits & bit) out.push_back(pic);
  return out;
}

MeshRenderer* Draw(GameObject* g, const MeshPtr& mesh, const Picture& tex, float scale,
                   bool shadows = true) {
  eng::Material m;
  m.picture = tex;
  m.textureScale = eng::Vec2(scale);
  auto* r = g->AddComponent<MeshRenderer>(mesh, m);
  r->castShadows = shadows;
  return r;
}

MeshRenderer* Piece(GameObject* joint, const char* name, const MeshPtr& mesh) {
  GameObject* g = joint->AddChild(name);
  MeshRenderer* r = Draw(g, mesh, people::Textures().plain, 3.f);
  g->SetActive(false);  // until an outfit chooses it
  return r;
}

GameObject* Joint(GameObject* parent, const char* name, const Vec3& at) {
  GameObject* g = parent->AddChild(name);
  g->SetLocalPosition(at);
  return g;
}

game::TryOutLine* Tappable(GameObject* g, const Vec3& size, const Vec3& center, int layer) {
  auto* outline = g->AddComponent<eng::Outline>();
  outline->mode = eng::OutlineMode::OutlineAll;
  outline->SetEnabled(false);
  auto* t = g->AddComponent<game::TryOutLine>();
  t->outline = outline;
  if (size.x > 0.f) {
    // Solid, so that the tap and pointing rays (which pass through triggers) meet it; on a
    // layer that collides with nothing, so that the hand never pushes anything.
    auto* c = g->AddComponent<eng::BoxCollider>(size);
    c->SetCenter(center);
    g->SetLayer(layer);
  }
  return t;
}

std::unique_ptr<GameObject> BuildPerson(const PersonDef& def, int paymentLayer) {
  const Build& b = def.build;
  const float k = b.k;
  const people::BodyMeshes body = people::MakeBody(b);
  const people::Cloth& cloth = people::Textures();

  auto root = std::make_unique<GameObject>(def.name);
  GameObject* g = root.get();

  // The skeleton: each joint at its pivot, limbs hanging down.
  std::array<GameObject*, CharacterRig::kJointCount> j{};
  j[CharacterRig::Hips] = Joint(g, "Hips", {0.f, b.hipY, 0.f});
  j[CharacterRig::Spine] = Joint(j[CharacterRig::Hips], "Spine", {0.f, b.waistUp, 0.f});
  j[CharacterRig::Head] = Joint(j[CharacterRig::Spine], "Head", {0.f, b.neckUp, 0.f});
  const struct {
    float side;
    int upper, lower, hand;
    const char *u, *l, *h;
  } arms[] = {{-1.f, CharacterRig::UpperArmL, CharacterRig::LowerArmL, CharacterRig::HandL,
               "UpperArmL", "LowerArmL", "HandL"},
              {1.f, CharacterRig::UpperArmR, CharacterRig::LowerArmR, CharacterRig::HandR,
               "UpperArmR", "LowerArmR", "HandR"}};
  for (const auto& a : arms) {
    j[a.upper] = Joint(j[CharacterRig::Spine], a.u, {a.side * b.shoulderX, b.shoulderUp, 0.f});
    j[a.lower] = Joint(j[a.upper], a.l, {0.f, -b.upperArm, 0.f});
    j[a.hand] = Joint(j[a.lower], a.h, {0.f, -b.foreArm, 0.f});
  }
  const struct {
    float side;
    int upper, lower, foot;
    const char *u, *l, *f;
  } legs[] = {{-1.f, CharacterRig::UpperLegL, CharacterRig::LowerLegL, CharacterRig::FootL,
               "UpperLegL", "LowerLegL", "FootL"},
              {1.f, CharacterRig::UpperLegR, CharacterRig::LowerLegR, CharacterRig::FootR,
               "UpperLegR", "LowerLegR", "FootR"}};
  for (const auto& l : legs) {
    j[l.upper] = Joint(j[CharacterRig::Hips], l.u, {l.side * b.hipX, 0.f, 0.f});
    j[l.lower] = Joint(j[l.upper], l.l, {0.f, -b.thigh, 0.f});
    j[l.foot] = Joint(j[l.lower], l.f, {0.f, -b.shin, 0.f});
  }

  // Skin: the torso carries the Body, which gives every segment the same random tone.
  auto* bodySkin = g->AddComponent<game::Body>();
  bodySkin->textures = cloth.skins;
  const Picture skin = cloth.skins.front();
  bodySkin->myRenderer = Draw(j[CharacterRig::Spine], body.torso, skin, 1.f);
  auto skinPart = [&](int joint, const MeshPtr& mesh) {
    bodySkin->parts.push_back(Draw(j[joint], mesh, skin, 1.f));
  };
  skinPart(CharacterRig::Hips, body.pelvis);
  skinPart(CharacterRig::Head, body.head);
  skinPart(CharacterRig::UpperArmL, body.upperArm);
  skinPart(CharacterRig::UpperArmR, body.upperArm);
  skinPart(CharacterRig::LowerArmL, body.foreArm);
  skinPart(CharacterRig::LowerArmR, body.foreArm);
  skinPart(CharacterRig::HandL, body.handL);
  skinPart(CharacterRig::HandR, body.handR);
  skinPart(CharacterRig::UpperLegL, body.thigh);
  skinPart(CharacterRig::UpperLegR, body.thigh);
  skinPart(CharacterRig::LowerLegL, body.shin);
  skinPart(CharacterRig::LowerLegR, body.shin);
  GameObject* faceObj = j[CharacterRig::Head]->AddChild("Face");
  Draw(faceObj, body.face, nullptr, 1.f, false);

  // Garments. Each piece is one Dress: the renderer on its main segment, the rest as parts.
  auto loft = [](const std::vector<people::Section>& s, bool capBottom, bool capTop,
                 int sides = 8) {
    auto m = std::make_shared<eng::Mesh>(people::Loft(s, sides, capBottom, capTop));
    m->RecalculateBounds();
    return MeshPtr(m);
  };
  const auto torso = people::SkinSections(b, Segment::Torso);
  const auto pelvis = people::SkinSections(b, Segment::Pelvis);
  const auto upperArm = people::SkinSections(b, Segment::UpperArm);
  const auto foreArm = people::SkinSections(b, Segment::ForeArm);
  const auto thigh = people::SkinSections(b, Segment::Thigh);
  const auto shin = people::SkinSections(b, Segment::Shin);
  const float top = torso.back().y;

  std::vector<game::Dress> hairPieces, upPieces, downPieces, feetPieces;
  for (Hair h : def.hair) {
    game::Dress d;
    d.myRenderer = Piece(j[CharacterRig::Head], "Hair", people::HairMesh(b, h));
    hairPieces.push_back(d);
  }
  auto sleeves = [&](game::Dress& d, const char* name, float upperTo, float foreTo, float pad) {
    for (int side = 0; side < 2; ++side) {
      const int upper = side ? CharacterRig::UpperArmR : CharacterRig::UpperArmL;
      const int lower = side ? CharacterRig::LowerArmR : CharacterRig::LowerArmL;
      d.parts.push_back(Piece(j[upper], name,
                              loft(people::Cover(upperArm, upperTo, upperArm.back().y, pad),
                                   upperTo > -b.upperArm + 1e-3f, true)));
      if (foreTo < 0.f)
        d.parts.push_back(
            Piece(j[lower], name,
                  loft(people::Cover(foreArm, foreTo, foreArm.back().y, pad * 0.9f), true, false)));
    }
  };
  for (Up u : def.up) {
    game::Dress d;
    GameObject* spine = j[CharacterRig::Spine];
    switch (u) {
      case Up::TShirt:
        d.myRenderer =
            Piece(spine, "Top", loft(people::Cover(torso, -0.06f * k, top, 0.02f * k), true, true));
        sleeves(d, "Top", -b.upperArm * 0.45f, 0.f, 0.01f * k);
        break;
      case Up::Top:
        d.myRenderer =
            Piece(spine, "Top", loft(people::Cover(torso, -0.06f * k, top, 0.02f * k), true, true));
        break;
      case Up::Shirt:
      case Up::Sweater: {
        const float pad = (u == Up::Sweater ? 0.024f : 0.02f) * k;
        d.myRenderer =
            Piece(spine, "Top", loft(people::Cover(torso, -0.07f * k, top, pad), true, true));
        sleeves(d, "Top", -b.upperArm, -b.foreArm * 0.93f, pad * 0.9f);
        break;
      }
      case Up::Jacket: {
        auto s = people::Cover(torso, -0.03f * k, top, 0.022f * k);
        s.insert(s.begin(), {-0.2f * k, b.hipW + 0.035f * k, b.depth + 0.035f * k});
        eng::Mesh m = people::Loft(s, 8, true, true);
        m.Append(*people::CollarMesh(b), eng::Mat4(1.f), Vec4(0.85f, 0.85f, 0.85f, 1.f));
        m.RecalculateBounds();
        d.myRenderer = Piece(spine, "Top", std::make_shared<const eng::Mesh>(std::move(m)));
        sleeves(d, "Top", -b.upperArm, -b.foreArm * 0.9f, 0.018f * k);
        break;
      }
    }
    upPieces.push_back(d);
  }
  for (Down dn : def.down) {
    game::Dress d;
    GameObject* hips = j[CharacterRig::Hips];
    if (dn == Down::Skirt) {
      d.myRenderer = Piece(hips, "Bottom", people::SkirtMesh(b));
    } else {
      d.myRenderer =
          Piece(hips, "Bottom",
                loft(people::Cover(pelvis, -0.105f * k, pelvis.back().y - 0.035f * k, 0.016f * k),
                     true, false));
      const float thighTo = dn == Down::Shorts ? -b.thigh * 0.5f : -b.thigh;
      for (int side = 0; side < 2; ++side) {
        const int upper = side ? CharacterRig::UpperLegR : CharacterRig::UpperLegL;
        const int lower = side ? CharacterRig::LowerLegR : CharacterRig::LowerLegL;
        d.parts.push_back(
            Piece(j[upper], "Bottom",
                  loft(people::Cover(thigh, thighTo, thigh.back().y, 0.013f * k), true, false)));
        if (dn == Down::Trousers) {
          auto s = people::Cover(shin, -b.shin + 0.035f * k, shin.back().y, 0.014f * k);
          s.front().rx += 0.008f * k;  // a little flare at the hem
          s.front().rz += 0.008f * k;
          d.parts.push_back(Piece(j[lower], "Bottom", loft(s, true, false)));
        }
      }
    }
    downPieces.push_back(d);
  }
  for (Shoe s : def.feet) {
    game::Dress d;
    const MeshPtr mesh = people::ShoeMesh(b, s);
    d.myRenderer = Piece(j[CharacterRig::FootL], "Shoe", mesh);
    d.myCopy = Piece(j[CharacterRig::FootR], "Shoe", mesh);
    if (s == Shoe::Boot) {
      const MeshPtr shaft = people::BootShaftMesh(b);
      d.parts.push_back(Piece(j[CharacterRig::LowerLegL], "Shoe", shaft));
      d.parts.push_back(Piece(j[CharacterRig::LowerLegR], "Shoe", shaft));
    }
    feetPieces.push_back(d);
  }

  auto* dress = g->AddComponent<game::CharacterDress>();
  auto zone = [](const ZoneDef& z, const std::vector<game::Dress>& pieces) {
    game::DressValue v;
    v.color = z.color;
    v.texture = Pictures(z.textures);
    v.isDressDouble = z.isDouble;
    for (int i : z.pieces)
      if (i >= 0 && i < static_cast<int>(pieces.size())) v.dress.push_back(pieces[i]);
    return v;
  };
  for (const OutfitDef& o : def.outfits) {
    game::Combine c;
    c.combineName = o.name;
    c.hair = zone(o.hair, hairPieces);
    c.up = zone(o.up, upPieces);
    c.down = zone(o.down, downPieces);
    c.feet = zone(o.feet, feetPieces);
    dress->combines.push_back(std::move(c));
  }

  auto* agent = g->AddComponent<eng::NavMeshAgent>();
  agent->speed = def.walk;
  agent->radius = 0.28f * b.girth;
  agent->angularSpeed = 300.f;
  agent->SetEnabled(false);

  auto* anim = g->AddComponent<eng::Animator>();
  // The take: the hand is at the shelf 0.64 s in, grabs there, and is down by 1.6 s.
  anim->clips = {{"TakeProduct", 1.6f, false, {{0.64f, "Take"}}}, {"GiveMoney", 0.8f, true, {}}};

  auto* rig = g->AddComponent<CharacterRig>();
  rig->animator = anim;
  for (int i = 0; i < CharacterRig::kJointCount; ++i)
    rig->joints[static_cast<std::size_t>(i)] = j[static_cast<std::size_t>(i)];
  rig->hipsRest = {0.f, b.hipY, 0.f};
  rig->cycleLength = 0.8f * b.height * (def.walk / 1.4f);
  rig->fullSwingSpeed = def.walk;
  rig->stoop = def.stoop;

  // The bag in the left hand, hidden until the first product.
  auto* bag = g->AddComponent<game::AI_Bag>();
  GameObject* bagObj = Joint(j[CharacterRig::HandL], "Bag", {0.f, -b.hand * 0.7f, 0.f});
  Draw(bagObj, people::BagMesh(), nullptr, 4.f);
  auto* bagColor = bagObj->AddComponent<game::MaterialColor>();
  bagColor->texture2D = cloth.fabric;
  bagObj->SetActive(false);
  bag->bagObject = bagObj;
  bag->inBagParent = Joint(bagObj, "BagInside", {0.f, -0.2f, 0.f});
  rig->bag = bagObj;

  // The card and the cash, pinched between thumb and fingers of the right hand; held out, they
  // stand upright above the hand, facing whoever is in front.
  auto* payment = g->AddComponent<game::Payment>();
  const Vec3 grip{0.f, -b.hand * 0.72f, -b.armR * 1.05f};
  GameObject* cardObj = Joint(j[CharacterRig::HandR], "Card", grip + Vec3(0.f, 0.f, -0.026f));
  Draw(cardObj, people::CardMesh(), nullptr, 1.f, false);
  auto* card = cardObj->AddComponent<game::PaymentCard>();
  card->myTryOutline = Tappable(cardObj, {0.13f, 0.04f, 0.09f}, Vec3(0.f), paymentLayer);
  cardObj->SetActive(false);

  GameObject* cashObj = Joint(j[CharacterRig::HandR], "Cash", grip);
  auto* cash = cashObj->AddComponent<game::PaymentCash>();
  cash->myTryOutline = Tappable(cashObj, {0.24f, 0.05f, 0.12f}, {0.f, 0.f, -0.042f}, paymentLayer);
  const MeshPtr note = people::NoteMesh();
  for (int i = 0; i < def.notes; ++i) {
    const float t = static_cast<float>(i) - static_cast<float>(def.notes - 1) * 0.5f;
    GameObject* n = Joint(cashObj, ("Note" + std::to_string(i)).c_str(),
                          {t * 0.01f, -0.0022f * static_cast<float>(i), 0.f});
    // Fanned about the hand: each turned in the note's own plane.
    n->SetLocalRotation(eng::EulerDeg(0.f, t * 20.f, 0.f));
    Draw(n, note, nullptr, 1.f, false);
    cash->moneyObjects.push_back(Tappable(n, Vec3(0.f), Vec3(0.f), paymentLayer));
    n->SetLayer(paymentLayer);
    n->SetActive(false);
  }
  cashObj->SetActive(false);

  auto* ai = g->AddComponent<game::AI_Character>();
  ai->navMesh = agent;
  ai->animator = anim;
  ai->characterDress = dress;
  ai->bag = bag;
  ai->payment = payment;
  payment->character = ai;
  payment->paymentCard = card;
  payment->paymentCash = cash;
  return root;
}

}  // namespace

std::vector<game::AI_Character*> RegisterCharacterTemplates(eng::World& world) {
  // The card and the cash are solid for the rays but collide with nothing.
  const int paymentLayer = world.AddLayer(kPaymentLayer);
  if (auto* physics = world.service<eng::PhysicsWorld>(); physics && paymentLayer >= 0)
    for (int other = 0; other < 32; ++other) physics->IgnoreLayerCollision(paymentLayer, other);
  std::vector<game::AI_Character*> out;
  for (const PersonDef& def : People()) {
    const std::string path = std::string(kCharacterTemplateFolder) + "/" + def.name;
    GameObject* t = world.registry.Template(path);
    if (!t) t = world.registry.AddTemplate(path, BuildPerson(def, paymentLayer));
    out.push_back(t->GetComponent<game::AI_Character>());
  }
  return out;
}

}  // namespace content
