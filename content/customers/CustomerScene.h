#pragma once
// The people of the game scene: the spawner with its street points and templates, the open and
// closed signs, and the player as a body the crowd walks round.

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {
class AI_Controller;
class GameManager;
}  // namespace game

namespace content {

struct ShopLayout;

// The spawner (object "AI_Controller"): characters appear at the street's left end
// ("SpawnLeft"); passers-by walk to its right end ("SpawnRight"), leaving customers to either
// end ("ExitPoint", "ExitPointLeft"). The signs under "OpenClosedSign" open and close the shop.
// The checkout counter is set into `my_Case` by whoever builds it.
game::AI_Controller* BuildCustomers(eng::World& world, const ShopLayout& shop,
                                    game::GameManager& gm);

// Customers steer round the player's body as round one another.
void AddCrowdPresence(eng::World& world, eng::GameObject& playerBody);

}  // namespace content
