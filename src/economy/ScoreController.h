#pragma once
// The gold wallet: the balance lives only in the saved game, and one label
// follows every change of it.
#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

class ScoreController : public platform::Component, public Singleton<ScoreController> {
public:
    PRED_COMPONENT(ScoreController)

    platform::Ref<platform::Text> goldEarnedTxt;

    int goldEarned() const;
    // Stores the balance, then shows it as read back from the store.
    void set_goldEarned(int value);
    void UpdateUITexts();
    void GetGolds(int goldCount);

    // balance + change, held at the limits of a 32-bit balance instead of
    // wrapping round (a huge grant must not turn a rich player broke).
    static int AddSaturated(int balance, int change);

    void Awake() override;
    void Start() override;

    static void Describe(platform::ClassBuilder<ScoreController>& c) {
        PRED_FIELDS(c, ScoreController, goldEarnedTxt);
        PRED_OPERATIONS(c, ScoreController, UpdateUITexts, GetGolds);
    }
};

}  // namespace game
