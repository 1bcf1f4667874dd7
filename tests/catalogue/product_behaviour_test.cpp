/*
 * Checks how a product object moves: the flight onto a shelf place and the flight to the counter.
 * MoveAnim and AddToCase attach the object to its target at once and start a flight that advances
 * with the world's steps, first rising, then closing in, then snapping to the exact end position.
 * The fixture supplies an audio source and counts sound starts from frame to frame. The counter
 * tests also set the static addProductCase hook, which is told which object was put out. One test
 * checks that copies have their own state and their own subscription to price changes.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MeshRenderer.h"
#include "game/audio/AudioManager.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/catalogue/CatalogueFixture.h"

namespace {

using catalogue_test::CatalogueFixture;
using testing_support::ProductRecord;

constexpr float kFrame = 1.f / 60.f;

class ProductBehaviourTest : public CatalogueFixture {
 protected:
  void SetUp() override {
    CatalogueFixture::SetUp();
    MakeDataController({});
    eng::World::ConstructionScope scope(*world);
    eng::GameObject* g = world->CreateObject("AudioManager");
    // The source is kept so that Frame can watch it, and the manager is registered so that
    // products can reach it.
    effects = g->AddComponent<eng::AudioSource>();
    manager->audioManager = g->AddComponent<game::AudioManager>();
  }
  void TearDown() override {
    // The hook is static and outlives a test, while the functions put in it refer to the test's
    // local variables. It is cleared so that no later test calls into them.
    game::ProductBehaviour::addProductCase = nullptr;
    CatalogueFixture::TearDown();
  }

  game::ProductBehaviour* MakeProduct(eng::Vec3 at) {
    eng::World::ConstructionScope scope(*world);
    eng::GameObject* g = world->CreateObject("Sneaker");
    g->SetLocalPosition(at);
    auto* p = g->AddComponent<game::Shoe>();
    p->product = ProductRecord(1, "Sneaker");
    // The product gets a plain pointer; the fixture's shared pointer keeps the clip alive.
    p->placeSound = place.get();
    return p;
  }

  // Steps one frame and counts every start of the place sound.
  void Frame() {
    world->Step(kFrame);
    const bool playing = effects->isPlaying() && effects->playingClip() == place.get();
    // Counts a start when the clip was silent a frame ago, or when its time has jumped back, as
    // from 0.5 s to 0.02 s, which means it was started again while still playing.
    if (playing && (!wasPlaying || effects->time() < lastTime)) ++plays;
    wasPlaying = playing;
    lastTime = effects->time();
  }

  // One second long, so it spans many frames and a second start would be seen.
  std::shared_ptr<eng::AudioClip> place = audio_test::Clip(1.0, "place");
  eng::AudioSource* effects = nullptr;
  int plays = 0;
  bool wasPlaying = false;
  double lastTime = 0;
};

TEST_F(ProductBehaviourTest, PlaceFlightRisesFliesAndSnapsOntoThePointWithOneSound) {
  game::ProductBehaviour* p = MakeProduct({0.f, 0.f, 0.f});
  // Turned on purpose, so that the identity rotation at the end proves the snap.
  p->gameObject()->SetLocalRotation(eng::EulerDeg(0.f, 70.f, 10.f));
  eng::GameObject* point = world->CreateObject("Point");
  point->SetLocalPosition({2.f, 1.f, 0.f});

  p->MoveAnim(point);
  // The parent changes at once, before the flight has moved the object.
  EXPECT_EQ(p->gameObject()->parent(), point);
  EXPECT_TRUE(p->isFlying());
  // Rise: straight up at 4 units a second for 0.2 s.
  double t = 0;
  // Twelve frames of 1/60 s make 0.2 s. The small margin keeps rounding from adding a thirteenth.
  while (t < 0.2 - 1e-6) {
    Frame();
    t += kFrame;
    // World position, which stays at x 0 although the new parent stands at x 2.
    EXPECT_FLOAT_EQ(p->gameObject()->position().x, 0.f) << "at " << t;
  }
  // 4 units a second for 0.2 s is 0.8, with one frame of rise, about 0.067, allowed either way.
  EXPECT_NEAR(p->gameObject()->position().y, 0.8f, 4.f * kFrame + 1e-4f);

  // Fly: towards the point, at most 15 units a second.
  float last = glm::length(p->gameObject()->localPosition());
  for (int i = 0; i < 60 && p->isFlying(); ++i) {
    Frame();
    const float now = glm::length(p->gameObject()->localPosition());
    // 15 units a second is at most 0.25 in a frame. Distances are local to the point, so they
    // shrink towards zero.
    EXPECT_LE(last - now, 15.f * kFrame + 1e-4f);
    last = now;
  }
  ASSERT_FALSE(p->isFlying());
  // Compared exactly, because the flight ends by setting the position rather than by coming close.
  EXPECT_EQ(p->gameObject()->localPosition(), eng::Vec3(0.f));
  EXPECT_EQ(p->gameObject()->localRotation(), eng::Identity());
  // Runs on after the landing to catch a sound that starts late or twice.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(plays, 1);
}

TEST_F(ProductBehaviourTest, AFlightThatCannotArriveInTimeStillSnaps) {
  game::ProductBehaviour* p = MakeProduct({0.f, 0.f, 0.f});
  eng::GameObject* point = world->CreateObject("FarPoint");
  point->SetLocalPosition({40.f, 0.f, 0.f});  // 15 units a second cover 22.5 in 1.5 s
  p->MoveAnim(point);

  // A pause holds the flight where it is.
  world->Step(0.5);
  const eng::Vec3 paused = p->gameObject()->position();
  world->time.timeScale = 0.f;
  // Three seconds is longer than a whole flight, so any use of unscaled time would show.
  world->Step(3.0);
  EXPECT_EQ(p->gameObject()->position(), paused);
  EXPECT_TRUE(p->isFlying());
  world->time.timeScale = 1.f;

  float farthest = 0.f;
  while (p->isFlying() && world->time.time < 5.0) {
    // Overwritten in each pass, so it ends up as the distance just before the last frame, not as a
    // maximum.
    farthest = glm::length(p->gameObject()->localPosition());
    Frame();
  }
  EXPECT_GT(farthest, 10.f);  // still far off in the flight's last frame
  // 0.2 s of rise and 1.5 s of flight make 1.7 s, and the paused seconds do not count.
  EXPECT_LT(world->time.time, 2.0);
  EXPECT_EQ(p->gameObject()->localPosition(), eng::Vec3(0.f));
  EXPECT_EQ(plays, 1);
}

TEST_F(ProductBehaviourTest, ANewFlightReplacesTheOneUnderWay) {
  game::ProductBehaviour* p = MakeProduct({0.f, 0.f, 0.f});
  eng::GameObject* a = world->CreateObject("A");
  a->SetLocalPosition({3.f, 0.f, 0.f});
  eng::GameObject* b = world->CreateObject("B");
  b->SetLocalPosition({-3.f, 0.f, 0.f});
  p->MoveAnim(a);
  // Twenty frames are about 0.33 s: past the rise but too short to cover the 3 units, so the first
  // flight is still under way.
  for (int i = 0; i < 20; ++i) Frame();
  p->MoveAnim(b);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(p->gameObject()->parent(), b);
  EXPECT_EQ(p->gameObject()->position(), b->position());
  // Just the second flight sounds; the replaced one must not land as well.
  EXPECT_EQ(plays, 1);
}

TEST_F(ProductBehaviourTest, CopiesStartStillAndSubscribeForThemselves) {
  game::ProductBehaviour* p = MakeProduct({0.f, 0.f, 0.f});
  eng::GameObject* point = world->CreateObject("Point");
  point->SetLocalPosition({0.f, 0.f, 5.f});
  EXPECT_EQ(actions->priceChanged.size(), 1u);
  p->MoveAnim(point);
  Frame();

  // Copied in mid-flight, which is when a running flight could be carried over into the copy.
  auto* copy = world->Instantiate(*p->gameObject())->GetComponent<game::ProductBehaviour>();
  EXPECT_FALSE(copy->isFlying());
  const eng::Vec3 at = copy->gameObject()->position();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(copy->gameObject()->position(), at);
  // Eleven frames are about 0.18 s, so the original is still rising while the copy stands still.
  EXPECT_TRUE(p->isFlying());

  EXPECT_EQ(actions->priceChanged.size(), 2u);
  copy->gameObject()->SetActive(false);
  // Deactivating removes the copy's handler and destroying the original removes the other, so no
  // signal reaches an object that is gone.
  EXPECT_EQ(actions->priceChanged.size(), 1u);
  world->DestroyImmediate(p->gameObject());
  EXPECT_EQ(actions->priceChanged.size(), 0u);
}

TEST_F(ProductBehaviourTest, WithoutStandInsTheProductItselfLiesAtItsCounterPlace) {
  game::ProductBehaviour* p = MakeProduct({5.f, 0.f, 5.f});
  p->product.localPos = {0.1f, 0.f, -0.2f};
  p->product.rotate = {0.f, 90.f, 0.f};
  eng::GameObject* spawn = world->CreateObject("Spawn");
  spawn->SetLocalPosition({1.f, 1.f, 0.f});
  eng::GameObject* place = world->CreateObject("CounterPlace");
  place->SetLocalPosition({0.f, 1.f, 2.f});
  std::vector<eng::GameObject*> opened;
  game::ProductBehaviour::addProductCase =
      [&](eng::GameObject& item, game::ProductBehaviour& product, game::CaseBoxStack* stack) {
        EXPECT_EQ(&product, p);
        // No stack was passed, and the hook receives null for it, so a hook has to allow for that.
        EXPECT_EQ(stack, nullptr);
        opened.push_back(&item);
      };

  p->AddToCase(place, spawn);
  EXPECT_EQ(p->onCaseTransform, nullptr);
  EXPECT_EQ(opened, std::vector<eng::GameObject*>{p->gameObject()});
  auto* body = p->gameObject()->GetComponent<eng::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Physics does not push a kinematic body, so the flight alone decides where it is.
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(p->gameObject()->parent(), place);

  // Rise for 0.5 s at one unit a second from its counter place.
  const float y0 = p->gameObject()->localPosition().y;
  world->Step(0.5);
  // One unit a second for 0.5 s gives 0.5, with two frames of leeway.
  EXPECT_NEAR(p->gameObject()->localPosition().y - y0, 0.5f, 2.f * kFrame);
  world->Step(2.2);
  EXPECT_FALSE(p->isFlying());
  // The end point is the product's own offset on the counter, not the parent's origin as for a
  // shelf place.
  EXPECT_EQ(p->gameObject()->localPosition(), p->product.localPos);
  EXPECT_EQ(p->gameObject()->localRotation(), p->product.getRotation());
  EXPECT_EQ(plays, 0);  // only flights onto a place sound
}

// A stack of three slots that are children of one object, standing in for the real box stack.
class TestStack : public game::CaseBoxStack {
 public:
  explicit TestStack(eng::World& w) {
    stack = w.CreateObject("BoxStack");
    for (int i = 0; i < 3; ++i) points.push_back(w.CreateObject("Slot" + std::to_string(i), stack));
  }
  eng::GameObject* stackObject() override { return stack; }
  // Hands out the slots in order and then repeats the last one: 0, 1, 2, 2. The count itself keeps
  // rising.
  eng::GameObject* getLastPoint() override { return points[std::min<std::size_t>(used++, 2)]; }
  eng::GameObject* stack;
  std::vector<eng::GameObject*> points;
  std::size_t used = 0;
};

TEST_F(ProductBehaviourTest, AProductWithStandInsShowsAsOneOfThemOnTheBoxStack) {
  // These models stay outside the world and belong to the test. The product holds plain pointers
  // to them, so they must still exist when AddToCase runs.
  auto boxA = std::make_unique<eng::GameObject>("ShoeBoxA");
  auto boxB = std::make_unique<eng::GameObject>("ShoeBoxB");
  game::ProductBehaviour* p = MakeProduct({0.f, 0.f, 0.f});
  p->gameObject()->AddComponent<eng::MeshRenderer>();
  eng::GameObject* lace = world->CreateObject("Lace", p->gameObject());
  // A child of a child, so the layer check below covers more than the first level.
  eng::GameObject* tip = world->CreateObject("Tip", lace);
  p->onCaseObject = {boxA.get(), boxB.get()};
  eng::GameObject* spawn = world->CreateObject("Spawn");
  spawn->SetLocalPosition({1.f, 1.f, 0.f});
  eng::GameObject* place = world->CreateObject("CounterPlace");
  TestStack stack(*world);
  std::vector<eng::GameObject*> opened;
  game::ProductBehaviour::addProductCase = [&](eng::GameObject& item, game::ProductBehaviour&,
                                               game::CaseBoxStack* s) {
    EXPECT_EQ(s, &stack);
    opened.push_back(&item);
  };

  p->AddToCase(place, spawn, &stack);
  ASSERT_NE(p->onCaseTransform, nullptr);
  const std::set<std::string> names = {"ShoeBoxA", "ShoeBoxB"};
  // Either model may be picked, so both names are accepted.
  EXPECT_TRUE(names.count(p->onCaseTransform->name()));
  // The hook is given the model shown on the counter, not the product it represents.
  EXPECT_EQ(opened, std::vector<eng::GameObject*>{p->onCaseTransform});
  EXPECT_EQ(p->onCaseTransform->parent(), stack.points[0]);
  EXPECT_NE(p->onCaseTransform->GetComponent<eng::Rigidbody>(), nullptr);

  // The product itself waits at the start point, unseen by the player's camera.
  EXPECT_TRUE(p->gameObject()->activeInHierarchy());
  EXPECT_EQ(p->gameObject()->position(), spawn->position());
  EXPECT_FALSE(p->gameObject()->GetComponent<eng::MeshRenderer>()->enabled());
  const int ignore = world->NameToLayer("IgnoreCamera");
  // A missing layer gives a negative number, so this stops the test before the comparisons below
  // use it.
  ASSERT_GE(ignore, 0);
  EXPECT_EQ(lace->layer(), ignore);
  EXPECT_EQ(tip->layer(), ignore);

  world->Step(2.7);
  EXPECT_EQ(p->onCaseTransform->localPosition(), p->product.localPos);
  // With a model shown in its place, the product is not attached to the counter, unlike in the
  // test without one.
  EXPECT_EQ(p->gameObject()->parent(), nullptr);
}

}  // namespace
