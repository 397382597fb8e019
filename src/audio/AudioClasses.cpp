/*
 * Registers the three audio components and adds the scene-sound check to the content checks.
 */
#include "audio/AudioController.h"
#include "audio/FXController.h"
#include "audio/SceneSound.h"
#include "game/core/Registration.h"

namespace game {

void RegisterAudioClasses() {
    RegisterClasses<AudioController, FXController, SceneSound>();
    AddContentCheckOnce<CheckSceneSounds>();
}

}  // namespace game
