#include "content/customers/CustomerScene.h"

#include "content/audio/GameSounds.h"
#include "content/customers/CharacterTemplates.h"
#include "content/player/PlayerBuilder.h"
#include "content/shop/Shop.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSurface.h"
#include "game/core/GameManager.h"
#include "game/customers/AI_Character.h"
#include "game/customers/AI_Controller.h"
#include "game/customers/CloseShop.h"
#include "game/customers/OpenShop.h"
#include "game/pointing/TryOutLine.h"

namespace content {

namespace {

// Room in the crowd for the customers, the passers-by and the player; the automation's
// `customers` command makes more when a bench lets more people in.
constexpr int kCrowdSize = 128;

}  // namespace

game::AI_Controller* BuildCustomers(eng::World& world, const ShopLayout& shop,
                                    game::GameManager& gm) {
  // There is no clock of day and night yet: customers come at any hour the shop is open.
  gm.info.isDayTime = true;
  if (auto* nav = world.service<eng::NavSurface>())
    nav->settings.maxAgents = std::max(nav->settings.maxAgents, kCrowdSize);

  auto* ai = world.CreateObject("AI_Controller")->AddComponent<game::AI_Controller>();
  eng::GameObject* root = shop.root;
  ai->startPos = root->Find("SpawnPoints/SpawnLeft");
  ai->outPosition = root->Find("SpawnPoints/SpawnRight");
  for (const char* exit : {"ExitPoint", "ExitPointLeft"})
    if (eng::GameObject* g = root->Find(exit)) ai->exitPositions.emplace_back(g);
  for (game::AI_Character* t : RegisterCharacterTemplates(world))
    if (t) ai->aI_Characters.emplace_back(t);

  // The two signs hang at one place; the closed one shows at the start, as the shop is closed.
  eng::GameObject* hanger = root->Find("OpenClosedSign");
  eng::GameObject* openSign = hanger ? hanger->Find("OpenSign") : nullptr;
  eng::GameObject* closedSign = hanger ? hanger->Find("ClosedSign") : nullptr;
  if (openSign && closedSign) {
    auto* bell = world.registry.Asset<eng::AudioClip>(GameSoundPath("doorBell"));
    openSign->AddComponent<game::TryOutLine>();
    auto* open = openSign->AddComponent<game::OpenShop>();
    open->closeObject = closedSign;
    open->openSound = bell;
    closedSign->AddComponent<game::TryOutLine>();
    auto* closed = closedSign->AddComponent<game::CloseShop>();
    closed->openObject = openSign;
    closed->openSound = bell;
    openSign->SetActive(ai->isShopOpen);
    closedSign->SetActive(!ai->isShopOpen);
  }
  return ai;
}

void AddCrowdPresence(eng::World& world, eng::GameObject& playerBody) {
  eng::GameObject* g = world.CreateObject("CrowdPresence", &playerBody);
  // Switched to following before it joins the crowd, so that it never places the body.
  g->SetActive(false);
  auto* agent = g->AddComponent<eng::NavMeshAgent>();
  agent->radius = kBodyRadius;
  agent->SetFollowObject(true);
  g->SetActive(true);
}

}  // namespace content
