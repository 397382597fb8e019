/*
 * Compares the decorations standing in the room with the shop entries and shows or hides each
 * entry's badge to match. Refresh runs on enabling and on every tick, so no shop code has to
 * announce a change.
 */
#include "economy/RoomBadges.h"

#include "economy/ItemSpawner.h"
#include "economy/ShopItem.h"

namespace game {

bool RoomBadges::InRoom(const ShopItem& item) {
    ItemSpawner* spawner = ItemSpawner::Instance().get();
    if (!spawner || !spawner->itemRoots || !item.itemMaterial) return false;
    for (platform::GameObject* placed : spawner->itemRoots->children()) {
        // Removed decorations can still be listed among the children, so they are passed over.
        if (placed->IsDestroyed() || placed->tag() != item.itemTag) continue;
        auto* r = placed->GetComponent<platform::SpriteRenderer>();
        if (!r) continue;
        // A wall's own finish is its last material, over the plain wall.
        const auto& mats = r->materialsView();
        if (!mats.empty() && mats.back() == item.itemMaterial) return true;
    }
    return false;
}

void RoomBadges::Tick(float, float) { Refresh(); }

void RoomBadges::Refresh() {
    ItemSpawner* spawner = ItemSpawner::Instance().get();
    if (!spawner) return;
    for (const auto& [name, entry] : spawner->shopItems) {
        if (!entry) continue;
        platform::GameObject* badge = entry->gameObject().FindPath(badgeName);
        if (!badge) continue;
        bool want = InRoom(*entry);
        // Runs every tick, so the badge is touched only when its state has to change.
        if (badge->activeSelf() != want) badge->SetActive(want);
    }
}

}  // namespace game
