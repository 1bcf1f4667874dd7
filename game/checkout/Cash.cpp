/*
 * Runs a cash sale in whole cents. Open fixes the amount handed over, AddDollar and Back raise and
 * lower givingPrice as notes are laid down or taken back, and Enter closes the sale once
 * givingPrice equals the change. Show puts the new amounts on the monitor after such a step. The
 * notes themselves belong to the CreateDollar of the current Case.
 */
#include "game/checkout/Cash.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/audio/AudioManager.h"
#include "game/checkout/Case.h"
#include "game/checkout/CreateDollar.h"
#include "game/checkout/Dollar.h"
#include "game/checkout/Monitor.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/customers/AI_Controller.h"

namespace game {

namespace {

void Play(eng::AudioClip* clip) {
  if (GameManager* gm = GameManager::Instance(); gm && gm->audioManager)
    gm->audioManager->PlaySound(clip);
}

Case* TheCase() {
  AI_Controller* ai = AI_Controller::HasInstance() ? AI_Controller::Instance() : nullptr;
  return ai ? dynamic_cast<Case*>(ai->my_Case) : nullptr;
}

CreateDollar* Spawner() {
  Case* c = TheCase();
  return c ? c->createDollar.get() : nullptr;
}

}  // namespace

void Cash::Awake() {
  if (panel) panel->SetActive(false);
}

Cents Cash::Received(Cents price, int r) {
  // For a price of 251 the whole part is 200. A draw of 5 gives 700; a draw of 0 gives 200, which
  // is below the price and becomes 300.
  const Cents whole = price / 100 * 100;  // cut towards zero
  Cents received = whole + static_cast<Cents>(r) * 100;
  // A draw of 0 with cents would hand over less than the total: no change could make it up.
  if (received < price) received += 100;
  return received;
}

void Cash::Open(Cents price) {
  Play(cashSound);
  totalPrice = price;
  receivedPrice = Received(price, world().random.Range(0, 100));
  Show();
  if (panel) panel->SetActive(true);
}

void Cash::Show() {
  if (!monitor) return;
  monitor->Write(receivedPrice, changePrice(), givingPrice);
  monitor->SetGivingColor(isRight());
}

void Cash::AddDollar(const Dollar* dollar) {
  if (!dollar) return;
  if (CreateDollar* spawner = Spawner()) spawner->Create(dollar);
  givingPrice += dollar->cents();
  Show();
}

void Cash::Back() {
  Play(bipSound);
  CreateDollar* spawner = Spawner();
  Dollar* note = spawner ? spawner->BackDollar() : nullptr;
  // Nothing is subtracted unless a note really came back, so pressing this on a bare counter
  // leaves givingPrice as it was.
  if (!note) return;
  givingPrice -= note->cents();
  Show();
}

void Cash::Remove() {
  givingPrice = 0;
  Show();
  if (CreateDollar* spawner = Spawner()) spawner->RemoveDollars();
  Play(bipSound);
}

void Cash::Enter() {
  // Integer cents make the test exact: for 251 paid with 700 the player must lay out 449, and too
  // much is refused just like too little.
  if (!isRight()) {
    Play(errorSound);
    return;
  }
  if (GameManager* gm = GameManager::Instance()) gm->info.doing = kDoingEarnMoney;
  if (UIManager* ui = UIManager::Instance()) ui->moneyController.AddMoneyTotalCents(totalPrice);
  if (Case* c = TheCase()) c->GoOut();
  // Open does not clear givingPrice, so it is zeroed here for the next sale to start with nothing
  // laid out.
  Remove();
  if (panel) panel->SetActive(false);
  Play(acceptSound);
}

void Cash::DollarSound() { Play(dollarSound); }
void Cash::CoinSound() { Play(coinSound); }

}  // namespace game
