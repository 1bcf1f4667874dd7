// The people: the character templates (what the customer code and the checkout rely on), the
// rig that poses them from the animation controller, and the outfit chooser's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/customers/CharacterTemplates.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Animator.h"
#include "engine/scene/MeshKit.h"
#include "engine/scene/MeshRenderer.h"
#include "game/customers/AI_Bag.h"
#include "game/customers/AI_Character.h"
#include "game/customers/CharacterDress.h"
#include "game/customers/CharacterRig.h"
#include "game/customers/Payment.h"

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;
using game::CharacterRig;

// A fixed step makes frame counts mean time: 150 frames are 2.5 seconds.
constexpr float kDt = 1.f / 60.f;

// The root counts as below itself. A null object or a null root gives false, so a missing node
// fails a check instead of crashing it.
bool Below(const GameObject* g, const GameObject* root) {
  for (; g; g = g->parent())
    if (g == root) return true;
  return false;
}

// The lowest point of what is drawn of a tree.
float Lowest(const GameObject& g) {
  std::vector<eng::MeshRenderer*> rs;
  g.GetComponentsInChildren(rs);
  float low = 1e9f;
  // Renderers with empty bounds are skipped. If nothing is drawn the result stays 1e9, which fails
  // the floor check instead of passing it.
  for (auto* r : rs)
    if (!r->worldBounds().empty()) low = std::min(low, r->worldBounds().min.y);
  return low;
}

class People : public ::testing::Test {
 protected:
  // Physics is set up before the templates, whose cards and cash carry colliders.
  void SetUp() override {
    physics = eng::PhysicsWorld::Create(world);
    templates = content::RegisterCharacterTemplates(world);
  }
  // The scene is unloaded while the physics world still exists, so objects with colliders don't
  // outlive it.
  void TearDown() override {
    world.UnloadScene();
    physics.reset();
  }
  // An index past the last template throws instead of reading beyond the vector. The copy keeps an
  // unturned pose, which is why the tests can treat -Z as its forward direction.
  GameObject* Make(std::size_t i, const Vec3& at = Vec3(0.f)) {
    return world.Instantiate(*templates.at(i)->gameObject(), at, eng::Identity());
  }
  void Play(float seconds) {
    // The small margin keeps rounding in the summed time from adding a frame, so Play(3) runs 180
    // frames.
    for (float t = 0.f; t < seconds - 1e-4f; t += kDt) world.Frame(kDt);
  }

  // Declared before physics, which is created on it, so it is destroyed after it.
  eng::World world{7};
  std::unique_ptr<eng::PhysicsWorld> physics;
  std::vector<game::AI_Character*> templates;
};

