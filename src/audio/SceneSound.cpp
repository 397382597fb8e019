/*
 * Plays a level's own sounds by name and checks the content for animation events that ask for
 * unlisted ones. Both sides go through Find, so a name is resolved the same way in the check and
 * in play. Playback is handed to the FXController instance, which applies the effects switch.
 */
#include "audio/SceneSound.h"

#include <functional>

#include "audio/FXController.h"

namespace game {
using namespace platform;

const AudioClip* SceneSound::Find(const std::string& name) const {
    // Empty slots in the list are skipped, and of two clips with one name the first wins.
    for (const AudioClip* c : clips)
        if (c && c->name == name) return c;
    return nullptr;
}

void SceneSound::PlaySceneSound(std::string clip) {
    const AudioClip* c = Find(clip);
    if (!c) throw EngineError("SceneSound on " + gameObject().Path() + " lists no clip \"" + clip + "\"");
    FXController::Instance()->PlayClip(c);
}

void CheckSceneSounds(const Content&, World&, const std::string& kind, const std::string& name,
                      const std::vector<GameObject*>& roots, const SourcePos&, std::vector<ContentError>& errors) {
    // A std::function because the lambda calls itself; children are checked before their parent.
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        for (GameObject* c : o->children()) walk(c);
        auto* an = o->GetComponent<Animator>();
        if (!an || !an->controller) return;
        auto* sound = o->GetComponent<SceneSound>();
        for (const AnimState& st : an->controller->states) {
            if (!st.clip) continue;
            for (const AnimEvent& e : st.clip->events) {
                if (e.function != "PlaySceneSound") continue;
                const std::string at = kind + " \"" + name + "\", clip \"" + st.clip->name + "\": ";
                // An arg that is no string is reported at the event, an unlisted name at the arg
                // itself.
                if (!e.arg.IsString())
                    errors.push_back({e.pos, at + "PlaySceneSound needs the clip's name as arg"});
                else if (sound && !sound->Find(e.arg.AsString()))
                    errors.push_back({e.arg.pos, at + "PlaySceneSound plays \"" + e.arg.AsString() +
                                                     "\", which the SceneSound on " + o->Path() +
                                                     " does not list in clips"});
            }
        }
    };
    for (GameObject* r : roots) walk(r);
}

}  // namespace game
