#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Types.h"

namespace platform {

class World;

// A scene object: name, tag, active flag, parent and children, a 2D
// transform, an optional layout rectangle (user interface), a group alpha
// that multiplies down the hierarchy, and components.
class GameObject {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object; life-cycle callbacks of the objects whose
    // active-in-hierarchy state changes run at once.
    void SetActive(bool active);
    // For builders, before the object is activated: no callbacks run.
    void InitActiveSelf(bool active) { activeSelf_ = active; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* FindChild(const std::string& name) const;
    // "A/B/C" below this object.
    GameObject* FindPath(const std::string& path) const;
    // Full path from the scene root ("Canvas/HomeScreen/PlayButton").
    std::string Path() const;
    bool IsDescendantOf(const GameObject* other) const;
    // Moves this object to `index` among its siblings (clamped): later
    // siblings draw on top. A root object keeps its place.
    void SetSiblingIndex(int index);
    int GetSiblingIndex() const;
    bool IsAsset() const { return isAsset_; }
    bool IsDestroyed() const { return destroyPending_ || dead_; }
    World& world() const { return *world_; }

    Transform transform;
    RectTransform rect;
    float alpha = 1;  // group alpha, multiplied down the hierarchy
    float HierarchyAlpha() const;

    const std::vector<Component*>& components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    // The component, or a failing engine call naming what is missing.
    template <class T>
    T& Get() const {
        if (T* t = GetComponent<T>()) return *t;
        ThrowMissing(typeid(T).name());
    }
    // This object's component or else the first among its descendants
    // (depth first, inactive ones included).
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* c : children_)
            if (T* t = c->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByClass(const std::string& className) const;
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponentByClass(T::ClassName()));
    }
    Component& AddComponentByClass(const std::string& className);

    ObjectRef ref() { return ObjectRef(this); }
    uint64_t creationIndex() const { return creationIndex_; }

private:
    friend class World;
    friend void detail::KeyOf(const GameObject*, uint32_t&, uint32_t&);
    friend void detail::KeyOf(const Component*, uint32_t&, uint32_t&);
    [[noreturn]] void ThrowMissing(const char* type) const;

    World* world_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isAsset_ = false;
    bool destroyPending_ = false;
    bool dead_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<Component*> components_;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    uint64_t creationIndex_ = 0;
};

}  // namespace platform
