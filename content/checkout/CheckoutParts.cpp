/*
 * Builds the checkout's notes, coins, shoe box and monitor screens from primitive meshes and text.
 * The money and the box are templates handed to the world's registry under one path prefix; each
 * is looked up there first, so a second call finds what the first one made. The monitor's screens
 * are built directly beneath the given anchor instead, and pointers to their objects and texts are
 * written into the Monitor for it to use. Shape and Text are the helpers behind nearly all the
 * visible parts.
 */
#include "content/checkout/CheckoutParts.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Outline.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TextMesh.h"
#include "game/checkout/BoxForCase.h"
#include "game/checkout/Dollar.h"
#include "game/checkout/Icon.h"
#include "game/checkout/Monitor.h"
#include "game/pointing/TryOutLine.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;
namespace kit = eng::MeshKit;

// Lookups and registrations both use this prefix; if they differed, the lookup would miss and the
// template would be added again.
constexpr const char* kFolder = "Checkout/";

// Copies the mesh into a shared one of its own, so callers can pass a temporary straight from the
// kit. The returned pointer is only for wiring; the object belongs to `parent`.
eng::MeshRenderer* Shape(GameObject* parent, const std::string& name, const eng::Mesh& mesh,
                         const Vec3& at, const Vec4& color) {
  GameObject* g = parent->AddChild(name);
  g->SetLocalPosition(at);
  eng::Material m;
  m.baseColor = color;
  return g->AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(mesh), m);
}

// Leaves the string unset: the caller fills it in, or leaves it empty as for the keyed card
// amount.
eng::TextMesh* Text(GameObject* parent, const std::string& name, const Vec3& at, float size,
                    const Vec4& color, eng::TextAlignment align = eng::TextAlignment::Center) {
  GameObject* g = parent->AddChild(name);
  g->SetLocalPosition(at);
  auto* t = g->AddComponent<eng::TextMesh>();
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  return t;
}

// Lying on the counter, long side across the cashier's view, the value readable from the
// station; a face up, the value printed on it in a darker shade.
std::unique_ptr<GameObject> Note(const std::string& name, float value, const Vec4& color,
                                 const std::string& label) {
  auto g = std::make_unique<GameObject>(name);
  GameObject* face = g->AddChild("Face");
  // The right-hand factor acts first: the upright sheet is tipped flat about X, then turned a
  // quarter turn about the vertical. Swapping the two gives a different pose.
  face->SetLocalRotation(glm::angleAxis(glm::radians(90.f), eng::kUp) *
                         glm::angleAxis(glm::radians(-90.f), eng::kRight));
  Shape(face, "Paper", kit::Box({0.156f, 0.066f, 0.003f}), {0.f, 0.f, 0.f}, color);
  // The band is 0.0005 thicker than the paper, so its faces stand clear of the paper's instead of
  // flickering in the same plane. The text at 0.002 in turn clears the band's half thickness of
  // 0.00175.
  Shape(face, "Band", kit::Box({0.03f, 0.066f, 0.0035f}), {-0.05f, 0.f, 0.f},
        color * Vec4(0.8f, 0.8f, 0.8f, 1.f));
  auto* t = Text(face, "Value", {0.02f, 0.f, -0.002f}, 0.05f, {0.08f, 0.12f, 0.1f, 1.f});
  t->text = label;
  t->facing = eng::TextFacing::Both;
  g->AddComponent<game::Dollar>()->value = value;
  return g;
}

// A coin carries no text, so size and colour alone tell it apart on the counter; its label goes
// only into the MoneyPiece.
std::unique_ptr<GameObject> Coin(const std::string& name, float value, float radius,
                                 const Vec4& color) {
  auto g = std::make_unique<GameObject>(name);
  Shape(g.get(), "Disc", kit::Cylinder(radius, 0.003f, 18), {0.f, 0.0015f, 0.f}, color);
  g->AddComponent<game::Dollar>()->value = value;
  return g;
}

}  // namespace

