#include "flow/screens/UiFeedback.h"

#include "game/core/SavedKeys.h"
#include "platform/ui/Motion.h"

namespace game {

void UiFeedback::Awake() {
    platform::Ref<UiFeedback> self(this);
    gameObject().world().onButtonTap = [self](platform::Component& button, bool refused) {
        if (self) self->OnTap(button, refused);
    };
}

void UiFeedback::OnDestroy() {
    // A reloaded scene brings its own; only this one's hook goes.
    gameObject().world().onButtonTap = nullptr;
}

void UiFeedback::OnTap(platform::Component& button, bool refused) {
    if (refused)
        for (platform::Component* c : button.gameObject().components())
            if (auto* m = dynamic_cast<platform::Motion*>(c); m && m->kind == platform::MotionKind::Shake) m->Play();
    // The switch is read, never written: a tap is no reason to store "on".
    if (saved::ReadString(saved::kFx, saved::kOn) == saved::kOff) return;
    platform::AudioSource* player = refused ? refusedPlayer.get() : clickPlayer.get();
    const platform::AudioClip* clip = refused ? refusedClip : clickClip;
    if (!player || !clip) return;
    player->clip = clip;
    player->Play();
}

}  // namespace game
