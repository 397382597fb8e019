#pragma once
// The answer to every tap: a click for a button that takes it, a knock and a
// shake for one that will not (a locked level). The sounds follow the saved
// effects switch and play on this object's own players, not as temporary
// sound objects: a level's sounds stay the only "TempAudios".
#include "platform/Engine.h"

namespace game {

class UiFeedback : public platform::Component {
public:
    PRED_COMPONENT(UiFeedback)
    const platform::AudioClip* clickClip = nullptr;
    const platform::AudioClip* refusedClip = nullptr;
    platform::Ref<platform::AudioSource> clickPlayer;
    platform::Ref<platform::AudioSource> refusedPlayer;

    void Awake() override;
    void OnDestroy() override;

    static void Describe(platform::ClassBuilder<UiFeedback>& c) {
        c.field("clickClip", &UiFeedback::clickClip)
            .field("refusedClip", &UiFeedback::refusedClip)
            .field("clickPlayer", &UiFeedback::clickPlayer)
            .field("refusedPlayer", &UiFeedback::refusedPlayer);
    }

private:
    void OnTap(platform::Component& button, bool refused);
};

}  // namespace game
