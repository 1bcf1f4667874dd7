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
// The layer of the card and the cash in the hand: hit by rays, colliding with nothing.
inline constexpr const char* kPaymentLayer = "Payment";

// Builds and registers every character template (once per world); returns them for the
// spawner. Each is a jointed body (Hips, Spine, Head, arms and legs, posed by CharacterRig)
// and carries NavMeshAgent, eng::Animator (clips "TakeProduct" with the event "Take" at the
// grab, "GiveMoney" held until "Idle"), CharacterRig, CharacterDress, Body, AI_Bag, Payment and
// AI_Character. In the left hand (found by name with GameObject::Find) "Bag" with "BagInside";
// in the right hand "Card" (PaymentCard) and "Cash" (PaymentCash, notes "Note<i>" as its
// moneyObjects), each hidden, with a TryOutLine, an Outline and a solid collider on the
// kPaymentLayer layer, so that the tap and pointing rays (which skip triggers) meet them.
std::vector<game::AI_Character*> RegisterCharacterTemplates(eng::World& world);

}  // namespace content
