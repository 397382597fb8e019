/*
 * Holds the parts of field handling that need the full GameObject and World types, along with
 * colour parsing and event binding. The remap functions serve the Copy methods of reference
 * fields. Event binding checks a call's shape first, then resolves its target, and last has the
 * Binder check the finished call.
 */
#include "platform/reflect/FieldTraits.h"

#include <cstdlib>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

const char* AssetKindName(AssetKind k) {
    switch (k) {
        case AssetKind::Sprite: return "sprite";
        case AssetKind::Material: return "material";
        case AssetKind::AudioClip: return "audio clip";
        case AssetKind::Controller: return "animation controller";
        case AssetKind::Template: return "template";
        case AssetKind::Font: return "font";
    }
    return "asset";
}

namespace detail {

// When the key is not in the map, `slot` and `gen` stay untouched and `found` tells the caller to
// keep the original reference.
uint64_t RemapObjectKey(uint64_t key, const RemapTable& map, bool& found, uint32_t& slot, uint32_t& gen) {
    GameObject* o = map.Object(key);
    found = o != nullptr;
    if (o) {
        ObjectRef r(o);
        slot = r.slot();
        gen = r.gen();
    }
    return key;
}

uint64_t RemapComponentKey(uint64_t key, const RemapTable& map, bool& found, uint32_t& slot, uint32_t& gen) {
    Component* c = map.Comp(key);
    found = c != nullptr;
    if (c) {
        Ref<Component> r(c);
        slot = r.slot();
        gen = r.gen();
    }
    return key;
}

std::string ObjectPathForDump(const GameObject* o) { return o->Path(); }

Component* FindComponentOf(GameObject* o, bool (*match)(Component*)) {
    for (Component* c : o->components())
        if (!c->IsDestroyed() && match(c)) return c;
    return nullptr;
}

}  // namespace detail

// Writes to `out` only once the whole value has been checked, so a false result leaves it as it
// was.
bool ParseColor(const Value& v, Color& out) {
    if (v.IsString()) {
        const std::string& s = v.AsString();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Needed because strtol would quietly stop at a bad digit. The cast to unsigned char keeps
        // isxdigit defined for negative chars.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        // Reads two hex digits from position i: "#FF8000" gives 255/255 = 1, 128/255 = about 0.5
        // and 0, with alpha 1.
        auto byte = [&](size_t i) {
            return static_cast<float>(std::strtol(s.substr(i, 2).c_str(), nullptr, 16)) / 255.f;
        };
        out.r = byte(1);
        out.g = byte(3);
        out.b = byte(5);
        out.a = s.size() == 9 ? byte(7) : 1.f;
        return true;
    }
    if (v.IsList() && (v.size() == 3 || v.size() == 4)) {
        // A list of three leaves alpha at 1. Components are not clamped to 0..1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v.items()[i].IsNumber()) return false;
            c[i] = static_cast<float>(v.items()[i].AsFloat());
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

void FieldTraits<Event>::Bind(Event& f, const Value& v, Binder& b) {
    f.calls.clear();
    if (v.IsNull()) return;
    if (!v.IsList()) b.Fail(v, "expected a list of calls {target, class, op, arg}");
    for (const Value& item : v.items()) {
        if (!item.IsMap()) b.Fail(item, "expected a call {target, class, op, arg}");
        EventCall call;
        const Value* target = item.Find("target");
        const Value* cls = item.Find("class");
        const Value* op = item.Find("op");
        if (!target || !target->IsString()) b.Fail(item, "call needs \"target\": the path of an object");
        if (!cls || !cls->IsString()) b.Fail(item, "call needs \"class\": a component class on the target");
        if (!op || !op->IsString()) b.Fail(item, "call needs \"op\": an operation of that class");
        // Refusing unknown keys catches a misspelt "arg", which would otherwise be dropped
        // silently.
        for (const auto& [k, val] : item.entries())
            if (k != "target" && k != "class" && k != "op" && k != "arg")
                b.Fail(val, "unknown key \"" + k + "\" in a call (expected target, class, op, arg)");
        call.target = ObjectRef(b.ResolveObject(target->AsString(), *target));
        call.className = cls->AsString();
        call.operation = op->AsString();
        if (const Value* arg = item.Find("arg")) call.arg = *arg;
        // Comes after all fields are filled in, since the check takes the whole call.
        b.CheckCall(call, item);
        f.calls.push_back(std::move(call));
    }
}

void FieldTraits<Event>::Copy(Event& dst, const Event& src, const RemapTable& map) {
    dst.calls = src.calls;
    // The assignment above left the targets on the source's objects; this moves those inside the
    // copied tree to their copies.
    for (size_t i = 0; i < src.calls.size(); ++i)
        FieldTraits<ObjectRef>::Copy(dst.calls[i].target, src.calls[i].target, map);
    // Listeners added at run time are not carried over to a copy.
    dst.runtimeListeners.clear();
}

Value FieldTraits<Event>::Dump(const Event& f) {
    Value l = Value::List();
    for (const auto& c : f.calls) {
        Value m = Value::Map();
        m.Set("target", FieldTraits<ObjectRef>::Dump(c.target));
        m.Set("class", Value::Str(c.className));
        m.Set("op", Value::Str(c.operation));
        // Left out when null, which Bind reads back as a call without an argument.
        if (!c.arg.IsNull()) m.Set("arg", c.arg);
        l.items().push_back(std::move(m));
    }
    return l;
}

}  // namespace platform
