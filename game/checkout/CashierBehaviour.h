#pragma once
// What the two payment panels (cash change and card keypad) share: the monitor they write to
// and the total to be paid.
#include "engine/core/Component.h"
#include "game/coin/Cents.h"

namespace game {

class Monitor;

class CashierBehaviour : public eng::Component {
 public:
  eng::Link<Monitor> monitor;
  Cents totalPrice = 251;  // set by Open

  virtual void Open(Cents price) = 0;
  virtual void Enter() = 0;
  virtual void Remove() = 0;
  virtual void WriteTexts() = 0;
  void AddMonitor(Monitor* m) { monitor = m; }
};

}  // namespace game
