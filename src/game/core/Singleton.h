#pragma once
// The singleton convention of the game's controllers: on creation each
// stores itself in its class's static Instance, or destroys its own component
// when another live instance is registered. An Instance whose object has
// been destroyed (after a scene reload) counts as empty. Instance() is a weak
// handle: using it when empty is a failing engine call.
#include "platform/Engine.h"

namespace game {

template <class T>
class Singleton {
public:
    static platform::Ref<T> Instance() { return instance_; }

protected:
    // Call from Awake. Returns true when this component is now the instance.
    bool RegisterInstance(T* self) {
        T* cur = instance_.get();
        if (!cur) {
            instance_ = platform::Ref<T>(self);
            return true;
        }
        if (cur != self) {
            platform::Destroy(static_cast<platform::Component*>(self));
            return false;
        }
        return true;
    }

private:
    static inline platform::Ref<T> instance_;
};

}  // namespace game
