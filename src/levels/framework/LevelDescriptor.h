#pragma once
// What a level declares about itself, once: its number, its root class, its
// choice cards in the order of its canvas list, the camera scripts that
// answer them, and its classes. levels/LevelList.cpp lists every level; the
// class registration, the first-frame copy of the cards, the canvas's choice
// operations and the bake's route check all read that list.
//
// A card is named by its suffix: card "A01" of level 2 is the root's field
// "buttonA01", entry k of the canvas list "level2Buttons" (k its place in
// `cards`), the canvas operation "OnLevel2ButtonA01Clicked" and the handler
// "OnButtonA01Clicked" of the camera script that answers it.
#include <string>
#include <vector>

#include "game/core/ChoiceRoute.h"

namespace game {

struct LevelCamera {
    const char* field;               // the root's camera field, "camera001"
    const char* script;              // the camera script class on that object
    std::vector<const char*> cards;  // the cards whose handlers it holds
};

struct LevelDescriptor {
    int number = 0;
    const char* rootClass = nullptr;
    std::vector<const char*> cards;
    std::vector<LevelCamera> cameras;
    void (*registerClasses)() = nullptr;
    // A card whose tap asks for a rewarded video of `rewardType` instead of
    // reaching the level; the grant plays the card's route.
    const char* rewardedCard = nullptr;
    const char* rewardType = nullptr;
    // The card after whose route the canvas's ballSent is set (level 1).
    const char* ballSentCard = nullptr;

    std::string ButtonField(const std::string& card) const { return "button" + card; }
    std::string CanvasList() const { return "level" + std::to_string(number) + "Buttons"; }
    std::string CanvasOperation(const std::string& card) const {
        return "OnLevel" + std::to_string(number) + "Button" + card + "Clicked";
    }
    // The route of `card`; a failing engine call when no camera answers it.
    ChoiceRoute Route(const std::string& card) const;
};

}  // namespace game
