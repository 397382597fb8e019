#pragma once
// Sits on the root of every level template; the fail-continue flow invokes
// its continue event to resume the level at its second decision.
#include "platform/Engine.h"

namespace game {

class LevelProperties : public platform::Component {
public:
    PRED_COMPONENT(LevelProperties)

    // Listeners are set on each template: the level's continue operation.
    // The event is a value, so a template that lists no listener still has
    // an (empty) event to invoke.
    platform::Event continueEvent;

    static void Describe(platform::ClassBuilder<LevelProperties>& c) { PRED_FIELDS(c, LevelProperties, continueEvent); }
};

}  // namespace game
