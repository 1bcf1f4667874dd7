/*
 * Shows or hides a lock according to a stored ownership flag. SetLicense selects the flag, and
 * Check runs then and on each new-licence event until the flag is set.
 */
#include "game/stock/License.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameActions.h"

namespace game {

void License::SetLicense(LicenseName _licenseName) {
  // Subscribes before Check, which unsubscribes at once if the licence is already owned.
  Listen(true);
  licenseName = _licenseName;
  data.emplace(std::string(ToString(licenseName)));
  if (licenseName == LicenseName::license1 && !data->isTrue()) data->SetValue(1);
  if (licenseText) licenseText->text = std::string("REQUIRED ") + ToString(licenseName);
  Check();
}

void License::Check() {
  const bool owned = data && data->isTrue();
  if (owned) Listen(false);
  eng::GameObject* shown = cover ? cover.get() : gameObject();
  if (shown) shown->SetActive(!owned);
}

void License::Listen(bool on) {
  if (on == listening_) return;
  // With the action hub gone there is nothing to unsubscribe from, so only the flag is reset.
  if (!GameActions::HasInstance()) {
    listening_ = false;
    return;
  }
  listening_ = on;
  if (on)
    GameActions::Instance()->newLicenseHandler.Add(this, &License::Check);
  else
    GameActions::Instance()->newLicenseHandler.Remove(this, &License::Check);
}

void License::OnDestroy() { Listen(false); }

}  // namespace game
