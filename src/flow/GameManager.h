#pragma once
// The spine of the game scene: the level templates, the gameplay root under
// which levels run, and the two saved level numbers.
#include <type_traits>
#include <vector>

#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class GameManager : public platform::Component, public Singleton<GameManager> {
public:
    PRED_COMPONENT(GameManager)

    // Entry k is the template of level number k + 1.
    std::vector<const platform::Template*> levels;
    platform::ObjectRef gamePlay;

    int currentLevelNumber() const;
    void set_currentLevelNumber(int value);
    int lastFinishedLevelNumber() const;
    void set_lastFinishedLevelNumber(int value);

    // Destroys every object, in order (callers pass everything carrying one tag).
    static void DestroyObjects(const std::vector<platform::GameObject*>& destObjs);
    // Destroys the object of every component, in order.
    template <class C>
    requires std::is_base_of_v<platform::Component, C>
    static void DestroyObjects(const std::vector<C*>& destObjs) {
        for (C* c : destObjs)
            if (c) platform::Destroy(&c->gameObject());
    }

    void Awake() override;

    static void Describe(platform::ClassBuilder<GameManager>& c) { PRED_FIELDS(c, GameManager, levels, gamePlay); }
};

}  // namespace game
