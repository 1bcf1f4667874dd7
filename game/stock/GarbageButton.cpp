/*
 * Runs the box remover button and its refill offer. The button stays hidden until the player's
 * level reaches the threshold, listening for level-ups only until then. Use checks the held box,
 * spends a charge and removes the box, then gives the feedback. BoxRemoverPanel adds charges once
 * a rewarded ad has been earned and has the button refresh its badge.
 */
#include "game/stock/GarbageButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ads/AdsController.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameActions.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/data/StoreChange.h"
#include "game/player/Player.h"
#include "game/progress/LevelController.h"
#include "game/stock/Box.h"
#include "game/stock/SelectableObject.h"
#include "game/ui/SelectableUI.h"

namespace game {

namespace {
constexpr double kParticleSeconds = 0.6;
}  // namespace

// The level controller's where it exists; the stored level (1 before anything is stored)
// otherwise.
int CurrentLevel() {
  if (UIManager::HasInstance())
    if (const LevelController* levels = UIManager::Instance()->levelController)
      return levels->getLevel();
  return Data(std::string(ToString(DataNames::levelIndex)), 1).value();
}

void GarbageButton::OnEnable() {
  Check();
  // Subscribing comes before the Open call below, because Open unsubscribes again when the level
  // is already high enough.
  Listen(!shown_);
  Open(CurrentLevel());
}

void GarbageButton::OnDisable() { Listen(false); }

void GarbageButton::Listen(bool on) {
  // Comparing with the current state keeps the handler from being added twice or removed when it
  // was not added.
  if (on == listening_ || !GameActions::HasInstance()) return;
  listening_ = on;
  if (on)
    GameActions::Instance()->levelUpHandler.Add(this, &GarbageButton::Open);
  else
    GameActions::Instance()->levelUpHandler.Remove(this, &GarbageButton::Open);
}

void GarbageButton::Open(int level) {
  // Level 2 hides the parent and keeps listening; level 3 shows it and stops. Once shown_ is set,
  // a lower level no longer hides it.
  if (level < kOpenLevel) {
    if (myParent && !shown_) myParent->SetActive(false);
    return;
  }
  shown_ = true;
  if (myParent) myParent->SetActive(true);
  Listen(false);  // once shown, the button stays
}

bool GarbageButton::Check() {
  const bool left = RewardedButton::Check();
  if (amountView) amountView->SetActive(left);
  return left;
}

bool GarbageButton::Use() {
  Player* player = Player::Instance();
  SelectableObject* held = player->selectableObject;
  Box* box = held ? held->box.get() : nullptr;
  if (!box) return false;
  SelectableUI* line = UIManager::Instance()->selectableUI;
  // Tested before any charge is spent, so a box with products costs nothing.
  if (box->canGive()) {
    if (line) line->OpenDescription(kBoxIsFull, kMessageSeconds);
    return false;
  }
  {
    // The charge and the box list change together: a kill between them must not cost a charge
    // for a box that comes back, nor give a box away for free.
    StoreChange change;
    // A refused charge leaves here before the box is touched. The surrounding block ends the
    // StoreChange before the particle, the dropped selection and the sound.
    if (!RewardedButton::Use()) return false;
    if (line) line->Close();
    box->RemoveData();
  }
  // Started on the button, not on the box, so the effect does not depend on the box that was just
  // removed.
  if (boxDestroyParticle) StartCoroutine(PlayParticle());
  player->DropSelect();
  GameManager* gm = GameManager::Instance();
  if (gm->audioManager) gm->audioManager->PlaySound(removerSound);
  return true;
}

eng::Task GarbageButton::PlayParticle() {
  boxDestroyParticle->SetActive(false);
  boxDestroyParticle->SetActive(true);
  co_await eng::Wait(kParticleSeconds);
  if (boxDestroyParticle) boxDestroyParticle->SetActive(false);
}

void GarbageButton::Rewarded() {
  if (removerPanel) removerPanel->SetActive(true);
}

void BoxRemoverPanel::GiveWithAds(int /*total*/) {
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  RewardTicket ticket = ads->ShowRewardedGarbage("", 1);
  if (!ads->rewardedGarbageController || !ads->rewardedGarbageController->canShowAds()) return;
  StartCoroutine(RewardedController::WaitForReward(std::move(ticket), [this] {
    // The count is read when the reward arrives, not when the ad is requested, so charges used
    // meanwhile are respected: 4 left becomes 14.
    Data charges(std::string(ToString(DataNames::garbageUse)));
    charges.SetValue(charges.value() + kRefill);
    if (garbage) garbage->Check();
  }));
}

}  // namespace game
