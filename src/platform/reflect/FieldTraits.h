/*
 * Picks at compile time, by field type, how a field is read from a content Value, copied to a new
 * instance and shown in a dump. Bind checks the value's kind, asks a Binder for objects and
 * assets, and reports a mismatch by throwing BindError through Binder::Fail. Copy takes a
 * RemapTable so that references into the copied tree lead to the copies. Lists and maps hand their
 * elements to the element type's own traits, so nested types work without further code.
 */
#pragma once
// How each kind of field is bound from content, copied by instantiation and
// shown in dumps.
#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/reflect/Value.h"
#include "platform/scene/EditorMap.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Types.h"

namespace platform {

// Forward declarations are enough for the types below, because work that needs the full GameObject
// or RemapTable goes through the detail functions defined in FieldTraits.cpp.
class GameObject;
struct RemapTable;
struct Sprite;
struct Material;
struct AudioClip;
struct AnimatorController;
struct Template;
struct Font;

enum class AssetKind { Sprite, Material, AudioClip, Controller, Template, Font };
const char* AssetKindName(AssetKind k);

// A content error with the position of the value that caused it.
class BindError : public std::runtime_error {
public:
    // The message itself gets no position added; whoever catches the error reads `pos` for that.
    BindError(SourcePos p, const std::string& msg) : std::runtime_error(msg), pos(std::move(p)) {}
    SourcePos pos;
};

// Resolves what content values name: object paths inside the file being
// built, and assets by name.
class Binder {
public:
    virtual ~Binder() = default;
    // Must return an object or throw: the Ref<C> binding dereferences the result at once. `at` is
    // the value to blame in an error.
    virtual GameObject* ResolveObject(const std::string& path, const Value& at) = 0;
    // The result is cast straight to the asset type that belongs to `kind`, so it must point to
    // exactly that type.
    virtual const void* ResolveAsset(AssetKind kind, const std::string& name, const Value& at) = 0;
    // Checks an event call against the registry and the target's components.
    virtual void CheckCall(const EventCall& call, const Value& at) = 0;
    // Never returns, so the code after a check in Bind can rely on what was checked.
    [[noreturn]] static void Fail(const Value& at, const std::string& msg) { throw BindError(at.pos, msg); }
};

// Asset names for dumps.
const std::string& AssetName(const Sprite* a);
const std::string& AssetName(const Material* a);
const std::string& AssetName(const AudioClip* a);
const std::string& AssetName(const AnimatorController* a);
const std::string& AssetName(const Template* a);
const std::string& AssetName(const Font* a);

// Enumerations bound by name: specialise EnumNames<E>::List().
template <class E>
struct EnumNames;

namespace detail {
// `slot` and `gen` are enough for FromKey to build the new reference without the full GameObject
// type.
uint64_t RemapObjectKey(uint64_t key, const RemapTable& map, bool& found, uint32_t& slot, uint32_t& gen);
uint64_t RemapComponentKey(uint64_t key, const RemapTable& map, bool& found, uint32_t& slot, uint32_t& gen);
std::string ObjectPathForDump(const GameObject* o);
// Returns the first component that is not destroyed and satisfies `match`, or null.
Component* FindComponentOf(GameObject* o, bool (*match)(Component*));
double NumberOf(const Value& v, const char* what);
}  // namespace detail

// Declared but not defined, so a field type with no specialisation stops the build. `Enable` lets
// whole families of types, such as enums, match through enable_if.
template <class T, class Enable = void>
struct FieldTraits;

// For types that hold no reference into the object tree, where plain assignment is enough. Relies
// on the alias T of the enclosing traits.
#define PRED_PLAIN_COPY \
    static void Copy(T& dst, const T& src, const RemapTable&) { dst = src; }

template <>
struct FieldTraits<int> {
    using T = int;
    static const char* Name() { return "integer"; }
    // Accepts 3 and 3.0 but not 3.5. The isfinite test is needed because trunc(infinity) equals
    // infinity and would pass as whole.
    static void Bind(int& f, const Value& v, Binder& b) {
        // Whole numbers outside int are refused, not wrapped (or cast out of range).
        const bool whole =
            v.kind() == Value::Kind::Int ||
            (v.kind() == Value::Kind::Float && std::isfinite(v.AsFloat()) && v.AsFloat() == std::trunc(v.AsFloat()));
        if (!whole) b.Fail(v, std::string("expected an integer, found ") + v.kindName());
        const bool fits = v.kind() == Value::Kind::Int ? v.AsInt() >= INT_MIN && v.AsInt() <= INT_MAX
                                                       : v.AsFloat() >= INT_MIN && v.AsFloat() <= INT_MAX;
        if (!fits) b.Fail(v, "integer out of range (-2147483648 to 2147483647)");
        f = v.kind() == Value::Kind::Int ? static_cast<int>(v.AsInt()) : static_cast<int>(v.AsFloat());
    }
    PRED_PLAIN_COPY
    static Value Dump(const int& f) { return Value::Int(f); }
};

template <>
struct FieldTraits<float> {
    using T = float;
    static const char* Name() { return "number"; }
    static void Bind(float& f, const Value& v, Binder& b) {
        if (!v.IsNumber()) b.Fail(v, std::string("expected a number, found ") + v.kindName());
        f = static_cast<float>(v.AsFloat());
    }
    PRED_PLAIN_COPY
    static Value Dump(const float& f) { return Value::Float(f); }
};

template <>
struct FieldTraits<bool> {
    using T = bool;
    static const char* Name() { return "boolean"; }
    static void Bind(bool& f, const Value& v, Binder& b) {
        if (v.kind() != Value::Kind::Bool) b.Fail(v, std::string("expected true or false, found ") + v.kindName());
        f = v.AsBool();
    }
    PRED_PLAIN_COPY
    static Value Dump(const bool& f) { return Value::Bool(f); }
};

template <>
struct FieldTraits<std::string> {
    using T = std::string;
    static const char* Name() { return "text"; }
    // Null empties the text, and an Int becomes its decimal digits, so 42 binds as "42". Floats
    // and booleans are refused.
    static void Bind(std::string& f, const Value& v, Binder& b) {
        if (v.IsNull()) {
            f.clear();
            return;
        }
        if (v.kind() == Value::Kind::String) {
            f = v.AsString();
        } else if (v.kind() == Value::Kind::Int) {
            f = std::to_string(v.AsInt());
        } else {
            b.Fail(v, std::string("expected a text, found ") + v.kindName());
        }
    }
    PRED_PLAIN_COPY
    static Value Dump(const std::string& f) { return Value::Str(f); }
};

template <>
struct FieldTraits<Vec2> {
    using T = Vec2;
    static const char* Name() { return "pair of numbers"; }
    // The size is tested before the items, so both exist when they are read. Null is refused too,
    // as it is not a list.
    static void Bind(Vec2& f, const Value& v, Binder& b) {
        if (!v.IsList() || v.size() != 2 || !v.items()[0].IsNumber() || !v.items()[1].IsNumber())
            b.Fail(v, "expected a pair of numbers [x, y]");
        f = {static_cast<float>(v.items()[0].AsFloat()), static_cast<float>(v.items()[1].AsFloat())};
    }
    PRED_PLAIN_COPY
    static Value Dump(const Vec2& f) { return Value::List({Value::Float(f.x), Value::Float(f.y)}); }
};

template <>
struct FieldTraits<Vec3> {
    using T = Vec3;
    static const char* Name() { return "three numbers"; }
    // A bad element is reported at its own position, a wrong count at the position of the list.
    static void Bind(Vec3& f, const Value& v, Binder& b) {
        if (!v.IsList() || v.size() != 3) b.Fail(v, "expected three numbers [x, y, z]");
        for (const auto& i : v.items())
            if (!i.IsNumber()) b.Fail(i, "expected a number");
        f = {static_cast<float>(v.items()[0].AsFloat()), static_cast<float>(v.items()[1].AsFloat()),
             static_cast<float>(v.items()[2].AsFloat())};
    }
    PRED_PLAIN_COPY
    static Value Dump(const Vec3& f) { return Value::List({Value::Float(f.x), Value::Float(f.y), Value::Float(f.z)}); }
};

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
bool ParseColor(const Value& v, Color& out);
template <>
struct FieldTraits<Color> {
    using T = Color;
    static const char* Name() { return "colour"; }
    static void Bind(Color& f, const Value& v, Binder& b) {
        if (!ParseColor(v, f)) b.Fail(v, "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
    }
    PRED_PLAIN_COPY
    static Value Dump(const Color& c) {
        return Value::List({Value::Float(c.r), Value::Float(c.g), Value::Float(c.b), Value::Float(c.a)});
    }
};

template <>
struct FieldTraits<ObjectRef> {
    using T = ObjectRef;
    static const char* Name() { return "object reference"; }
    // The vector traits test whether this member exists, not its value. It lets a list of
    // references keep a null item as an empty slot.
    static constexpr bool kEmptySlots = true;
    static void Bind(ObjectRef& f, const Value& v, Binder& b) {
        if (v.IsNull()) {
            // Written out as null (or left empty after its colon): a
            // reference that was deleted by mistake, which the game would
            // only meet as a failing call much later.
            b.Fail(v, "an empty reference; name what it refers to, or leave the field out");
        }
        if (!v.IsString()) b.Fail(v, std::string("expected an object path, found ") + v.kindName());
        f = ObjectRef(b.ResolveObject(v.AsString(), v));
    }
    // A reference to an object in the copied tree is redirected to that object's copy; one that
    // points elsewhere keeps its target. So a copied door that refers to its own handle gets the
    // new handle, but still shares a lamp outside it.
    static void Copy(ObjectRef& dst, const ObjectRef& src, const RemapTable& map) {
        bool found = false;
        uint32_t slot = 0, gen = 0;
        detail::RemapObjectKey(src.key(), map, found, slot, gen);
        dst = found ? ObjectRef::FromKey(slot, gen) : src;
    }
    // A reference whose object is gone dumps as null, like one that was never set.
    static Value Dump(const ObjectRef& f) {
        GameObject* o = f.get();
        return o ? Value::Str(detail::ObjectPathForDump(o)) : Value();
    }
};

// A reference to a component: the content names the object, the field's
// type names the component class.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    using T = Ref<C>;
    static const char* Name() { return "component reference"; }
    static constexpr bool kEmptySlots = true;
    static void Bind(Ref<C>& f, const Value& v, Binder& b) {
        if (v.IsNull()) {
            // Written out as null (or left empty after its colon): a
            // reference that was deleted by mistake, which the game would
            // only meet as a failing call much later.
            b.Fail(v, "an empty reference; name what it refers to, or leave the field out");
        }
        if (!v.IsString()) b.Fail(v, std::string("expected an object path, found ") + v.kindName());
        GameObject* o = b.ResolveObject(v.AsString(), v);
        // dynamic_cast also matches derived classes, so a Ref<Collider> field accepts a
        // BoxCollider. If several components match, the first in the object's list wins.
        Component* c = detail::FindComponentOf(o, [](Component* x) { return dynamic_cast<C*>(x) != nullptr; });
        if (!c)
            b.Fail(v, "object \"" + v.AsString() + "\" has no component " + detail::ShortTypeName(typeid(C).name()));
        f = Ref<C>(static_cast<C*>(c));
    }
    // Same rule as for ObjectRef, but looked up by component key.
    static void Copy(Ref<C>& dst, const Ref<C>& src, const RemapTable& map) {
        bool found = false;
        uint32_t slot = 0, gen = 0;
        detail::RemapComponentKey(src.key(), map, found, slot, gen);
        dst = found ? Ref<C>::FromKey(slot, gen) : src;
    }
    // Shows only the path of the owning object, so two components on one object dump alike.
    static Value Dump(const Ref<C>& f) {
        C* c = f.get();
        return c ? Value::Str(detail::ObjectPathForDump(&c->gameObject())) : Value();
    }
};

// Shared by the asset pointer types; the specialisations below only pair a type with its kind. The
// plain copy leaves all instances pointing at the same asset.
template <class A, AssetKind K>
struct AssetFieldTraits {
    using T = const A*;
    static const char* Name() { return AssetKindName(K); }
    static constexpr bool kEmptySlots = true;
    static void Bind(const A*& f, const Value& v, Binder& b) {
        if (v.IsNull()) {
            // Written out as null (or left empty after its colon): a
            // reference that was deleted by mistake, which the game would
            // only meet as a failing call much later.
            b.Fail(v, "an empty reference; name what it refers to, or leave the field out");
        }
        if (!v.IsString()) b.Fail(v, std::string("expected an asset name, found ") + v.kindName());
        f = static_cast<const A*>(b.ResolveAsset(K, v.AsString(), v));
    }
    PRED_PLAIN_COPY
    static Value Dump(const A* const& f) { return f ? Value::Str(AssetName(f)) : Value(); }
};
template <>
struct FieldTraits<const Sprite*> : AssetFieldTraits<Sprite, AssetKind::Sprite> {};
template <>
struct FieldTraits<const Material*> : AssetFieldTraits<Material, AssetKind::Material> {};
template <>
struct FieldTraits<const AudioClip*> : AssetFieldTraits<AudioClip, AssetKind::AudioClip> {};
template <>
struct FieldTraits<const AnimatorController*> : AssetFieldTraits<AnimatorController, AssetKind::Controller> {};
template <>
struct FieldTraits<const Template*> : AssetFieldTraits<Template, AssetKind::Template> {};
template <>
struct FieldTraits<const Font*> : AssetFieldTraits<Font, AssetKind::Font> {};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    using T = E;
    static const char* Name() { return "name from a fixed list"; }
    // Names must match exactly, including case. A value that is not a text, or not a known name,
    // ends at the bottom, where the message lists the choices, as in "expected one of: a, b".
    static void Bind(E& f, const Value& v, Binder& b) {
        if (v.IsString()) {
            for (const auto& [n, e] : EnumNames<E>::List())
                if (v.AsString() == n) {
                    f = e;
                    return;
                }
        }
        std::string names;
        for (const auto& [n, e] : EnumNames<E>::List()) names += std::string(names.empty() ? "" : ", ") + n;
        b.Fail(v, "expected one of: " + names);
    }
    PRED_PLAIN_COPY
    static Value Dump(const E& f) {
        for (const auto& [n, e] : EnumNames<E>::List())
            if (e == f) return Value::Str(n);
        // A value with no name in the list is shown as its number.
        return Value::Int(static_cast<int64_t>(f));
    }
};

