#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Data.h"

namespace eng::ui {
class Text;
}

namespace game {

// "12.50" with decimals; otherwise the shortest general form ("12.5", "250").
std::string FormatAmount(float amount, bool isDecimal);

// A wallet (money or energy): a stored total with the texts that show it. The stored value is
// the only copy that matters; every operation reads it from the store.
class MoneyController {
 public:
  DataNames dataNames = DataNames::money;
  float activeValue = 0;  // seeded as the total the first time the wallet starts
  std::optional<Data> data;
  float currentMoney = 0;  // not stored; raised by AddMoney only
  bool isDecimal = false;
  std::vector<eng::ui::Text*> totalMoneyText;
  std::vector<eng::ui::Text*> currentMoneyTexts;

  MoneyController& Start();
  float getTotalMoney() const;
  MoneyController& AddMoney(float _money);
  MoneyController& AddMoneyTotal(float _money);
  // Adds an amount of whole cents: the new total is the stored one to the cent plus it, so a
  // sale of 0.30 after 0.10 and 0.20 leaves no float crumbs in the wallet.
  MoneyController& AddMoneyTotalCents(std::int64_t _money);  // game::Cents
  MoneyController& WriteCurrentMoney();
  MoneyController& SaveMoney();
  // Pays `value` from the total: false (and nothing changes) when the total is 0 or too small.
  bool SpendMoney(float value);

 private:
  MoneyController& WriteTotalMoney();
  bool MoneyEnough(float value) const;
  Data& Handle();
};

}  // namespace game
