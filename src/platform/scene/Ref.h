#pragma once
// Weak handles between objects and components: slot + generation. A handle
// whose target was destroyed resolves to nothing; dereferencing it is a
// failing engine call. Generations come from one process-wide counter, so a
// handle from an earlier scene (or an earlier world in a test) never
// resolves to a newer object that reuses its slot.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/scene/Types.h"

namespace platform {

class GameObject;
class Component;

namespace detail {
GameObject* ResolveObject(uint32_t slot, uint32_t gen);
void KeyOf(const GameObject* o, uint32_t& slot, uint32_t& gen);
void KeyOf(const Component* c, uint32_t& slot, uint32_t& gen);
Component* ResolveComponent(uint32_t slot, uint32_t gen);
[[noreturn]] void ThrowDeadRef(const char* what, bool wasNull);
const char* ShortTypeName(const char* mangled);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit like a pointer
        if (p) {
            if constexpr (std::is_same_v<T, GameObject>) {
                detail::KeyOf(p, slot_, gen_);
            } else {
                detail::KeyOf(static_cast<const Component*>(p), slot_, gen_);
            }
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : slot_(o.slot()), gen_(o.gen()) {}

    // The live target, or null.
    T* get() const {
        if (gen_ == 0) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::ResolveObject(slot_, gen_);
        } else {
            return static_cast<T*>(detail::ResolveComponent(slot_, gen_));
        }
    }
    // Dereference: a failing engine call when the target is gone.
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }
    T* checked() const {
        T* p = get();
        if (!p) detail::ThrowDeadRef(typeid(T).name(), gen_ == 0);
        return p;
    }

    // Like the usual engine: a destroyed target compares as null.
    explicit operator bool() const { return get() != nullptr; }
    bool IsNullHandle() const { return gen_ == 0; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
    bool operator!=(const Ref& o) const { return !(*this == o); }

    uint32_t slot() const { return slot_; }
    uint32_t gen() const { return gen_; }
    uint64_t key() const { return (static_cast<uint64_t>(slot_) << 32) | gen_; }
    static Ref FromKey(uint32_t slot, uint32_t gen) {
        Ref r;
        r.slot_ = slot;
        r.gen_ = gen;
        return r;
    }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

using ObjectRef = Ref<GameObject>;

}  // namespace platform
