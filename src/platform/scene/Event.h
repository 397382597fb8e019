#pragma once
// An event whose listeners are set in content: each call names a target
// object, a component class on it, an operation and an optional argument.
// Buttons' clicks and levels' continue events are such events.
#include <functional>
#include <string>
#include <vector>

#include "platform/reflect/Value.h"
#include "platform/scene/Ref.h"

namespace platform {

struct EventCall {
    ObjectRef target;
    std::string className;
    std::string operation;
    Value arg;
};

class Event {
public:
    std::vector<EventCall> calls;
    // Listeners added from code (not copied by instantiation).
    std::vector<std::function<void()>> runtimeListeners;

    // Calls every listener in order, each as its own callback: one that
    // fails is logged and the next still runs.
    void Invoke(const std::string& what = "event") const;
    void AddListener(std::function<void()> fn) { runtimeListeners.push_back(std::move(fn)); }
    bool empty() const { return calls.empty() && runtimeListeners.empty(); }
};

}  // namespace platform
