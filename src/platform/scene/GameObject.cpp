/*
 * Searches and walks the object tree by name, path or parent chain, and hands changes of
 * life-cycle state to the owning World. Activation and component creation go through that World so
 * that the callbacks they cause run in its order.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/reflect/Registry.h"
#include "platform/scene/World.h"

namespace platform {

const std::string& Component::className() const { return cls_->name; }

void GameObject::SetActive(bool active) { world_->SetActiveImpl(this, active); }

GameObject* GameObject::FindChild(const std::string& name) const {
    for (GameObject* c : children_)
        if (c->name_ == name && !c->dead_) return c;
    return nullptr;
}

// Moves a cursor one slash-separated part at a time: ".." goes up, while "." and empty parts stay
// put. From Panel, "../Side//Icon" goes to the parent, then to Side, skips the empty part and ends
// at Icon. A missing child or a step above the root gives null.
GameObject* GameObject::FindPath(const std::string& path) const {
    if (path.empty() || path == ".") return const_cast<GameObject*>(this);
    const GameObject* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            cur = cur->parent_;
        } else if (!part.empty() && part != ".") {
            cur = cur->FindChild(part);
        }
        if (!cur) return nullptr;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

bool GameObject::IsDescendantOf(const GameObject* other) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == other) return true;
    return false;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    auto it = std::find(s.begin(), s.end(), this);
    if (it == s.end()) return;
    s.erase(it);
    const int n = static_cast<int>(s.size());
    // The range is taken after the removal: with children A, B, C, moving A to 5 leaves two
    // siblings, so A goes in at 2 and the order becomes B, C, A.
    s.insert(s.begin() + std::clamp(index, 0, n), this);
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

float GameObject::HierarchyAlpha() const {
    float a = 1;
    for (const GameObject* o = this; o; o = o->parent_) a *= o->alpha;
    return a;
}

Component* GameObject::GetComponentByClass(const std::string& className) const {
    for (Component* c : components_)
        if (!c->IsDestroyed() && c->classInfo().name == className) return c;
    return nullptr;
}

Component& GameObject::AddComponentByClass(const std::string& className) {
    const ClassInfo& cls = Registry::Instance().Get(className);
    Component& c = world_->AddComponentRaw(*this, cls);
    // Flags on each component keep older ones from waking twice, so the new one gets its callbacks
    // here; on an inactive object they wait for activation.
    if (activeInHierarchy_) world_->EnableObject(this);
    return c;
}

void GameObject::ThrowMissing(const char* type) const {
    throw EngineError("missing component " + std::string(detail::ShortTypeName(type)) + " on " + Path());
}

}  // namespace platform
