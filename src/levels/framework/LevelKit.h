#pragma once
// Small helpers every level's scripts share: showing and hiding referenced
// objects, face and material swaps, checked list access and effects.
#include <string>
#include <type_traits>
#include <vector>

#include "audio/FXTypes.h"
#include "platform/Engine.h"

namespace game {

// The root component of a level template (Level_001 … Level_008), which
// declares itself in levels/LevelList.cpp.
class LevelRoot : public platform::Component {
public:
    // The first-frame set-up: the level's cards, by position, from its canvas
    // list into the root's button fields, then the level's own extra steps.
    // A list too short stops the set-up at the first missing entry.
    void Start() final;

protected:
    virtual void AfterCards() {}
};

// Runs `action` on the level `level` after `seconds` of game time; nothing
// happens when the level is gone by then.
template <class L>
void Later(float seconds, platform::Ref<L> level, std::type_identity_t<void (*)(L&)> action, const char* label) {
    platform::DelayedCall(
        seconds,
        [level, action] {
            if (L* l = level.get()) action(*l);
        },
        label);
}

void Show(const platform::ObjectRef& o);
void Hide(const platform::ObjectRef& o);

// Puts `material` into slot `slot` of the sprite renderer of `head` (or the
// first one among its children) and assigns the array back. Fails like the
// engine does: no renderer, or no such slot, is a failing call and the
// caller's remaining steps do not run.
void MaterialSwap(const platform::ObjectRef& head, const platform::Material* material, size_t slot = 0);
inline void FaceSwap(const platform::ObjectRef& head, const platform::Material* face) { MaterialSwap(head, face, 0); }

// list[i], or a failing engine call ("index out of range").
platform::ObjectRef At(const std::vector<platform::ObjectRef>& list, size_t i, const char* listName);

// The ends of a level, as its camera scripts' end operations reach them: the
// fail screen, the fail-continue screen, and the success screen followed by
// the level's confetti. None stops the level's clips or hides the level.
void EndInFailure();
void EndInFailContinue();
void ShowSuccessScreenOfMenu();  // the menu's part of EndInSuccess
template <class L>
void EndInSuccess(const platform::Ref<L>& level) {
    ShowSuccessScreenOfMenu();
    Show(level->Confeti);
}
// The last step of every continue: the level's music again.
void ResumeLevelMusic();

// Plays an effect once through the effects controller.
void PlayFx(FXTypes fx);

// The animator on an object (a failing call when it has none).
platform::Animator& AnimatorOf(const platform::ObjectRef& o);

}  // namespace game
