#pragma once
// The canvas's owner of the choice buttons of all eight levels. A tap on a
// choice button reaches one of its routing operations (one per card of each
// level in levels/LevelList.cpp, "OnLevel2ButtonA01Clicked"), which finds the
// running level's camera script and calls the handler of the tapped card.
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

struct LevelDescriptor;

class UICanvas : public platform::Component, public Singleton<UICanvas> {
public:
    PRED_COMPONENT(UICanvas)
    // Each level's cards, in the order of its descriptor's cards.
    std::vector<platform::ObjectRef> level1Buttons;
    std::vector<platform::ObjectRef> level2Buttons;
    platform::ObjectRef hand;
    std::vector<platform::ObjectRef> level3Buttons;
    std::vector<platform::ObjectRef> level4Buttons;
    std::vector<platform::ObjectRef> level5Buttons;
    std::vector<platform::ObjectRef> level6Buttons;
    std::vector<platform::ObjectRef> level7Buttons;
    std::vector<platform::ObjectRef> level8Buttons;
    bool ballSent = false;

    void Awake() override { RegisterInstance(this); }

    // A tap on `card` of `level`: its route to the running level, or the
    // rewarded video the card asks for.
    void Choose(const LevelDescriptor& level, const std::string& card);

    static void Describe(platform::ClassBuilder<UICanvas>& c);
};

}  // namespace game