template <class I>
struct FieldTraits<std::vector<I>> {
    using T = std::vector<I>;
    static const char* Name() { return "list"; }
    static void Bind(std::vector<I>& f, const Value& v, Binder& b) {
        if (v.IsNull()) {
            f.clear();
            return;
        }
        if (!v.IsList()) b.Fail(v, std::string("expected a list, found ") + v.kindName());
        // Clearing before the resize makes every element fresh. Without it, a slot skipped below
        // as empty would keep what an earlier binding put there.
        f.clear();
        f.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // An empty slot in a list of references is a slot, not a deleted field.
            if constexpr (requires { FieldTraits<I>::kEmptySlots; })
                if (v.items()[i].IsNull()) continue;
            // Null items of types without kEmptySlots get here too: in a list of texts one becomes
            // an empty text, in a list of integers it is refused.
            FieldTraits<I>::Bind(f[i], v.items()[i], b);
        }
    }
    // Goes element by element so that references inside the list are remapped; assigning the
    // vector would leave them on the source's objects.
    static void Copy(std::vector<I>& dst, const std::vector<I>& src, const RemapTable& map) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<I>::Copy(dst[i], src[i], map);
    }
    static Value Dump(const std::vector<I>& f) {
        Value l = Value::List();
        for (const auto& i : f) l.items().push_back(FieldTraits<I>::Dump(i));
        return l;
    }
};

