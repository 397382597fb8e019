/*
 * Takes snapshots of the running level and the music, read live from the two controllers on each
 * call. A missing controller, level or music source gives a null value instead of a failure.
 */
#include "flow/DriverInfo.h"

#include "audio/AudioController.h"
#include "flow/LevelController.h"
#include "platform/content/Assets.h"

namespace game {

platform::Value CurrentLevelInfo() {
    LevelController* lc = LevelController::Instance().get();
    platform::GameObject* level = lc ? lc->currentLevel.get() : nullptr;
    return level ? platform::Value::Str(level->name()) : platform::Value();
}

platform::Value MusicInfo() {
    AudioController* ac = AudioController::Instance().get();
    platform::AudioSource* music = ac ? ac->gameMusic.get() : nullptr;
    if (!music) return platform::Value();
    platform::Value m = platform::Value::Map();
    // A source without a clip still yields the map, with clip set to null.
    m.Set("clip", music->clip ? platform::Value::Str(music->clip->name) : platform::Value());
    m.Set("playing", platform::Value::Bool(music->isPlaying()));
    m.Set("volume", platform::Value::Float(music->volume));
    return m;
}

}  // namespace game
