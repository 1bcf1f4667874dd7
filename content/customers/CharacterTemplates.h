#pragma once
// The people of the street: character templates, kept in the registry under "Characters/...".
#include <vector>

namespace eng {
class World;
}

namespace game {
class AI_Character;
}

namespace content {

inline constexpr const char* kCharacterTemplateFolder = "Characters";

// Builds and registers every character template (once per world); returns them for the
// spawner. Each carries, besides its model: NavMeshAgent, eng::Animator (clips "TakeProduct"
// with the event "Take" at the grab, "GiveMoney" held until "Idle"), CharacterDress, AI_Bag
// (children "Bag", "Bag/BagInside"), Payment with the children "Card" (PaymentCard) and "Cash"
// (PaymentCash, notes "Cash/Note<i>"), each hidden with a TryOutLine, an Outline and a trigger
// collider for the tap ray, and AI_Character.
std::vector<game::AI_Character*> RegisterCharacterTemplates(eng::World& world);

}  // namespace content