// The list is rebuilt on each call in table order, but its Dollar pointers lead into the
// registered templates, so they must not be used after those are gone.
std::vector<MoneyPiece> RegisterMoneyTemplates(eng::World& world) {
  struct NoteDef {
    int value;
    Vec4 color;
  };
  static const NoteDef kNotes[] = {
      {1, {0.62f, 0.78f, 0.58f, 1.f}},  {5, {0.55f, 0.68f, 0.86f, 1.f}},
      {10, {0.93f, 0.74f, 0.45f, 1.f}}, {20, {0.52f, 0.80f, 0.76f, 1.f}},
      {50, {0.86f, 0.56f, 0.56f, 1.f}}, {100, {0.74f, 0.64f, 0.86f, 1.f}}};
  struct CoinDef {
    // Whole cents keep the names exact: 25 gives "Coin25" and "CashCoin25", and only the Dollar's
    // value is divided, to 0.25. The label is spelled out because std::to_string would write a
    // float as "0.250000".
    int cents;
    const char* label;
    float radius;
    Vec4 color;
  };
  static const CoinDef kCoins[] = {{1, "0.01", 0.0095f, {0.72f, 0.45f, 0.30f, 1.f}},
                                   {5, "0.05", 0.0106f, {0.75f, 0.76f, 0.78f, 1.f}},
                                   {10, "0.10", 0.009f, {0.80f, 0.81f, 0.83f, 1.f}},
                                   {25, "0.25", 0.012f, {0.78f, 0.79f, 0.81f, 1.f}},
                                   {50, "0.50", 0.0153f, {0.86f, 0.74f, 0.40f, 1.f}}};
  std::vector<MoneyPiece> out;
  for (const NoteDef& n : kNotes) {
    const std::string name = "Note" + std::to_string(n.value);
    // The path alone decides a match, so a value or colour changed in the table has no effect on a
    // template already registered in this world.
    GameObject* t = world.registry.Template(kFolder + name);
    if (!t)
      t = world.registry.AddTemplate(kFolder + name, Note(name, static_cast<float>(n.value),
                                                          n.color, std::to_string(n.value)));
    out.push_back({t->GetComponent<game::Dollar>(), "CashNote" + std::to_string(n.value),
                   std::to_string(n.value), false});
  }
  for (const CoinDef& c : kCoins) {
    const std::string name = "Coin" + std::to_string(c.cents);
    GameObject* t = world.registry.Template(kFolder + name);
    if (!t)
      t = world.registry.AddTemplate(
          kFolder + name, Coin(name, static_cast<float>(c.cents) / 100.f, c.radius, c.color));
    out.push_back(
        {t->GetComponent<game::Dollar>(), "CashCoin" + std::to_string(c.cents), c.label, true});
  }
  return out;
}

GameObject* RegisterCounterBoxTemplate(eng::World& world) {
  const std::string path = std::string(kFolder) + "ShoeBox";
  if (GameObject* t = world.registry.Template(path)) return t;
  // Long side across the counter, a little under the stack's 0.14 spacing.
  const Vec3 size{0.30f, 0.115f, 0.18f};
  auto g = std::make_unique<GameObject>("ShoeBox");
  // Body and collider are both centred at half the height, 0.0575, which puts the template's pivot
  // on the box's underside so it can be placed by the counter's surface.
  auto* mesh =
      Shape(g.get(), "Body", kit::Box(size), {0.f, size.y * 0.5f, 0.f}, {0.9f, 0.9f, 0.9f, 1.f});
  g->AddComponent<eng::BoxCollider>(size)->SetCenter({0.f, size.y * 0.5f, 0.f});
  // The outline starts switched off, and TryOutLine on the same object gets the pointer to it.
  auto* outline = g->AddComponent<eng::Outline>();
  outline->SetEnabled(false);
  g->AddComponent<game::TryOutLine>()->outline = outline;
  auto* box = g->AddComponent<game::BoxForCase>();
  box->meshRenderer = mesh;
  box->colors = {{0.86f, 0.36f, 0.30f, 1.f}, {0.30f, 0.52f, 0.78f, 1.f},
                 {0.95f, 0.74f, 0.30f, 1.f}, {0.36f, 0.66f, 0.50f, 1.f},
                 {0.58f, 0.42f, 0.70f, 1.f}, {0.25f, 0.27f, 0.30f, 1.f}};
  // A picture on each side, just off the card.
  struct Side {
    Vec3 at;
    float yaw;
    float width;
  };
  // At yaw 0 a picture faces -Z, so each yaw turns it outward on its side: 90 faces -X, -90 faces
  // +X. The offset of 0.002 keeps it off the card, at z -0.092 and x -0.152 for instance. Widths
  // of 0.1 and 0.09 both fit within the height of 0.115.
  const Side sides[] = {{{0.f, size.y * 0.5f, -size.z * 0.5f - 0.002f}, 0.f, 0.1f},
                        {{0.f, size.y * 0.5f, size.z * 0.5f + 0.002f}, 180.f, 0.1f},
                        {{-size.x * 0.5f - 0.002f, size.y * 0.5f, 0.f}, 90.f, 0.09f},
                        {{size.x * 0.5f + 0.002f, size.y * 0.5f, 0.f}, -90.f, 0.09f}};
  for (int i = 0; i < 4; ++i) {
    GameObject* s = g->AddChild("Picture" + std::to_string(i));
    s->SetLocalPosition(sides[i].at);
    s->SetLocalRotation(glm::angleAxis(glm::radians(sides[i].yaw), eng::kUp));
    auto* sprite = s->AddComponent<eng::SpriteRenderer>();
    sprite->size = {sides[i].width, sides[i].width};
    auto* icon = s->AddComponent<game::Icon>();
    icon->spriteRenderer = sprite;
    box->icons.emplace_back(icon);
  }
  // The registry takes ownership here. The raw pointers wired above stay valid, since moving the
  // unique_ptr doesn't move the object.
  return world.registry.AddTemplate(path, std::move(g));
}

