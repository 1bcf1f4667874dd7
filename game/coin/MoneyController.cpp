/*
 * Changes and shows a wallet total that lives in a store entry named by dataNames. Adding or
 * spending reads the stored total, writes the new one through Handle, which opens the entry on
 * first need, and then refreshes the texts. currentMoney is a plain field beside it and never
 * reaches the store.
 */
#include "game/coin/MoneyController.h"

#include <charconv>
#include <cstdio>

#include "engine/ui/Widgets.h"
#include "game/coin/Cents.h"

namespace game {

std::string FormatAmount(float amount, bool isDecimal) {
  char buf[48];
  if (isDecimal) {
    std::snprintf(buf, sizeof(buf), "%.2f", static_cast<double>(amount));
    return buf;
  }
  // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
  auto r = std::to_chars(buf, buf + sizeof(buf), amount);
  return std::string(buf, r.ptr);
}

Data& MoneyController::Handle() {
  if (!data) data.emplace(ToString(dataNames));
  return *data;
}

MoneyController& MoneyController::Start() {
  data.emplace(ToString(dataNames), activeValue);
  WriteCurrentMoney();
  return WriteTotalMoney();
}

// Being const, this cannot open the entry through Handle, so before Start it reads through a
// temporary Data.
float MoneyController::getTotalMoney() const {
  return data ? data->valueF() : Data(ToString(dataNames)).valueF();
}

MoneyController& MoneyController::AddMoney(float _money) {
  currentMoney += _money;
  return *this;
}

MoneyController& MoneyController::AddMoneyTotal(float _money) {
  Handle().SetValueF(getTotalMoney() + _money);
  return WriteTotalMoney();
}

MoneyController& MoneyController::AddMoneyTotalCents(std::int64_t _money) {
  // The stored float is rounded to cents before adding: 0.30000001 becomes 30, and 30 more gives
  // 60, stored as 0.60.
  Handle().SetValueF(CentsToFloat(ToCents(getTotalMoney()) + _money));
  return WriteTotalMoney();
}

MoneyController& MoneyController::WriteCurrentMoney() {
  const std::string s = FormatAmount(currentMoney, isDecimal);
  for (auto* t : currentMoneyTexts)
    if (t) t->text = s;
  return *this;
}

MoneyController& MoneyController::WriteTotalMoney() {
  const std::string s = FormatAmount(getTotalMoney(), isDecimal);
  for (auto* t : totalMoneyText)
    if (t) t->text = s;
  return *this;
}

MoneyController& MoneyController::SaveMoney() {
  Handle().SetValueF(getTotalMoney());
  return *this;
}

bool MoneyController::MoneyEnough(float value) const {
  const float total = getTotalMoney();
  // An empty wallet fails even for a value of 0, while a value equal to the total passes.
  return total != 0.f && value <= total;
}

bool MoneyController::SpendMoney(float value) {
  if (!MoneyEnough(value)) return false;
  float next = getTotalMoney() - value;
  if (next <= 0.f) next = 0.f;
  Handle().SetValueF(next);
  WriteCurrentMoney();
  WriteTotalMoney();
  return true;
}

}  // namespace game
