// Automation commands about what the shop sells.
#include "app/Automation.h"

namespace app {

void Automation::RegisterCatalogue() {}

}  // namespace app
