/*
 * Registers the economy's components: the gold wallet, shop entries, their spawner, the message
 * box and the room badges.
 */
#include "economy/ItemSpawner.h"
#include "economy/RoomBadges.h"
#include "economy/ScoreController.h"
#include "economy/ShopItem.h"
#include "game/core/Registration.h"

namespace game {

void RegisterEconomyClasses() { RegisterClasses<ScoreController, ShopItem, ItemSpawner, MessageBox, RoomBadges>(); }

}  // namespace game
