/*
 * Turns operations, a start-up delay and trigger contacts into log lines prefixed with the
 * object's name, and switches objects found by path on or off.
 */
#include "platform/scene/DebugProbe.h"

#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

// Name lookup before `::` ignores functions, so `Log::Info` does not find this method.
void DebugProbe::Log(std::string text) { Log::Info("probe " + gameObject().name() + ": " + text); }

void DebugProbe::Show(std::string path) {
    GameObject* o = gameObject().FindPath(path);
    if (!o) throw EngineError("no object at " + path + " below " + gameObject().Path());
    o->SetActive(true);
}

void DebugProbe::Hide(std::string path) {
    GameObject* o = gameObject().FindPath(path);
    if (!o) throw EngineError("no object at " + path + " below " + gameObject().Path());
    o->SetActive(false);
}

void DebugProbe::Start() {
    if (delayedText.empty()) return;
    // The callback may outlive the probe, so it holds a weak handle and its own copy of the text.
    Ref<DebugProbe> self(this);
    std::string text = delayedText;
    gameObject().world().DelayedCall(
        delay,
        [self, text] {
            self->Log("delayed: " + text);  // a failing call when the probe is gone
        },
        "DebugProbe delayed call");
}

void DebugProbe::OnTriggerEnter(Collider& other) {
    if (logTriggers) Log("trigger " + other.gameObject().name());
}

}  // namespace platform
