/*
 * Maps named values onto one preference store and reports writes that fail. A Data object holds
 * just the key: getters read through Store(), and setters pass the store's answer to Check(),
 * which raises or clears a single shared failure report. The constructors with a start value write
 * it when the key is absent, so a value saved earlier survives.
 */
#include "game/data/Data.h"

#include "engine/core/World.h"
#include "engine/platform/FailureReport.h"
#include "engine/platform/PrefStore.h"

namespace game {

// These strings are the keys in the store: changing one would leave the value saved under the old
// key unread.
const char* ToString(DataNames n) {
  switch (n) {
    case DataNames::music:
      return "music";
    case DataNames::sound:
      return "sound";
    case DataNames::garbageUse:
      return "garbageUse";
    case DataNames::money:
      return "money";
    case DataNames::energy:
      return "energy";
    case DataNames::levelIndex:
      return "levelIndex";
    case DataNames::expIndex:
      return "expIndex";
    case DataNames::fps:
      return "fps";
    case DataNames::shadow:
      return "shadow";
    case DataNames::sensivity:
      return "sensivity";
    case DataNames::showFps:
      return "showFps";
  }
  return "unknown";
}

// Looked up anew on each call, so a Data object made before the world has its store uses that
// store afterwards. The in-memory fallback is created on first need and shared from then on.
eng::PrefStore& Data::Store() {
  if (eng::World* w = eng::World::current(); w && w->prefs) return *w->prefs;
  static std::unique_ptr<eng::PrefStore> memory = eng::PrefStore::OpenInMemory();
  return *memory;
}

namespace {
constexpr const char* kStoreTrouble = "writing stored values";

// The value stays in memory for this run either way; say once per spell of failures that it may
// not outlive it.
void Check(bool ok) {
  if (ok) {
    eng::ReportRecovered(kStoreTrouble);
    return;
  }
  const eng::PrefStore& store = Data::Store();
  // Opening a read-only store already said that nothing is saved.
  if (store.isReadOnly()) return;
  eng::ReportFailure(kStoreTrouble, "a stored value could not be written: " + store.lastError() +
                                        "; the game goes on");
}
}  // namespace

Data::Data(std::string _dataName) : dataName_(std::move(_dataName)) {}

Data::Data(std::string _dataName, int startValue) : dataName_(std::move(_dataName)) {
  // Goes through the setter, so a failed first write is reported too.
  if (!hasKey()) SetValue(startValue);
}

Data::Data(std::string _dataName, float startValue) : dataName_(std::move(_dataName)) {
  if (!hasKey()) SetValueF(startValue);
}

int Data::value() const { return Store().GetInt(dataName_); }
void Data::SetValue(int v) { Check(Store().SetInt(dataName_, v)); }
float Data::valueF() const { return Store().GetFloat(dataName_); }
void Data::SetValueF(float v) { Check(Store().SetFloat(dataName_, v)); }
std::string Data::stringValue() const { return Store().GetString(dataName_); }
void Data::SetStringValue(const std::string& v) { Check(Store().SetString(dataName_, v)); }
bool Data::hasKey() const { return Store().HasKey(dataName_); }

}  // namespace game
