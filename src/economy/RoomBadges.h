#pragma once
// The shop's IN ROOM badge: on each entry whose item stands in the room now.
// Read from the room itself (the decorations under the spawner's item roots
// and their materials), not from the highlight, so it is right after a
// relaunch too, when nothing is highlighted.
#include <string>

#include "platform/Engine.h"

namespace game {

class ShopItem;

class RoomBadges : public platform::Component {
public:
    PRED_COMPONENT(RoomBadges)
    // The badge is the child of this name on each entry.
    std::string badgeName = "InRoom";

    bool WantsTick() const override { return true; }
    void Tick(float dt, float unscaledDt) override;
    void OnEnable() override { Refresh(); }
    // Whether the item is placed in the room now.
    static bool InRoom(const ShopItem& item);

    static void Describe(platform::ClassBuilder<RoomBadges>& c) { c.field("badgeName", &RoomBadges::badgeName); }

private:
    void Refresh();
};

}  // namespace game