TEST_F(People, TemplatesCarryWhatTheCustomersAndTheCheckoutUse) {
  ASSERT_GE(templates.size(), 6u);
  // SetUp has already registered the set once, so this is the second call on the same world.
  EXPECT_EQ(content::RegisterCharacterTemplates(world).size(), templates.size())
      << "registering again makes no second set";
  std::set<int> heights;
  bool men = false, women = false;
  for (game::AI_Character* ai : templates) {
    ASSERT_NE(ai, nullptr);
    const GameObject* t = ai->gameObject();
    SCOPED_TRACE(t->name());
    ASSERT_TRUE(ai->navMesh && ai->animator && ai->characterDress && ai->bag && ai->payment);
    const auto* rig = t->GetComponent<CharacterRig>();
    ASSERT_NE(rig, nullptr);
    // Joints have to lie inside their own template. A link leading outside could not be turned
    // into a link within a copy.
    for (const auto& j : rig->joints) ASSERT_TRUE(j && Below(j.get(), t));
    // Hip heights are rounded to whole centimetres, so 0.931 and 0.934 count as one build and the
    // set holds only visibly different ones.
    heights.insert(static_cast<int>(std::lround(rig->hipsRest.y * 100.f)));
    (t->name().find("Woman") == 0 ? women : men) = true;

    const auto& clips = ai->animator->clips;
    // Returns a pointer into the clip list, or null when the name is missing, so the ASSERT below
    // has to come before any use.
    auto clip = [&](const char* n) {
      auto it = std::find_if(clips.begin(), clips.end(), [&](auto& c) { return c.name == n; });
      return it == clips.end() ? nullptr : &*it;
    };
    ASSERT_TRUE(clip("TakeProduct") && clip("GiveMoney"));
    // Exactly one event, because a second would report the same grab twice.
    ASSERT_EQ(clip("TakeProduct")->events.size(), 1u);
    EXPECT_EQ(clip("TakeProduct")->events[0].second, "Take");
    // Without the hold the arm would come down when the clip ends, before the player has tapped
    // the money.
    EXPECT_TRUE(clip("GiveMoney")->holdAtEnd);

    const auto& combines = ai->characterDress->combines;
    EXPECT_GE(combines.size(), 3u);
    EXPECT_LE(combines.size(), 6u);
    for (const game::Combine& c : combines)
      for (const game::DressValue* z : {&c.hair, &c.up, &c.down, &c.feet}) {
        // Every outfit fills all four zones, so no choice leaves a customer without hair, top,
        // trousers or shoes.
        ASSERT_FALSE(z->dress.empty()) << c.combineName;
        for (const game::Dress& d : z->dress) {
          ASSERT_TRUE(d.myRenderer && Below(d.myRenderer->gameObject(), t));
          EXPECT_FALSE(d.myRenderer->gameObject()->activeSelf()) << "hidden until chosen";
        }
      }

    // The bag in the left hand, the card and cash in the right, all hidden.
    GameObject* bag = t->Find("Bag");
    ASSERT_TRUE(bag && bag->Find("BagInside"));
    EXPECT_EQ(ai->bag->bagObject.get(), bag);
    // If the hand were missing its pointer would be null, and the check would fail cleanly.
    EXPECT_TRUE(Below(bag, t->Find("HandL")));
    EXPECT_FALSE(bag->activeSelf());
    auto* card = ai->payment->paymentCard.get();
    auto* cash = ai->payment->paymentCash.get();
    ASSERT_TRUE(card && cash && card->myTryOutline && cash->myTryOutline);
    EXPECT_EQ(card->gameObject(), t->Find("Card"));
    EXPECT_EQ(cash->gameObject(), t->Find("Cash"));
    EXPECT_GE(cash->moneyObjects.size(), 2u);
    EXPECT_LE(cash->moneyObjects.size(), 4u);
    for (const GameObject* held : {card->gameObject(), cash->gameObject()}) {
      EXPECT_TRUE(Below(held, t->Find("HandR")));
      EXPECT_FALSE(held->activeSelf());
      // The tap is found by a ray against this collider, so it sits on the held object itself and
      // has to be solid.
      const auto* col = held->GetComponent<eng::BoxCollider>();
      ASSERT_NE(col, nullptr);
      EXPECT_FALSE(col->isTrigger()) << "the tap ray passes through triggers";
      EXPECT_EQ(held->layer(), world.NameToLayer(content::kPaymentLayer));
    }
  }
  EXPECT_TRUE(men && women);
  EXPECT_GE(heights.size(), 5u) << "builds of different heights";
  const int payment = world.NameToLayer(content::kPaymentLayer);
  // The third entry pairs the payment layer with itself, so cards and cash ignore one another too.
  // A negative number stands for no such layer and is skipped.
  for (int other : {0, world.NameToLayer("Player"), payment})
    if (other >= 0) {
      EXPECT_TRUE(physics->GetIgnoreLayerCollision(payment, other));
    }
}

TEST_F(People, CopiesAreDressedApartAndStandOnTheFloor) {
  for (std::size_t i = 0; i < templates.size(); ++i) {
    GameObject* a = Make(i, {static_cast<float>(i), 0.f, 0.f});
    // The second copy comes from the same template, so anything the two still share shows up
    // below.
    GameObject* b = Make(i, {static_cast<float>(i), 0.f, 3.f});
    SCOPED_TRACE(a->name());
    auto* da = a->GetComponent<game::CharacterDress>();
    auto* db = b->GetComponent<game::CharacterDress>();
    // Every link of the copy points into the copy.
    auto* rig = a->GetComponent<CharacterRig>();
    for (const auto& j : rig->joints) EXPECT_TRUE(Below(j.get(), a));
    for (const game::Combine& c : da->combines)
      for (const game::DressValue* z : {&c.hair, &c.up, &c.down, &c.feet})
        for (const game::Dress& d : z->dress) {
          EXPECT_TRUE(Below(d.myRenderer->gameObject(), a));
          for (const auto& p : d.parts) EXPECT_TRUE(Below(p->gameObject(), a));
        }
    for (const auto& p : a->GetComponent<game::Body>()->parts)
      EXPECT_TRUE(Below(p->gameObject(), a));

    // The same outfit on both; tinting one leaves the other as it was.
    da->SetCombine(0);
    db->SetCombine(0);
    eng::MeshRenderer* shirtA = da->combines[0].up.dress[0].myRenderer.get();
    eng::MeshRenderer* shirtB = db->combines[0].up.dress[0].myRenderer.get();
    // If both names led to one renderer, the colour checks that follow would say nothing about
    // separate tinting.
    ASSERT_NE(shirtA, shirtB);
    da->combines[0].up.dress[0].Active({0.1f, 0.9f, 0.1f, 1.f}, nullptr);
    EXPECT_NE(shirtB->material.baseColor, shirtA->material.baseColor);
    // Being different is not enough: the second copy has to keep exactly its outfit's own colour.
    EXPECT_EQ(shirtB->material.baseColor, db->combines[0].up.color);

    // One frame lets the rig pose the body before its bounds are measured.
    world.Frame(kDt);
    EXPECT_NEAR(Lowest(*a), 0.f, 0.012f) << "soles on the floor";
    EXPECT_GT(Lowest(*a), -0.012f);
  }
}

