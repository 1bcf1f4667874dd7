// The fixed furniture: the checkout counter with its line and camera points, the laptop desk,
// the garbage bin, the open/closed signs, the name sign and a plant.
#include <string>

#include "content/shop/ShopMaterials.h"
#include "content/shop/ShopParts.h"
#include "engine/core/World.h"
#include "engine/nav/NavModifier.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/TextMesh.h"

namespace content::shop {

namespace {

using eng::Vec3;
using eng::Vec4;
using eng::MeshKit::TRS;
namespace c = colors;
namespace mk = eng::MeshKit;

constexpr float kCounterTop = 1.0f;

// The counter's own frame: length along local X (world +Z), customers on its forward side
// (local -Z, world +X), the cashier behind it (local +Z, against the left wall).
void Counter(eng::World& world, eng::GameObject* root) {
  eng::GameObject* counter = Anchor(world, root, "CheckoutCounter", {-3.f, 0.f, -3.2f}, Yaw(90.f));
  const float len = 2.4f, depth = 0.7f;

  Batch wood;
  wood.Box({0.f, 0.51f, 0.f}, {len, 0.86f, depth}, c::kWhite);
  wood.Box({0.f, kCounterTop - 0.03f, 0.f}, {len + 0.1f, 0.06f, depth + 0.1f}, c::kWhite);
  wood.Emit(world, counter, "CounterBody", MakeMaterial(Look::Wood));

  Batch paint;
  paint.Box({0.f, 0.04f, 0.03f}, {len - 0.1f, 0.08f, depth - 0.08f}, c::kCharcoal);
  paint.Box({0.f, 0.52f, -depth * 0.5f - 0.012f}, {len - 0.16f, 0.7f, 0.025f}, c::kMustard);
  for (float x : {-0.6f, 0.f, 0.6f})
    paint.Box({x, 0.52f, -depth * 0.5f - 0.03f}, {0.05f, 0.7f, 0.02f}, c::kFrame);
  // A shelf of paper bags and a card terminal for the look of a working till.
  paint.Box({-0.35f, kCounterTop + 0.02f, -0.22f}, {0.14f, 0.04f, 0.2f}, c::kCharcoal);
  paint.Box({-0.35f, kCounterTop + 0.05f, -0.24f}, {0.1f, 0.02f, 0.08f}, c::kSteel);
  paint.Box({-1.0f, kCounterTop + 0.005f, 0.05f}, {0.36f, 0.01f, 0.36f}, c::kSage);
  paint.Emit(world, counter, "CounterTrim", MakeMaterial(Look::Paint));

  counter->AddComponent<eng::BoxCollider>(Vec3(len + 0.1f, kCounterTop, depth + 0.1f))
      ->SetCenter({0.f, kCounterTop * 0.5f, 0.f});
  counter->AddComponent<eng::NavModifier>()->walkable = false;

  // The monitor faces the cashier: its forward points to local +Z.
  eng::GameObject* screen =
      Anchor(world, counter, "CashierScreen", {0.78f, kCounterTop + 0.36f, 0.12f}, Yaw(200.f));
  Batch mon;
  mon.Box({0.f, -0.35f, 0.04f}, {0.26f, 0.02f, 0.18f}, c::kCharcoal);
  mon.Box({0.f, -0.2f, 0.06f}, {0.05f, 0.28f, 0.04f}, c::kCharcoal);
  mon.Box({0.f, 0.f, 0.02f}, {0.56f, 0.36f, 0.04f}, c::kCharcoal);
  mon.Emit(world, screen, "MonitorBody", MakeMaterial(Look::Paint));
  Batch face;
  face.Box({0.f, 0.f, -0.001f}, {0.5f, 0.3f, 0.004f}, {0.30f, 0.62f, 0.66f, 1.f});
  face.Emit(world, screen, "MonitorFace", MakeMaterial(Look::Glow), false);

  // Products are laid out along the middle of the top; boxes stack at the far end.
  eng::GameObject* place =
      Anchor(world, counter, "CounterPlacePoint", {-0.05f, kCounterTop, -0.08f});
  for (int i = 0; i < 4; ++i)
    Anchor(world, place, "CounterPlace" + std::to_string(i),
           {-0.45f + 0.3f * static_cast<float>(i), 0.f, 0.f});
  Anchor(world, counter, "BoxStack", {-0.88f, kCounterTop, 0.f});
  Anchor(world, counter, "CounterSpawnPoint", {0.f, kCounterTop + 0.05f, -0.5f});
  Anchor(world, counter, "CheckoutStation", {0.f, 0.f, 1.15f});
  Anchor(world, counter, "CheckoutLookAt", {0.f, 1.5f, 1.15f});
  // Behind and above the cashier, looking down at the top and the customer's hands.
  const Vec3 camPos{0.f, 1.95f, 1.0f};
  Anchor(world, counter, "CheckoutCamera", camPos,
         LookAlong(Vec3(0.f, kCounterTop, -0.3f) - camPos));

  // The line: the front place faces the counter, the others lead away toward the back wall.
  eng::GameObject* line = Anchor(world, root, "WaitingPoints", {0.f, 0.f, 0.f});
  Anchor(world, line, "WaitingPoint0", {-1.95f, 0.f, -3.2f}, Yaw(-90.f));
  for (int i = 1; i < 6; ++i)
    Anchor(world, line, "WaitingPoint" + std::to_string(i),
           {-1.95f, 0.f, -3.2f - 0.8f * static_cast<float>(i)}, Yaw(180.f));
}

void Desk(eng::World& world, eng::GameObject* root) {
  const float w = 1.6f, d = 0.7f, h = 0.78f;
  // Forward (+Z world) faces the room, where the player stands.
  eng::GameObject* desk =
      Anchor(world, root, "LaptopDesk", {-3.95f, 0.f, kBack + kWall * 0.5f + d * 0.5f + 0.02f},
             Yaw(180.f));
  Batch top;
  top.Box({0.f, h - 0.025f, 0.f}, {w, 0.05f, d}, c::kWhite);
  top.Emit(world, desk, "DeskTop", MakeMaterial(Look::Wood));
  Batch frame;
  for (float x : {-w * 0.5f + 0.05f, w * 0.5f - 0.05f})
    for (float z : {-d * 0.5f + 0.05f, d * 0.5f - 0.05f})
      frame.Box({x, (h - 0.05f) * 0.5f, z}, {0.05f, h - 0.05f, 0.05f}, c::kCharcoal);
  frame.Box({0.f, h * 0.6f, d * 0.5f - 0.04f}, {w - 0.1f, 0.4f, 0.02f}, c::kCharcoal);
  frame.Box({w * 0.5f - 0.3f, (h - 0.05f) * 0.5f, 0.f}, {0.44f, h - 0.08f, d - 0.12f}, c::kCream);
  for (float y : {0.2f, 0.45f})
    frame.Box({w * 0.5f - 0.3f, y, -d * 0.5f + 0.055f}, {0.16f, 0.03f, 0.02f}, c::kWalnut);
  // A pen cup and a stack of papers.
  frame.Add(mk::Cylinder(0.04f, 0.1f, 8), TRS({-0.6f, h + 0.05f, 0.15f}), c::kCoral);
  frame.Box({0.5f, h + 0.01f, 0.05f}, {0.22f, 0.02f, 0.3f}, c::kFrame);
  frame.Emit(world, desk, "DeskFrame", MakeMaterial(Look::Paint));
  desk->AddComponent<eng::BoxCollider>(Vec3(w, h, d))->SetCenter({0.f, h * 0.5f, 0.f});
  desk->AddComponent<eng::NavModifier>()->walkable = false;

  // The laptop faces the player like its desk; the lid leans back at its far edge.
  eng::GameObject* laptop = Anchor(world, desk, "Laptop", {-0.1f, h, 0.f});
  Batch body;
  body.Box({0.f, 0.01f, 0.f}, {0.4f, 0.02f, 0.28f}, c::kSteel);
  body.Box({0.f, 0.021f, -0.02f}, {0.34f, 0.003f, 0.14f}, c::kCharcoal);
  const eng::Quat lean = glm::angleAxis(glm::radians(12.f), eng::kRight);
  body.Box(Vec3(0.f, 0.02f, 0.14f) + lean * Vec3(0.f, 0.13f, 0.f), {0.4f, 0.26f, 0.012f}, c::kSteel,
           lean);
  body.Emit(world, laptop, "LaptopBody", MakeMaterial(Look::Paint));
  Batch screen;
  screen.Box(Vec3(0.f, 0.02f, 0.14f) + lean * Vec3(0.f, 0.135f, -0.007f), {0.36f, 0.22f, 0.002f},
             {0.42f, 0.72f, 0.86f, 1.f}, lean);
  screen.Emit(world, laptop, "LaptopScreen", MakeMaterial(Look::Glow), false);
  laptop->AddComponent<eng::BoxCollider>(Vec3(0.42f, 0.3f, 0.32f))->SetCenter({0.f, 0.15f, 0.02f});
}

void Bin(eng::World& world, eng::GameObject* root) {
  eng::GameObject* bin = Anchor(world, root, "GarbageBin", {-4.4f, 0.f, -5.3f});
  const float r = 0.3f, h = 0.88f;
  const eng::Vec2 profile[] = {
      {r - 0.04f, 0.f}, {r, h}, {r - 0.03f, h}, {r - 0.07f, 0.08f}, {0.f, 0.08f}};
  Batch b;
  b.Add(mk::Lathe(profile, 14, true, false), TRS({0.f, 0.f, 0.f}), {0.32f, 0.50f, 0.46f, 1.f});
  b.Add(mk::Cylinder(r + 0.02f, 0.05f, 14), TRS({0.f, h - 0.02f, 0.f}), {0.24f, 0.38f, 0.35f, 1.f});
  b.Add(mk::Cylinder(r - 0.015f, 0.08f, 14, false), TRS({0.f, 0.5f, 0.f}), c::kMustard);
  b.Emit(world, bin, "BinBody", MakeMaterial(Look::Paint));
  bin->AddComponent<eng::BoxCollider>(Vec3(r * 2.f, h, r * 2.f))->SetCenter({0.f, h * 0.5f, 0.f});
  bin->AddComponent<eng::NavModifier>()->walkable = false;
  eng::GameObject* mouth = Anchor(world, bin, "GarbageTrigger", {0.f, h + 0.12f, 0.f});
  auto* t = mouth->AddComponent<eng::BoxCollider>(Vec3(r * 1.7f, 0.3f, r * 1.7f));
  t->SetTrigger(true);
  // A puff of dust over the mouth, shown for a moment when a box goes in.
  Batch puff;
  const Vec3 bits[] = {{0.f, 0.1f, 0.f},      {0.14f, 0.2f, 0.05f},   {-0.12f, 0.16f, 0.1f},
                       {0.05f, 0.3f, -0.12f}, {-0.1f, 0.34f, -0.04f}, {0.12f, 0.4f, 0.1f}};
  for (const Vec3& p : bits)
    puff.Add(mk::BevelBox({0.09f, 0.09f, 0.09f}, 0.03f), TRS(p), {0.93f, 0.9f, 0.84f, 1.f});
  eng::GameObject* dust = puff.Emit(world, mouth, "GarbagePuff", MakeMaterial(Look::Paint), false);
  dust->SetActive(false);
}

// A hanging board with a word on both faces; the object faces into the shop.
eng::GameObject* HangingSign(eng::World& world, eng::GameObject* parent, const std::string& name,
                             const std::string& word, const Vec4& board, bool shown) {
  eng::GameObject* sign = Anchor(world, parent, name, {0.f, 0.f, 0.f});
  Batch b;
  b.Add(mk::BevelBox({0.9f, 0.4f, 0.035f}, 0.012f), TRS({0.f, 0.f, 0.f}), board);
  b.Box({0.f, 0.f, 0.f}, {0.82f, 0.32f, 0.04f}, c::kFrame);
  b.Box({0.f, 0.f, 0.f}, {0.78f, 0.28f, 0.045f}, board);
  b.Emit(world, sign, name + "Board", MakeMaterial(Look::Paint));
  for (bool front : {true, false}) {
    eng::GameObject* g = Anchor(world, sign, front ? "TextFront" : "TextBack",
                                {0.f, -0.005f, front ? -0.026f : 0.026f});
    auto* t = g->AddComponent<eng::TextMesh>();
    t->text = word;
    t->fontSize = 0.2f;
    t->color = {1.f, 0.98f, 0.93f, 1.f};
    t->facing = front ? eng::TextFacing::Forward : eng::TextFacing::Back;
  }
  sign->AddComponent<eng::BoxCollider>(Vec3(0.9f, 0.4f, 0.06f));
  sign->SetActive(shown);
  return sign;
}

void Signs(eng::World& world, eng::GameObject* root) {
  // Inside the left window, beside the door: read from the shop and from the street.
  const Vec3 at{-2.1f, 1.62f, kFront - kWall * 0.5f - 0.07f};
  eng::GameObject* hanger = Anchor(world, root, "OpenClosedSign", at);
  Batch strings;
  for (float x : {-0.36f, 0.36f})
    strings.Box({x, 0.2f + (kWindowTop - at.y - 0.2f) * 0.5f, 0.f},
                {0.012f, kWindowTop - at.y - 0.2f, 0.012f}, c::kCharcoal);
  strings.Box({0.f, kWindowTop - at.y - 0.02f, 0.f}, {1.0f, 0.04f, 0.04f}, c::kWalnut);
  strings.Emit(world, hanger, "SignStrings", MakeMaterial(Look::Paint));
  HangingSign(world, hanger, "OpenSign", "OPEN", {0.36f, 0.62f, 0.44f, 1.f}, false);
  HangingSign(world, hanger, "ClosedSign", "CLOSED", c::kCoral, true);

  // The name board above the awning, facing the street.
  eng::GameObject* name =
      Anchor(world, root, "StoreNameSign", {0.f, 3.62f, kFront + kWall * 0.5f + 0.1f}, Yaw(180.f));
  auto* text = name->AddComponent<eng::TextMesh>();
  text->text = "VELMORA";
  text->fontSize = 0.62f;
  text->color = c::kGold;
  text->maxWidth = 4.1f;  // a long name shrinks to stay inside the gold frame
  name->AddComponent<eng::BoxCollider>(Vec3(4.6f, 0.9f, 0.12f))->SetCenter({0.f, 0.f, 0.04f});
  Batch board;
  board.Add(mk::BevelBox({4.6f, 0.9f, 0.08f}, 0.03f), TRS({0.f, 0.f, 0.06f}), c::kNavy);
  board.Box({0.f, 0.f, 0.03f}, {4.4f, 0.72f, 0.04f}, c::kGold);
  board.Box({0.f, 0.f, 0.025f}, {4.34f, 0.66f, 0.04f}, c::kNavy);
  board.Emit(world, name, "StoreNameBoard", MakeMaterial(Look::Paint));
}

void Plant(eng::World& world, eng::GameObject* root, std::string name, const Vec3& at) {
  eng::GameObject* g = Anchor(world, root, std::move(name), at);
  Batch b;
  const eng::Vec2 pot[] = {{0.2f, 0.f}, {0.26f, 0.5f}, {0.23f, 0.5f}, {0.f, 0.46f}};
  b.Add(mk::Lathe(pot, 10), TRS({0.f, 0.f, 0.f}), c::kTerracotta);
  b.Add(mk::Sphere(0.34f, 8, 6), TRS({0.f, 0.85f, 0.f}), c::kLeaf);
  b.Add(mk::Sphere(0.26f, 8, 6), TRS({0.12f, 1.15f, 0.05f}), c::kLeafDark);
  b.Add(mk::Sphere(0.22f, 8, 6), TRS({-0.12f, 1.05f, -0.08f}), c::kLeaf);
  b.Add(mk::Cylinder(0.03f, 0.4f, 6), TRS({0.f, 0.6f, 0.f}), c::kBark);
  b.Emit(world, g, "PlantMesh", MakeMaterial(Look::Paint));
  g->AddComponent<eng::BoxCollider>(Vec3(0.52f, 1.2f, 0.52f))->SetCenter({0.f, 0.6f, 0.f});
  g->AddComponent<eng::NavModifier>()->walkable = false;
}

}  // namespace

void BuildFurniture(eng::World& world, eng::GameObject* root) {
  Counter(world, root);
  Desk(world, root);
  Bin(world, root);
  Signs(world, root);
  Plant(world, root, "PlantFront", {-4.45f, 0.f, -0.5f});
  Plant(world, root, "PlantBack", {-2.75f, 0.f, -7.5f});
}

}  // namespace content::shop
