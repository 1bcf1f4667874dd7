#include "game/data/StoreChange.h"

#include "engine/platform/FailureReport.h"
#include "engine/platform/PrefStore.h"
#include "game/data/Data.h"

namespace game {

StoreChange::StoreChange() : store_(Data::Store()) { store_.BeginChange(); }

StoreChange::~StoreChange() {
  // Told once per spell of failures; the values hold for the run either way.
  if (store_.CommitChange())
    eng::ReportRecovered("store change");
  else
    eng::ReportFailure("store change",
                       "a change could not be saved: " + store_.lastError() + "; the game goes on");
}

}  // namespace game
