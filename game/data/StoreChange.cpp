#include "game/data/StoreChange.h"

#include <cstdio>

#include "engine/platform/PrefStore.h"
#include "game/data/Data.h"

namespace game {

StoreChange::StoreChange() : store_(Data::Store()) { store_.BeginChange(); }

StoreChange::~StoreChange() {
  static bool reported = false;
  if (!store_.CommitChange() && !reported) {
    reported = true;
    std::fprintf(stderr, "sole-trader: a change could not be saved: %s; the game goes on\n",
                 store_.lastError().c_str());
  }
}

}  // namespace game
