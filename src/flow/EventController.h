#pragma once
// A component of the game scene that carries no data and does nothing; the
// scene keeps it so its layout matches the authored one.
#include "platform/Engine.h"

namespace game {

class EventController : public platform::Component {
public:
    PRED_COMPONENT(EventController)
    static void Describe(platform::ClassBuilder<EventController>&) {}
};

}  // namespace game
