#pragma once
// The class registry: each component class describes itself once (fields and
// operations by name), next to its declaration. Content binds to fields by
// name, animation events and button bindings call operations by name, and
// instantiation copies every field with reference remapping.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/Value.h"
#include "platform/scene/Component.h"

namespace platform {

enum class ArgKind { None, Int, Float, Bool, String };
const char* ArgKindName(ArgKind k);

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Value&, Binder&)> bind;
    std::function<void(Component& dst, const Component& src, const RemapTable&)> copy;
    std::function<Value(const Component&)> dump;
    // Set for object-reference fields only: the reference itself.
    std::function<ObjectRef&(Component&)> object;
    // Set for lists of object references only.
    std::function<std::vector<ObjectRef>&(Component&)> objectList;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Its text argument is the name of a scene: content that binds it must
    // name one the content has.
    bool namesScene = false;
    std::function<void(Component&, const Value&)> invoke;
};

class ClassInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(const std::string& n) const;
    // The first operation of that name (an overloaded name keeps the form
    // registered first for bindings).
    const OperationInfo* FindOperation(const std::string& n) const;
    // Calls an operation by name; a failing engine call when it is missing or
    // the argument does not fit.
    void Invoke(Component& c, const std::string& op, const Value& arg = Value()) const;
    // The object-reference field `field` of `c`; a failing engine call when
    // the class has no such field or it holds no object reference.
    ObjectRef& ObjectField(Component& c, const std::string& field) const;
    std::vector<ObjectRef>& ObjectListField(Component& c, const std::string& field) const;
};

class Registry {
public:
    static Registry& Instance();
    const ClassInfo* Find(const std::string& name) const;
    const ClassInfo& Get(const std::string& name) const;  // failing engine call when unknown
    ClassInfo& Add(const std::string& name);
    const std::map<std::string, std::unique_ptr<ClassInfo>>& classes() const { return classes_; }
    // A digest of every class, field and operation: a pack baked against
    // other code is refused rather than misread.
    std::string Signature() const;

private:
    std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
};

namespace detail {
template <class T>
struct ArgOf {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct ArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
};
template <class A>
A ConvertArg(const Value& v, const std::string& op);
}  // namespace detail

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class F, class B>
    ClassBuilder& field(const std::string& name, F B::*member) {
        static_assert(std::is_base_of_v<B, T>, "field of another class");
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<F>::Name();
        f.bind = [member](Component& c, const Value& v, Binder& b) {
            FieldTraits<F>::Bind(static_cast<T&>(c).*member, v, b);
        };
        f.copy = [member](Component& dst, const Component& src, const RemapTable& map) {
            FieldTraits<F>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, map);
        };
        f.dump = [member](const Component& c) { return FieldTraits<F>::Dump(static_cast<const T&>(c).*member); };
        if constexpr (std::is_same_v<F, ObjectRef>)
            f.object = [member](Component& c) -> ObjectRef& { return static_cast<T&>(c).*member; };
        if constexpr (std::is_same_v<F, std::vector<ObjectRef>>)
            f.objectList = [member](Component& c) -> std::vector<ObjectRef>& { return static_cast<T&>(c).*member; };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class B>
    ClassBuilder& operation(const std::string& name, R (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>, "operation of another class");
        OperationInfo op;
        op.name = name;
        op.invoke = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
        info_.operations.push_back(std::move(op));
        return *this;
    }
    template <class R, class B, class A>
    ClassBuilder& operation(const std::string& name, R (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T>, "operation of another class");
        using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
        static_assert(detail::ArgOf<Arg>::kind != ArgKind::None, "operation argument must be int, float, bool or text");
        OperationInfo op;
        op.name = name;
        op.arg = detail::ArgOf<Arg>::kind;
        op.invoke = [fn, name](Component& c, const Value& v) {
            (static_cast<T&>(c).*fn)(detail::ConvertArg<Arg>(v, name));
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }
    // Marks an operation declared before as taking a scene name.
    ClassBuilder& namesScene(const std::string& operation) {
        for (OperationInfo& op : info_.operations)
            if (op.name == operation) op.namesScene = true;
        return *this;
    }

    // An operation without argument whose body is given here (operations
    // made from a table rather than one member function each).
    ClassBuilder& operation(const std::string& name, std::function<void(T&)> fn) {
        OperationInfo op;
        op.name = name;
        op.invoke = [fn = std::move(fn)](Component& c, const Value&) { fn(static_cast<T&>(c)); };
        info_.operations.push_back(std::move(op));
        return *this;
    }

private:
    ClassInfo& info_;
};

// Registers T (which must have `static void Describe(ClassBuilder<T>&)` and
// `static const char* ClassName()`).
template <class T>
void RegisterClass() {
    ClassInfo& info = Registry::Instance().Add(T::ClassName());
    info.create = [] { return std::unique_ptr<Component>(new T()); };
    ClassBuilder<T> b(info);
    T::Describe(b);
}

// Declares the class name next to the class.
#define PRED_COMPONENT(Name) \
    static const char* ClassName() { return #Name; }

// Fields and operations registered under their members' own names, each name
// written once:
//   PRED_FIELDS(c, Level_001, buttonA, buttonB);      // c.field("buttonA", &Level_001::buttonA)...
//   PRED_OPERATIONS(c, Level_001_Camera_001, OnButtonAClicked);
#define PRED_FIELDS(builder, Class, ...) builder PRED_FOR_EACH(PRED_FIELD_ONE, Class, __VA_ARGS__)
#define PRED_OPERATIONS(builder, Class, ...) builder PRED_FOR_EACH(PRED_OPERATION_ONE, Class, __VA_ARGS__)
#define PRED_FIELD_ONE(Class, name) .field(#name, &Class::name)
#define PRED_OPERATION_ONE(Class, name) .operation(#name, &Class::name)
// m(Class, x) for each x (up to 256 of them).
#define PRED_FOR_EACH(m, Class, ...) __VA_OPT__(PRED_EXPAND(PRED_FOR_EACH_STEP(m, Class, __VA_ARGS__)))
#define PRED_FOR_EACH_STEP(m, Class, x, ...) \
    m(Class, x) __VA_OPT__(PRED_FOR_EACH_AGAIN PRED_PARENS(m, Class, __VA_ARGS__))
#define PRED_FOR_EACH_AGAIN() PRED_FOR_EACH_STEP
#define PRED_PARENS ()
#define PRED_EXPAND(...) PRED_EXPAND3(PRED_EXPAND3(PRED_EXPAND3(PRED_EXPAND3(__VA_ARGS__))))
#define PRED_EXPAND3(...) PRED_EXPAND2(PRED_EXPAND2(PRED_EXPAND2(PRED_EXPAND2(__VA_ARGS__))))
#define PRED_EXPAND2(...) PRED_EXPAND1(PRED_EXPAND1(PRED_EXPAND1(PRED_EXPAND1(__VA_ARGS__))))
#define PRED_EXPAND1(...) __VA_ARGS__

}  // namespace platform
