#pragma once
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
