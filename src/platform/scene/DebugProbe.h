#pragma once
// A small content tool: writes log lines from button clicks, animation
// events, delayed calls and trigger contacts, and shows or hides objects
// below it. Fixtures and demo content use it to make engine behaviour visible.
#include <string>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"

namespace platform {

class DebugProbe : public Component {
public:
    PRED_COMPONENT(DebugProbe)
    std::string delayedText;  // logged `delay` seconds after the first frame
    float delay = 0;
    bool logTriggers = false;

    void Log(std::string text);
    void Show(std::string path);
    void Hide(std::string path);
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(ClassBuilder<DebugProbe>& c) {
        c.field("delayedText", &DebugProbe::delayedText)
            .field("delay", &DebugProbe::delay)
            .field("logTriggers", &DebugProbe::logTriggers)
            .operation("Log", &DebugProbe::Log)
            .operation("Show", &DebugProbe::Show)
            .operation("Hide", &DebugProbe::Hide);
    }
};

}  // namespace platform