TEST_F(People, TakeFiresOnceWithTheHandAtTheShelf) {
  GameObject* g = Make(0);
  auto* anim = g->GetComponent<eng::Animator>();
  GameObject* hand = g->Find("HandR");
  // The comma runs a frame first and reads the hand after it, so the rest height comes from a
  // posed body and not from the state just after copying.
  const float restY = (world.Frame(kDt), hand->position().y);
  int takes = 0;
  float handAtTake = 0.f, highest = -1.f;
  // The handler refers to locals of this test, so it is removed under the same key before they go
  // out of scope.
  anim->onEvent.Add(eng::DelegateKey::Owner(this), [&](const std::string& e) {
    if (e == "Take") ++takes;
  });
  anim->SetTrigger("TakeProduct");
  for (int f = 0; f < 150; ++f) {
    // The count is compared before and after each frame to find the one in which the event fired.
    const int before = takes;
    world.Frame(kDt);
    highest = std::max(highest, hand->position().y);
    // The rig poses after the controller's event: this frame's pose is the grab's.
    if (takes != before) handAtTake = hand->position().y;
  }
  EXPECT_EQ(takes, 1);
  EXPECT_GT(handAtTake, restY + 0.4f) << "reached up to the shelf";
  // Within 8 cm of the highest point reached, so the grab can't fire while the arm is still well
  // on its way up or down.
  EXPECT_GT(handAtTake, highest - 0.08f) << "at the height of the reach";
  EXPECT_EQ(anim->state(), anim->defaultState) << "back to walking and standing";
  EXPECT_NEAR(hand->position().y, restY, 0.05f) << "the arm is down again";
  anim->onEvent.Remove(eng::DelegateKey::Owner(this));
}

TEST_F(People, MoneyIsHeldOutUntilIdleWhereTheCounterSeesIt) {
  GameObject* g = Make(4);
  auto* ai = g->GetComponent<game::AI_Character>();
  // The first frame poses the arm, so the rest position read next is a true standing pose.
  world.Frame(kDt);
  GameObject* hand = g->Find("HandR");
  const Vec3 rest = hand->position();
  ai->animator->SetTrigger("GiveMoney");
  ai->payment->paymentCard->Open(ai);
  // Three seconds are meant to outlast the gesture, so what follows tests the hold and not the
  // movement.
  Play(3.f);
  const Vec3 held = hand->position();
  const float chest = g->Find("Spine")->position().y + 0.25f;
  EXPECT_EQ(ai->animator->state(), "GiveMoney") << "held";
  EXPECT_LT(held.z, rest.z - 0.3f) << "forward (-Z)";
  EXPECT_NEAR(held.y, chest, 0.2f);

  // A tap ray from the checkout side, level with the card, meets the card.
  GameObject* card = ai->payment->paymentCard->gameObject();
  const Vec3 c = card->position();
  // The ray starts 0.35 above and 1.2 in front of the card, about 1.25 away and well within its
  // length of 5.
  const Vec3 from = c + Vec3(0.f, 0.35f, -1.2f);
  const auto hit = physics->Raycast(from, glm::normalize(c - from), 5.f, eng::kDefaultRaycastLayers,
                                    /*hitTriggers=*/false);
  ASSERT_TRUE(hit.has_value());
  // The first thing hit has to be the card itself, which also shows that no other solid collider
  // stands in the way.
  EXPECT_EQ(hit->bodyObject, card);
  EXPECT_NE(card->GetComponent<game::PaymentCard>(), nullptr);

  // The tap alone has to hide the card and bring the arm down; nothing else resets the animator
  // here.
  ai->payment->paymentCard->OnClick(1.f);
  Play(2.f);
  EXPECT_FALSE(card->activeSelf());
  EXPECT_NEAR(hand->position().y, rest.y, 0.05f) << "lowered after Idle";
}

