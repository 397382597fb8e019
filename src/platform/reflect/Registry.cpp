/*
 * Looks up component classes by name, runs their operations and turns content values into the C++
 * argument types those operations take. Registry owns one ClassInfo per class name, and the
 * lookups here hand out pointers and references into it. A call by name goes from Invoke to the
 * stored function, which for member functions with a parameter passes the Value through ConvertArg
 * first. Unknown names and arguments that do not fit end in an EngineError.
 */
#include "platform/reflect/Registry.h"

#include <climits>
#include <cstdio>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

// Signature hashes these texts too, so rewording one changes the digest of each class whose
// operations use that kind.
const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an integer";
        case ArgKind::Float: return "a number";
        case ArgKind::Bool: return "a boolean";
        case ArgKind::String: return "a text";
    }
    return "?";
}

// The result points into the fields vector, so registering another field on this class can
// invalidate it.
const FieldInfo* ClassInfo::FindField(const std::string& n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::FindOperation(const std::string& n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

// The stored function casts `c` to the registered class without a check, so `c` must really be an
// instance of that class.
void ClassInfo::Invoke(Component& c, const std::string& op, const Value& arg) const {
    const OperationInfo* info = FindOperation(op);
    if (!info) throw EngineError(name + " has no operation " + op);
    info->invoke(c, arg);
}

ObjectRef& ClassInfo::ObjectField(Component& c, const std::string& field) const {
    const FieldInfo* info = FindField(field);
    // `object` is filled only for fields of type ObjectRef, so an empty function here means the
    // field exists but has another type.
    if (!info || !info->object) throw EngineError(name + " has no object field " + field);
    return info->object(c);
}

std::vector<ObjectRef>& ClassInfo::ObjectListField(Component& c, const std::string& field) const {
    const FieldInfo* info = FindField(field);
    if (!info || !info->objectList) throw EngineError(name + " has no object list field " + field);
    return info->objectList(c);
}

Registry& Registry::Instance() {
    // Built on the first call, so registration that runs during static initialization finds a
    // ready registry.
    static Registry r;
    return r;
}

const ClassInfo* Registry::Find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

const ClassInfo& Registry::Get(const std::string& name) const {
    const ClassInfo* c = Find(name);
    if (!c) throw EngineError("unknown component class " + name);
    return *c;
}

ClassInfo& Registry::Add(const std::string& name) {
    auto& slot = classes_[name];
    // The previous ClassInfo is destroyed here, so pointers to it from Find or Get dangle. Those
    // to other classes stay valid, as each has its own allocation.
    slot = std::make_unique<ClassInfo>();  // registering twice replaces (tests re-register freely)
    slot->name = name;
    return *slot;
}

std::string Registry::Signature() const {
    // FNV-1a over a canonical listing.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::string& s) {
        for (unsigned char ch : s) {
            h ^= ch;
            h *= 1099511628211ull;
        }
        // Closes each text, so that "ab" followed by "c" hashes differently from "a" followed by
        // "bc".
        h ^= 0xff;
        h *= 1099511628211ull;
    };
    // The map iterates in name order, so the order in which classes register does not matter. The
    // order of fields and operations inside a class does.
    for (const auto& [n, c] : classes_) {
        mix(n);
        for (const auto& f : c->fields) {
            mix(f.name);
            mix(f.typeName);
        }
        for (const auto& o : c->operations) {
            mix(o.name);
            mix(ArgKindName(o.arg));
        }
    }
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

namespace detail {

template <>
int ConvertArg<int>(const Value& v, const std::string& op) {
    // Out of range is refused, not wrapped (or cast out of range).
    if (v.kind() == Value::Kind::Int && v.AsInt() >= INT_MIN && v.AsInt() <= INT_MAX)
        return static_cast<int>(v.AsInt());
    // The bounds are open and one wider than int because the cast drops the fraction: 2147483647.5
    // still fits and gives 2147483647. NaN fails both comparisons.
    if (v.kind() == Value::Kind::Float && v.AsFloat() > INT_MIN - 1.0 && v.AsFloat() < INT_MAX + 1.0)
        return static_cast<int>(v.AsFloat());
    if (v.kind() == Value::Kind::String) {
        try {
            size_t used = 0;
            int i = std::stoi(v.AsString(), &used);
            // The whole text must be used: "12abc" stops after 2 of 5 characters and is refused,
            // as is "3.5", although the float 3.5 is cut to 3.
            if (used == v.AsString().size()) return i;
        } catch (const std::exception&) {}
    }
    throw EngineError(op + " needs an integer argument");
}
template <>
float ConvertArg<float>(const Value& v, const std::string& op) {
    if (v.IsNumber()) return static_cast<float>(v.AsFloat());
    if (v.kind() == Value::Kind::String) {
        try {
            size_t used = 0;
            float f = std::stof(v.AsString(), &used);
            if (used == v.AsString().size()) return f;
        } catch (const std::exception&) {}
    }
    throw EngineError(op + " needs a number argument");
}
template <>
bool ConvertArg<bool>(const Value& v, const std::string& op) {
    if (v.kind() == Value::Kind::Bool) return v.AsBool();
    // Only these exact spellings pass; "True" and the number 1 are refused.
    if (v.kind() == Value::Kind::String && (v.AsString() == "true" || v.AsString() == "false"))
        return v.AsString() == "true";
    throw EngineError(op + " needs true or false");
}
template <>
std::string ConvertArg<std::string>(const Value& v, const std::string& op) {
    if (v.kind() == Value::Kind::String) return v.AsString();
    if (v.kind() == Value::Kind::Int) return std::to_string(v.AsInt());
    // A null value, which is also Invoke's default argument, becomes an empty text.
    if (v.IsNull()) return std::string();
    throw EngineError(op + " needs a text argument");
}

}  // namespace detail
}  // namespace platform
