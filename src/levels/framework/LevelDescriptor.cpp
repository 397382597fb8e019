/*
 * Turns a card name into the names RouteChoice needs; the first camera that lists the card wins.
 */
#include "levels/framework/LevelDescriptor.h"

#include "platform/Engine.h"

namespace game {

// Card "B03" gives the handler "OnButtonB03Clicked".
ChoiceRoute LevelDescriptor::Route(const std::string& card) const {
    for (const LevelCamera& c : cameras)
        for (const char* answered : c.cards)
            if (card == answered) return {rootClass, c.field, c.script, "OnButton" + card + "Clicked"};
    throw platform::EngineError(std::string(rootClass) + ": no camera script answers card " + card);
}

}  // namespace game