TEST_F(People, StrideGrowsWithSpeedAndStandingStillOnlyBreathes) {
  GameObject* g = Make(0);
  auto* anim = g->GetComponent<eng::Animator>();
  g->GetComponent<game::AI_Character>()->SetEnabled(false);  // it would read the agent's speed
  GameObject* thigh = g->Find("UpperLegL");
  GameObject* spine = g->Find("Spine");
  // Sets a speed, lets the blend settle for a second, then returns the largest thigh angle in
  // degrees over two seconds. Swings forward and back count alike.
  auto swingAt = [&](float speed) {
    anim->SetFloat("Speed", speed);
    Play(1.f);  // settle
    float most = 0.f;
    for (int f = 0; f < 120; ++f) {
      world.Frame(kDt);
      most = std::max(most, std::abs(glm::degrees(glm::pitch(thigh->localRotation()))));
    }
    return most;
  };
  const float still = swingAt(0.f);
  const eng::Quat spineA = spine->localRotation();
  Play(0.9f);
  EXPECT_NE(spine->localRotation(), spineA) << "breathing";
  // The two are measured in this order, so each starts from the gait before it; the settling
  // second keeps the earlier speed out of the result.
  const float slow = swingAt(0.5f), fast = swingAt(1.4f);
  EXPECT_LT(still, 1.f);
  EXPECT_GT(slow, still + 3.f);
  // The speed ratio is 2.8, but the stride only has to grow by more than 1.8: a slow swing of 10
  // degrees asks for over 18.
  EXPECT_GT(fast, slow * 1.8f);

  // Paused mid-stride, the pose holds.
  world.time.timeScale = 0.f;
  // One frame runs with time stopped before the pose is taken, so a last change on pausing would
  // not count as movement.
  world.Frame(kDt);
  const eng::Quat held = thigh->localRotation();
  // The world still gets 30 steps of 1/60 second here; only the time scale holds the pose.
  Play(0.5f);
  EXPECT_EQ(thigh->localRotation(), held);
}

TEST(CharacterRigPose, BlendsTheHandOutAndKeepsToOneFrameOfInputs) {
  CharacterRig rig;
  CharacterRig::Drive d;
  const auto rest = rig.Evaluate(d);
  d.give = 1.f;
  const auto out = rig.Evaluate(d);
  d.give = 0.5f;
  const auto half = rig.Evaluate(d);
  const float r = rest.angles[CharacterRig::UpperArmR].x, o = out.angles[CharacterRig::UpperArmR].x;
  EXPECT_GT(o, r + 30.f);
  // Half the drive has to land midway: with 0 degrees at rest and 60 held out, between 29.5 and
  // 30.5.
  EXPECT_NEAR(half.angles[CharacterRig::UpperArmR].x, (r + o) * 0.5f, 0.5f);
  // The comparison is exact, so not even a slight lean of the left arm is allowed.
  EXPECT_EQ(out.angles[CharacterRig::UpperArmL], rest.angles[CharacterRig::UpperArmL])
      << "only the right arm";
}

// The outfit chooser's rules on a small hand-made model.
class Outfits : public ::testing::Test {
 protected:
  eng::MeshRenderer* PieceOf(const char* name) {
    GameObject* g = world.CreateObject(name, root);
    eng::Material m;
    m.picture = own;
    auto* r = g->AddComponent<eng::MeshRenderer>(mesh, m);
    // Pieces start hidden, so whatever is visible later was switched on by the chooser.
    g->SetActive(false);
    return r;
  }
  game::DressValue Zone(int pieces, int textures) {
    game::DressValue z;
    z.color = {0.8f, 0.2f, 0.2f, 1.f};
    for (int i = 0; i < pieces; ++i) {
      game::Dress d;
      d.myRenderer = PieceOf(("Piece" + std::to_string(i)).c_str());
      z.dress.push_back(d);
    }
    // Each texture is an object of its own, so comparing pointers tells which one was drawn even
    // though the pictures have the same size.
    for (int i = 0; i < textures; ++i) z.texture.push_back(std::make_shared<eng::Picture>(2, 2));
    return z;
  }
  static int Shown(const game::DressValue& z) {
    return static_cast<int>(std::count_if(z.dress.begin(), z.dress.end(), [](auto& d) {
      return d.myRenderer->gameObject()->activeSelf();
    }));
  }

