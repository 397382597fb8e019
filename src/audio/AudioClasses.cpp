#include "audio/AudioController.h"
#include "audio/FXController.h"
#include "game/core/Registration.h"

namespace game {

void RegisterAudioClasses() { RegisterClasses<AudioController, FXController>(); }

}  // namespace game
