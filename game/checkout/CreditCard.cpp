/*
 * Collects key presses into one text and closes a card sale when that text equals the price. Open
 * stores the price and picks the separator; Write, Dot and Remove edit the text and mirror it on
 * the displays. Enter has Read turn the text into cents and, on a match, pays the wallet, hides
 * the panel and calls GoOut on the current case. The entry stays text until then, so a half-typed
 * "12." is allowed.
 */
#include "game/checkout/CreditCard.h"

#include "engine/core/GameObject.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "game/audio/AudioManager.h"
#include "game/checkout/Case.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/customers/AI_Controller.h"

namespace game {

namespace {

// The longest entry the terminal takes: more than any sale's total needs, and what fits its
// displays.
constexpr std::size_t kMaxKeyed = 10;

void Play(eng::AudioClip* clip) {
  if (GameManager* gm = GameManager::Instance(); gm && gm->audioManager)
    gm->audioManager->PlaySound(clip);
}

Case* TheCase() {
  AI_Controller* ai = AI_Controller::HasInstance() ? AI_Controller::Instance() : nullptr;
  // The cast gives null when my_Case is of another type, so callers must test the result.
  return ai ? dynamic_cast<Case*>(ai->my_Case) : nullptr;
}

}  // namespace

void CreditCard::Awake() {
  if (panel) panel->SetActive(false);
}

void CreditCard::Open(Cents price) {
  totalPrice = price;
  // The separator is the one the game writes amounts with.
  for (char ch : FormatCents(price))
    if (ch == '.' || ch == ',') myDot = static_cast<char16_t>(ch);
  for (eng::TextMesh* t : priceTxtMeshs)
    if (t) t->text.clear();
  for (eng::ui::Text* t : priceTexts)
    if (t) t->text.clear();
  if (panel) panel->SetActive(true);
}

void CreditCard::Write(const std::string& value) {
  Play(buttonSound);
  // A value that would pass ten characters is dropped whole, though the key still sounds: with
  // nine typed, "00" adds nothing.
  if (priceText.size() + value.size() > kMaxKeyed) return;
  priceText += value;
  WriteTexts();
}

void CreditCard::Dot() {
  Play(buttonSound);
  if (priceText.size() + 1 > kMaxKeyed) return;
  priceText += static_cast<char>(myDot);
  WriteTexts();
}

void CreditCard::Remove() {
  Play(buttonSound);
  if (priceText.empty()) return;
  priceText.pop_back();
  WriteTexts();
}

void CreditCard::WriteTexts() {
  for (eng::TextMesh* t : priceTxtMeshs)
    if (t) t->text = priceText;
  for (eng::ui::Text* t : priceTexts)
    if (t) t->text = priceText;
}

std::optional<CreditCard::Keyed> CreditCard::Read(const std::string& text, char dot) {
  Keyed k;
  Cents whole = 0;
  int fraction = 0;  // the first two decimals, as cents
  int decimals = 0;
  bool digits = false, separator = false;
  for (char ch : text) {
    if (ch == dot) {
      if (separator) return std::nullopt;
      separator = true;
      continue;
    }
    if (ch < '0' || ch > '9') return std::nullopt;
    digits = true;
    const int d = ch - '0';
    // The bound is tested before multiplying, so whole stays near 10^13 at most and whole * 100
    // below still fits in 64 bits.
    if (!separator) {
      // Far more than any total: still a number, never equal to one.
      if (whole > 1'000'000'000'000LL)
        k.wholeCents = false;
      else
        whole = whole * 10 + d;
    } else if (decimals < 2) {
      fraction = fraction * 10 + d;
      ++decimals;
    } else if (d != 0) {
      k.wholeCents = false;  // 9.995 lies between two cents
    }
  }
  if (!digits) return std::nullopt;
  // A single decimal counts tenths: "3.5" leaves fraction at 5, which must become 50 to give 350
  // cents.
  if (decimals == 1) fraction *= 10;
  k.cents = whole * 100 + fraction;
  return k;
}

void CreditCard::Enter() {
  const std::optional<Keyed> keyed = Read(priceText, static_cast<char>(myDot));
  // Text that is no number is ignored without a sound, while a wrong amount plays the error sound;
  // both leave the entry in place.
  if (!keyed) return;
  // Read drops the decimals after the second, so "9.995" yields 999 cents and would match a 9.99
  // sale without the wholeCents test.
  if (!keyed->wholeCents || keyed->cents != totalPrice) {
    Play(errorSound);
    return;
  }
  if (GameManager* gm = GameManager::Instance()) gm->info.doing = kDoingEarnMoney;
  priceText.clear();
  if (UIManager* ui = UIManager::Instance()) ui->moneyController.AddMoneyTotalCents(keyed->cents);
  if (panel) panel->SetActive(false);
  if (Case* c = TheCase()) c->GoOut();
  Play(acceptSound);
}

}  // namespace game