  // The order of these members matters: the root below is created in this world while the fixture
  // is being built.
  eng::World world{3};
  GameObject* root = world.CreateObject("Model");
  std::shared_ptr<const eng::Mesh> mesh =
      std::make_shared<const eng::Mesh>(eng::MeshKit::Box(Vec3(0.2f)));
  std::shared_ptr<const eng::Picture> own = std::make_shared<eng::Picture>(4, 4);
};

TEST_F(Outfits, OnePieceOrAllWhenDoubleEachWithItsOwnTexture) {
  // The choice is random, so one run could pass by luck; each run starts from a fresh zone with
  // everything hidden.
  for (int run = 0; run < 20; ++run) {
    game::DressValue one = Zone(3, 5);
    one.Active();
    EXPECT_EQ(Shown(one), 1);
  }
  // Double: all three, each drawing its texture anew (over many tries they differ).
  bool differed = false;
  // If textures are drawn evenly, all three pieces match in 1 of 25 tries, so 20 matching tries in
  // a row are practically impossible.
  for (int run = 0; run < 20 && !differed; ++run) {
    game::DressValue all = Zone(3, 5);
    all.isDressDouble = true;
    all.Active();
    ASSERT_EQ(Shown(all), 3);
    for (const game::Dress& d : all.dress) {
      EXPECT_EQ(d.myRenderer->material.baseColor, all.color);
      // With textures to choose from, the piece's own picture has to be replaced.
      EXPECT_NE(d.myRenderer->material.picture, own);
    }
    differed =
        all.dress[0].myRenderer->material.picture != all.dress[1].myRenderer->material.picture ||
        all.dress[1].myRenderer->material.picture != all.dress[2].myRenderer->material.picture;
  }
  EXPECT_TRUE(differed);
}

TEST_F(Outfits, NoTexturesKeepsTheTextureAndWhiteKeepsTheColours) {
  game::DressValue z = Zone(1, 0);
  eng::MeshRenderer* copy = PieceOf("Copy");
  eng::MeshRenderer* part = PieceOf("Sleeve");
  z.dress[0].myCopy = copy;
  z.dress[0].parts.push_back(part);
  z.Active();
  const eng::Material& m = z.dress[0].myRenderer->material;
  EXPECT_EQ(m.picture, own);
  EXPECT_EQ(m.baseColor, z.color);
  // The copy and the extra part follow the main piece: they are shown and tinted with it, and keep
  // their picture when there is none to draw.
  for (eng::MeshRenderer* r : {copy, part}) {
    EXPECT_TRUE(r->gameObject()->activeSelf());
    EXPECT_EQ(r->material.baseColor, z.color);
    EXPECT_EQ(r->material.picture, own);
  }
  // White: the piece is drawn in its own colours (its texture and vertex colours, untinted).
  game::DressValue white = Zone(1, 0);
  white.color = Vec4(1.f);
  white.Active();
  EXPECT_EQ(white.dress[0].myRenderer->material.baseColor, Vec4(1.f));
  EXPECT_EQ(white.dress[0].myRenderer->material.picture, own);
  // No pieces: nothing happens.
  game::DressValue none;
  // A random pick among zero pieces has no valid index, so an empty zone has to return before
  // choosing.
  none.Active();
  none.SetDress(Vec4(1.f), 0);
}

TEST_F(Outfits, AnOutfitNumberPastTheLastPutsOnARandomOne) {
  auto* dress = root->AddComponent<game::CharacterDress>();
  for (int i = 0; i < 3; ++i) {
    game::Combine c;
    c.combineName = "Outfit" + std::to_string(i);
    // Only the upper zone is filled. The other three stay empty, so this also leans on empty zones
    // being harmless.
    c.up = Zone(1, 0);
    dress->combines.push_back(c);
  }
  dress->SetCombine(1);
  EXPECT_EQ(Shown(dress->combines[0].up) + Shown(dress->combines[2].up), 0);
  EXPECT_EQ(Shown(dress->combines[1].up), 1);
  std::set<int> worn;
  for (int run = 0; run < 40; ++run) {
    // The outfit from the previous run would still be visible and be counted again, so everything
    // is hidden first.
    for (auto& c : dress->combines) c.up.dress[0].myRenderer->gameObject()->SetActive(false);
    // The valid numbers are 0 to 2, so 5 asks for a random outfit.
    dress->SetCombine(5);
    int shown = 0;
    for (int i = 0; i < 3; ++i)
      if (Shown(dress->combines[static_cast<std::size_t>(i)].up)) {
        worn.insert(i);
        ++shown;
      }
    EXPECT_EQ(shown, 1);
  }
  // With even odds, one of the three would be missing after 40 runs only about 3 times in ten
  // million.
  EXPECT_EQ(worn.size(), 3u);
}

}  // namespace