// Content form: a map {key: value, ...} (keys bound as the key type).
template <class K, class V>
struct FieldTraits<EditorMap<K, V>> {
    using T = EditorMap<K, V>;
    static const char* Name() { return "map"; }
    static void Bind(EditorMap<K, V>& f, const Value& v, Binder& b) {
        if (v.IsNull()) {
            f.entries.clear();
            return;
        }
        if (!v.IsMap()) b.Fail(v, std::string("expected a map, found ") + v.kindName());
        f.entries.clear();
        for (const auto& [k, val] : v.entries()) {
            // Wraps the key in a text Value so that the key type's own Bind can read it. K must
            // therefore bind from text, as enums and references do. The key has no position of its
            // own, so errors about it use that of its value.
            Value kv = Value::Str(k);
            kv.pos = val.pos;
            K key{};
            FieldTraits<K>::Bind(key, kv, b);
            V value{};
            // Unlike in a list, a null reference is refused here, since there is no test for empty
            // slots.
            FieldTraits<V>::Bind(value, val, b);
            f.entries.emplace_back(std::move(key), std::move(value));
        }
    }
    // Both halves go through their traits, as keys can be references too.
    static void Copy(EditorMap<K, V>& dst, const EditorMap<K, V>& src, const RemapTable& map) {
        dst.entries.resize(src.entries.size());
        for (size_t i = 0; i < src.entries.size(); ++i) {
            FieldTraits<K>::Copy(dst.entries[i].first, src.entries[i].first, map);
            FieldTraits<V>::Copy(dst.entries[i].second, src.entries[i].second, map);
        }
    }
    static Value Dump(const EditorMap<K, V>& f) {
        Value m = Value::Map();
        for (const auto& [k, val] : f.entries) {
            Value kd = FieldTraits<K>::Dump(k);
            // A key that does not dump as a text, such as a reference whose object is gone, is
            // shown as its JSON. Appending directly keeps both entries when two keys look the
            // same.
            m.entries().emplace_back(kd.IsString() ? kd.AsString() : kd.ToJson(), FieldTraits<V>::Dump(val));
        }
        return m;
    }
};

// Content form: a list of {target: path, class: Name, op: Operation, arg: value}.
template <>
struct FieldTraits<Event> {
    using T = Event;
    static const char* Name() { return "event"; }
    static void Bind(Event& f, const Value& v, Binder& b);
    // Remaps the target of each call; arguments are copied as they are.
    static void Copy(Event& dst, const Event& src, const RemapTable& map);
    static Value Dump(const Event& f);
};

#undef PRED_PLAIN_COPY

}  // namespace platform
