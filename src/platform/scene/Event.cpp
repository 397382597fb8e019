/*
 * Runs an event's content-set calls first and its code-added listeners after them, each inside its
 * own guard of the current world.
 */
#include "platform/scene/Event.h"

#include "platform/reflect/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

void Event::Invoke(const std::string& what) const {
    World& w = World::Current();
    // Copy: a listener may replace this event's owner.
    std::vector<EventCall> calls = this->calls;
    std::vector<std::function<void()>> extra = runtimeListeners;
    for (const EventCall& c : calls) {
        w.Guard(what + " -> " + c.className + "." + c.operation, [&] {
            // Dereferencing the target inside the guard makes a destroyed target fail this one
            // call, not the whole loop.
            GameObject& target = *c.target;
            Component* comp = target.GetComponentByClass(c.className);
            if (!comp) throw EngineError("missing component " + c.className + " on " + target.Path());
            comp->classInfo().Invoke(*comp, c.operation, c.arg);
        });
    }
    for (const auto& fn : extra) w.Guard(what, fn);
}

}  // namespace platform