// Not repeatable like the template functions: a second call would add three more screens under the
// anchor and append another entry to `keyedTexts`. Only the take screen is left active.
void BuildMonitorScreens(eng::World& /*world*/, GameObject* screenAnchor, game::Monitor& monitor,
                         std::vector<GameObject*>& keyedTexts) {
  // The face is 0.5 x 0.3, its front at z -0.003; the texts float just in front of it.
  const Vec4 ink{0.04f, 0.10f, 0.13f, 1.f};
  const Vec4 soft{0.10f, 0.24f, 0.28f, 1.f};
  // Seen from the front, the screen's -X is the reader's right.
  constexpr float z = -0.006f, left = 0.225f, right = -0.225f;
  using A = eng::TextAlignment;

  GameObject* take = screenAnchor->AddChild("TakeScreen");
  Text(take, "TakeLabel", {0.f, 0.085f, z}, 0.05f, soft)->text = "TOTAL";
  auto* takeTotal = Text(take, "TakeTotal", {0.f, -0.03f, z}, 0.12f, ink);
  takeTotal->text = "0.00";

  GameObject* card = screenAnchor->AddChild("CardScreen");
  Text(card, "CardTotalLabel", {left, 0.085f, z}, 0.045f, soft, A::Left)->text = "TOTAL";
  auto* cardTotal = Text(card, "CardTotal", {right, 0.085f, z}, 0.06f, ink, A::Right);
  cardTotal->text = "0.00";
  Text(card, "CardKeyedLabel", {left, -0.015f, z}, 0.045f, soft, A::Left)->text = "CARD";
  auto* keyed = Text(card, "CardKeyed", {right, -0.055f, z}, 0.09f, ink, A::Right);
  // The list takes the text's GameObject, not the TextMesh.
  keyedTexts.push_back(keyed->gameObject());
  card->SetActive(false);

  GameObject* cash = screenAnchor->AddChild("CashScreen");
  // The order matters twice: it sets the rows from top to bottom, and the Monitor's fields below
  // pick their texts by index, 0 for the total to 3 for the amount being given.
  const char* labels[] = {"TOTAL", "RECEIVED", "CHANGE", "GIVING"};
  eng::TextMesh* values[4] = {};
  for (int i = 0; i < 4; ++i) {
    // The rows fall at 0.105, 0.035, -0.035 and -0.105, evenly about the middle of a face that
    // reaches 0.15 either way.
    const float y = 0.105f - 0.07f * static_cast<float>(i);
    Text(cash, std::string("Cash") + labels[i] + "Label", {left, y, z}, 0.042f, soft, A::Left)
        ->text = labels[i];
    values[i] = Text(cash, std::string("Cash") + labels[i], {right, y, z}, 0.055f, ink, A::Right);
    values[i]->text = "0.00";
  }
  cash->SetActive(false);

  monitor.takeScreen = take;
  monitor.cardScreen = card;
  monitor.cashScreen = cash;
  // One total for each screen, so the same sum can be written to all three whichever is showing.
  monitor.totalPriceTxts = {takeTotal, cardTotal, values[0]};
  monitor.receivedTxt = values[1];
  monitor.changeTxt = values[2];
  monitor.givingTxt = values[3];
}

}  // namespace content
