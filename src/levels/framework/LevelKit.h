#pragma once
// Small helpers every level's scripts share: showing and hiding referenced
// objects, face and material swaps, checked list access and effects.
#include <string>
#include <vector>

#include "audio/FXTypes.h"
#include "platform/Engine.h"

namespace game {

// The root component of a level template (Level_001 … Level_008). The
// choice-button routing reads its camera fields by name.
class LevelRoot : public platform::Component {
public:
    // The camera object named by a field of this root ("camera001" …); a
    // failing engine call when the root has no such field.
    virtual platform::ObjectRef CameraField(const std::string& field) const = 0;
};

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

// Plays an effect once through the effects controller.
void PlayFx(FXTypes fx);

// The animator on an object (a failing call when it has none).
platform::Animator& AnimatorOf(const platform::ObjectRef& o);

}  // namespace game
