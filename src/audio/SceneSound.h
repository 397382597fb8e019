#pragma once
// Scene sounds: the pours, thuds, whooshes and reactions a level's clips play
// at their moments, beside the effects that have an id of their own. A level
// puts one on the object whose clip calls it and lists the clips it may
// play; an animation event `PlaySceneSound` with a clip's name plays it once
// on a temporary sound object, unless the effects are switched off.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/content/ContentChecks.h"

namespace game {

class SceneSound : public platform::Component {
public:
    PRED_COMPONENT(SceneSound)

    std::vector<const platform::AudioClip*> clips;

    // Plays the listed clip of that name once; a name not in `clips` is a
    // failing call (the bake refuses such an event before it can happen).
    void PlaySceneSound(std::string clip);

    const platform::AudioClip* Find(const std::string& name) const;

    static void Describe(platform::ClassBuilder<SceneSound>& c) {
        c.field("clips", &SceneSound::clips).operation("PlaySceneSound", &SceneSound::PlaySceneSound);
    }
};

// The bake's check: every PlaySceneSound event names a clip that a SceneSound
// on the same object lists.
void CheckSceneSounds(const platform::Content& content, platform::World& world, const std::string& kind,
                      const std::string& name, const std::vector<platform::GameObject*>& roots,
                      const platform::SourcePos& where, std::vector<platform::ContentError>& errors);

}  // namespace game
