/*
 * Turns content values into clips and controllers, then plays them on a component that each tick
 * advances time, fires events, poses objects and tries transitions. Reading comes first and checks
 * names, types and time order, so playback can use plain indexes and pointers in place of names. A
 * controller's parameter order fixes the slots of the animator's value and trigger arrays, and a
 * clip's track order fixes the slots of the bound objects. Entering a state rebuilds those
 * bindings, poses at time 0 and fires the events at time 0. Events can destroy the animator or
 * switch its state, so the playback loops recheck both after firing.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

// Maps progress through a segment to a blend factor. Input is clamped to 0..1, but the result is
// not: the two Back curves leave that range on purpose of their formula, so callers must accept
// values below 0 or above 1.
float ApplyEase(Ease e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (e) {
        case Ease::Linear: return t;
        // Stays at 0 until t reaches 1 exactly, so a segment holds its first key's value all the
        // way and then jumps.
        case Ease::Step: return t < 1 ? 0.f : 1.f;
        case Ease::In: return t * t * t;
        case Ease::Out: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOut:
            // Two cubic halves that meet at 0.5: t = 0.25 gives 4 * 0.015625 = 0.0625, and t =
            // 0.75 gives u = 0.5 and 1 - 0.125 / 2 = 0.9375.
            if (t < 0.5f) return 4 * t * t * t;
            {
                float u = -2 * t + 2;
                return 1 - u * u * u / 2;
            }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            // Here c3 - c1 = 1 makes the curve start at exactly 0. It passes 1 on the way: t = 0.5
            // gives u = -0.5 and about 1 - 0.338 + 0.425 = 1.088.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            // Dips below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088, while t = 1
            // gives c3 - c1 = 1.
            return c3 * t * t * t - c1 * t * t;
        }
        case Ease::OutBounce: {
            const float n1 = 7.5625f, d1 = 2.75f;
            // Four parabolas that touch 1 where they join. At t = 1 / 2.75 the first gives 7.5625
            // / 7.5625 = 1, and the second starts from 0.25 + 0.75 = 1. Each later piece shifts t
            // to its own low point and adds that point's height, so the shifts, offsets and limits
            // must change together.
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

// Needs keys sorted by time. Before the first key and after the last one the end values hold; a
// track with no keys gives 0. With linear keys (1, 0) and (3, 10), t = 2 gives u = 0.5 and the
// value 5.
float AnimTrack::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().t) return keys.front().v;
    if (t >= keys.back().t) return keys.back().v;
    // Finds the first key later than t. The two early returns ensure that this is neither the
    // first key nor the end, so both *it and it - 1 are valid. Among inner keys that share a time,
    // the last one becomes a.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const AnimKey& k) { return x < k.t; });
    const AnimKey& b = *it;
    const AnimKey& a = *(it - 1);
    float span = b.t - a.t;
    float u = span > 0 ? (t - a.t) / span : 1.f;
    // The ease belongs to the earlier key, so the last key's ease has no effect.
    return a.v + (b.v - a.v) * ApplyEase(a.ease, u);
}

// Linear search that returns -1 for an unknown name. The index also addresses values_ and
// triggers_ in the Animator, so the order of params must not change once an animator has set
// itself up.
int AnimatorController::ParamIndex(const std::string& n) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return static_cast<int>(i);
    return -1;
}
int AnimatorController::StateIndex(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// ---- reading content --------------------------------------------------------------
namespace {

const std::pair<const char*, TrackProp> kProps[] = {{"pos.x", TrackProp::PosX},     {"pos.y", TrackProp::PosY},
                                                    {"rot", TrackProp::Rot},        {"scale", TrackProp::Scale},
                                                    {"scale.x", TrackProp::ScaleX}, {"scale.y", TrackProp::ScaleY},
                                                    {"alpha", TrackProp::Alpha},    {"active", TrackProp::Active},
                                                    {"rect.x", TrackProp::RectX},   {"rect.y", TrackProp::RectY}};

// Matches are case-sensitive. On failure e keeps its value, and the caller turns the false result
// into a content error.
bool ParseEase(const std::string& s, Ease& e) {
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear}, {"step", Ease::Step},       {"in", Ease::In},         {"out", Ease::Out},
        {"inout", Ease::InOut},   {"outback", Ease::OutBack}, {"inback", Ease::InBack}, {"bounce", Ease::OutBounce}};
    for (const auto& [n, v] : names)
        if (s == n) {
            e = v;
            return true;
        }
    return false;
}

float Num(const Value& v, const char* what) {
    if (!v.IsNumber()) Binder::Fail(v, std::string(what) + " must be a number");
    return static_cast<float>(v.AsFloat());
}

// Rejects unknown keys so that a misspelled optional key, such as "lop" for "loop", is reported
// instead of silently leaving the default in place.
void OnlyKeys(const Value& m, std::initializer_list<const char*> allowed, const char* where) {
    for (const auto& [k, v] : m.entries()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || k == a;
        if (!ok) {
            std::string list;
            for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
            Binder::Fail(v, "unknown key \"" + k + "\" in " + where + " (expected " + list + ")");
        }
    }
}

}  // namespace

// The fixed names are tried first. Anything else counts as a field only if it has a dot and starts
// with an upper-case letter, so "pos.z" is Unknown while "Light.size" is Field. Whether the class
// and field exist is checked by ClipFromValue, not here.
TrackProp ResolveTrackProp(const std::string& prop) {
    for (const auto& [name, kind] : kProps)
        if (prop == name) return kind;
    if (prop.find('.') != std::string::npos && std::isupper(static_cast<unsigned char>(prop[0])))
        return TrackProp::Field;
    return TrackProp::Unknown;
}

void AnimTrack::Resolve() {
    kind = ResolveTrackProp(prop);
    if (kind != TrackProp::Field) return;
    // Splits at the first dot: "Light.size" gives "Light" and "size". The dot is there, because
    // ResolveTrackProp returns Field only for a name that has one.
    const auto dot = prop.find('.');
    fieldClass = prop.substr(0, dot);
    fieldName = prop.substr(dot + 1);
}

// Binder::Fail does not return, so the code after each check relies on the value having the
// checked shape. Length is read before tracks and events because their times are checked against
// it.
AnimationClip ClipFromValue(const std::string& name, const Value& v) {
    if (!v.IsMap()) Binder::Fail(v, "clip \"" + name + "\" must be a map");
    OnlyKeys(v, {"length", "loop", "tracks", "events"}, "a clip");
    AnimationClip c;
    c.name = name;
    const Value* len = v.Find("length");
    if (!len) Binder::Fail(v, "clip \"" + name + "\" needs a length");
    c.length = Num(*len, "length");
    // Written as a negated comparison so that NaN fails too. Playback divides by the length and
    // subtracts it once per loop, so it must be above 0.
    if (!(c.length > 0)) Binder::Fail(*len, "length must be above 0");
    if (const Value* loop = v.Find("loop")) {
        if (loop->kind() != Value::Kind::Bool) Binder::Fail(*loop, "loop must be true or false");
        c.loop = loop->AsBool();
    }
    if (const Value* tracks = v.Find("tracks")) {
        if (!tracks->IsList()) Binder::Fail(*tracks, "tracks must be a list");
        for (const Value& tv : tracks->items()) {
            if (!tv.IsMap()) Binder::Fail(tv, "a track must be a map {path, prop, keys}");
            OnlyKeys(tv, {"path", "prop", "keys"}, "a track");
            AnimTrack t;
            t.pos = tv.pos;
            if (const Value* p = tv.Find("path")) {
                if (!p->IsString()) Binder::Fail(*p, "path must be a text");
                t.path = p->AsString();
            }
            const Value* prop = tv.Find("prop");
            if (!prop || !prop->IsString()) Binder::Fail(tv, "a track needs prop (pos.x, pos.y, rot, scale, ...)");
            t.prop = prop->AsString();
            // Must run before the keys are read: the kind decides the default ease below.
            t.Resolve();
            if (t.kind == TrackProp::Unknown)
                Binder::Fail(*prop, "unknown property \"" + t.prop +
                                        "\" (expected pos.x, pos.y, rot, scale, scale.x, scale.y, alpha, active, "
                                        "rect.x, rect.y or Class.field)");
            if (t.kind == TrackProp::Field) {
                // Class.field: a number field of a registered class.
                const ClassInfo* cls = Registry::Instance().Find(t.fieldClass);
                if (!cls) Binder::Fail(*prop, "unknown component class \"" + t.fieldClass + "\" in " + t.prop);
                const FieldInfo* f = cls->FindField(t.fieldName);
                // Playback writes floats into the field, so only number and integer fields can be
                // driven.
                if (!f || (f->typeName != "number" && f->typeName != "integer"))
                    Binder::Fail(*prop, cls->name + " has no number field \"" + t.fieldName + "\"");
            }
            const Value* keys = tv.Find("keys");
            if (!keys || !keys->IsList() || keys->size() == 0)
                Binder::Fail(tv, "a track needs a list of keys [t, v, ease]");
            float last = -1;
            for (const Value& kv : keys->items()) {
                if (!kv.IsList() || kv.size() < 2 || kv.size() > 3)
                    Binder::Fail(kv, "a key is [time, value] or [time, value, ease]");
                AnimKey k;
                k.t = Num(kv.items()[0], "key time");
                // Lets active tracks be written with true and false, stored as 1 and 0. Other
                // tracks accept them as well.
                k.v = kv.items()[1].kind() == Value::Kind::Bool ? (kv.items()[1].AsBool() ? 1.f : 0.f)
                                                                : Num(kv.items()[1], "key value");
                // Without this an active track would blend with the default InOut ease and flip
                // partway between two keys instead of at the second one. An ease given in the key
                // still overrides it.
                if (t.kind == TrackProp::Active) k.ease = Ease::Step;
                if (kv.size() == 3) {
                    if (!kv.items()[2].IsString() || !ParseEase(kv.items()[2].AsString(), k.ease))
                        Binder::Fail(kv.items()[2],
                                     "ease must be one of linear, step, in, out, inout, outback, inback, bounce");
                }
                // AnimTrack::Evaluate uses a binary search, so order matters. Equal times pass,
                // which allows a jump: [1, 0] followed by [1, 5] goes straight to 5 just after
                // time 1.
                if (k.t < last) Binder::Fail(kv, "keys must be in time order");
                // The small margin absorbs float rounding: with a length of 1, a key at 1.00005
                // passes and one at 1.001 fails.
                if (k.t > c.length + 1e-4f) Binder::Fail(kv, "key time lies after the clip's end");
                last = k.t;
                t.keys.push_back(k);
            }
            c.tracks.push_back(std::move(t));
        }
    }
    if (const Value* events = v.Find("events")) {
        if (!events->IsList()) Binder::Fail(*events, "events must be a list");
        for (const Value& ev : events->items()) {
            if (!ev.IsMap()) Binder::Fail(ev, "an event must be a map {t, fn, arg}");
            OnlyKeys(ev, {"t", "fn", "arg"}, "an event");
            AnimEvent e;
            e.pos = ev.pos;
            const Value* t = ev.Find("t");
            const Value* fn = ev.Find("fn");
            if (!t) Binder::Fail(ev, "an event needs its time t");
            if (!fn || !fn->IsString()) Binder::Fail(ev, "an event needs fn, the operation it calls");
            e.t = Num(*t, "event time");
            if (e.t < 0 || e.t > c.length + 1e-4f) Binder::Fail(*t, "event time lies outside the clip");
            e.function = fn->AsString();
            if (const Value* a = ev.Find("arg")) e.arg = *a;
            c.events.push_back(std::move(e));
        }
        // Events may be authored in any order. The stable sort keeps the authored order for events
        // that share a time, and FireEvents calls them in list order.
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.t < b.t; });
    }
    return c;
}

// Parameters and states are read before the default and the transitions, which are stored as
// indexes into them. States keep the pointers that clipLookup returns, so the clips must outlive
// the controller and stay at the same address.
AnimatorController ControllerFromValue(const std::string& name, const Value& v,
                                       const std::function<const AnimationClip*(const std::string&)>& clipLookup) {
    if (!v.IsMap()) Binder::Fail(v, "controller \"" + name + "\" must be a map");
    OnlyKeys(v, {"params", "states", "default", "transitions"}, "a controller");
    AnimatorController c;
    c.name = name;
    if (const Value* params = v.Find("params")) {
        if (!params->IsMap()) Binder::Fail(*params, "params must be a map {name: int|float|bool|trigger}");
        for (const auto& [pn, pv] : params->entries()) {
            AnimParam p;
            p.name = pn;
            std::string type;
            if (pv.IsString()) {
                type = pv.AsString();
            } else if (pv.IsMap() && pv.Find("type") && pv.Find("type")->IsString()) {
                type = pv.Find("type")->AsString();
                // A default is possible only in the map form and must be a number. Triggers do not
                // use it: the animator starts them unset.
                if (const Value* d = pv.Find("default")) p.defaultValue = Num(*d, "default");
            } else {
                Binder::Fail(pv, "a parameter is int, float, bool or trigger");
            }
            if (type == "int")
                p.type = ParamType::Int;
            else if (type == "float")
                p.type = ParamType::Float;
            else if (type == "bool")
                p.type = ParamType::Bool;
            else if (type == "trigger")
                p.type = ParamType::Trigger;
            else
                Binder::Fail(pv, "a parameter is int, float, bool or trigger, not \"" + type + "\"");
            c.params.push_back(p);
        }
    }
    const Value* states = v.Find("states");
    if (!states || !states->IsMap() || states->size() == 0)
        Binder::Fail(v, "controller \"" + name + "\" needs states {name: clip}");
    for (const auto& [sn, sv] : states->entries()) {
        AnimState s;
        s.name = sn;
        // Stays null for a state with an empty value or a map without clip. Such a state is legal:
        // it poses nothing and fires no events, but transitions can still lead through it.
        const Value* clipName = nullptr;
        if (sv.IsString()) {
            clipName = &sv;
        } else if (sv.IsMap()) {
            OnlyKeys(sv, {"clip", "speed"}, "a state");
            clipName = sv.Find("clip");
            if (const Value* sp = sv.Find("speed")) s.speed = Num(*sp, "speed");
        } else if (!sv.IsNull()) {
            Binder::Fail(sv, "a state is a clip name or {clip, speed}");
        }
        if (clipName) {
            if (!clipName->IsString()) Binder::Fail(*clipName, "clip must be a clip name");
            s.clip = clipLookup(clipName->AsString());
            if (!s.clip) Binder::Fail(*clipName, "unknown clip \"" + clipName->AsString() + "\"");
        }
        c.states.push_back(s);
    }
    // Without this key the index stays 0, the first state in the map's entry order.
    if (const Value* d = v.Find("default")) {
        if (!d->IsString() || c.StateIndex(d->AsString()) < 0) Binder::Fail(*d, "default must name one of the states");
        c.defaultState = c.StateIndex(d->AsString());
    }
    if (const Value* ts = v.Find("transitions")) {
        if (!ts->IsList()) Binder::Fail(*ts, "transitions must be a list");
        for (const Value& tv : ts->items()) {
            if (!tv.IsMap()) Binder::Fail(tv, "a transition is {from, to, when, exit}");
            OnlyKeys(tv, {"from", "to", "when", "exit"}, "a transition");
            AnimTransition t;
            const Value* from = tv.Find("from");
            const Value* to = tv.Find("to");
            if (!from || !from->IsString()) Binder::Fail(tv, "a transition needs from (a state or \"any\")");
            if (!to || !to->IsString()) Binder::Fail(tv, "a transition needs to (a state)");
            // The word "any" is tested before the state lookup, so a state with that name cannot
            // be used as a source.
            if (from->AsString() == "any") {
                t.from = -1;
            } else {
                t.from = c.StateIndex(from->AsString());
                if (t.from < 0) Binder::Fail(*from, "unknown state \"" + from->AsString() + "\"");
            }
            t.to = c.StateIndex(to->AsString());
            if (t.to < 0) Binder::Fail(*to, "unknown state \"" + to->AsString() + "\"");
            if (const Value* when = tv.Find("when")) {
                if (!when->IsList()) Binder::Fail(*when, "when must be a list of conditions");
                for (const Value& cv : when->items()) {
                    AnimCondition cond;
                    // A condition takes one of two forms. A lone name tests a trigger or bool,
                    // with "!" in front to negate a bool; a list of three compares a number, as in
                    // [speed, >, 0.5]. Bools may also be compared as 0 or 1, triggers may not.
                    if (cv.IsString()) {
                        std::string pn = cv.AsString();
                        bool neg = !pn.empty() && pn[0] == '!';
                        if (neg) pn = pn.substr(1);
                        cond.param = c.ParamIndex(pn);
                        if (cond.param < 0) Binder::Fail(cv, "unknown parameter \"" + pn + "\"");
                        ParamType pt = c.params[cond.param].type;
                        if (pt != ParamType::Trigger && pt != ParamType::Bool)
                            Binder::Fail(cv, "\"" + pn + "\" is a number: compare it, e.g. [" + pn + ", ==, 1]");
                        if (neg && pt == ParamType::Trigger) Binder::Fail(cv, "a trigger cannot be negated");
                        cond.op = neg ? CondOp::IfNot : CondOp::If;
                    } else if (cv.IsList() && cv.size() == 3 && cv.items()[0].IsString() && cv.items()[1].IsString()) {
                        cond.param = c.ParamIndex(cv.items()[0].AsString());
                        if (cond.param < 0)
                            Binder::Fail(cv.items()[0], "unknown parameter \"" + cv.items()[0].AsString() + "\"");
                        const std::string& op = cv.items()[1].AsString();
                        if (op == "==")
                            cond.op = CondOp::Equals;
                        else if (op == "!=")
                            cond.op = CondOp::NotEqual;
                        else if (op == ">")
                            cond.op = CondOp::Greater;
                        else if (op == "<")
                            cond.op = CondOp::Less;
                        else
                            Binder::Fail(cv.items()[1], "comparison must be ==, !=, > or <");
                        cond.value = Num(cv.items()[2], "compared value");
                        if (c.params[cond.param].type == ParamType::Trigger)
                            Binder::Fail(cv, "a trigger is not compared: name it alone");
                    } else {
                        Binder::Fail(cv, "a condition is a trigger name or [param, op, value]");
                    }
                    t.conditions.push_back(cond);
                }
            }
            if (const Value* exit = tv.Find("exit")) {
                t.hasExitTime = true;
                t.exitTime = Num(*exit, "exit");
            }
            // Gives every transition something to wait for. With neither conditions nor an exit
            // time it would otherwise be taken on the first check after its state is entered.
            if (t.conditions.empty() && !t.hasExitTime) {
                t.hasExitTime = true;  // a bare transition waits for the end of its clip
                t.exitTime = 1;
            }
            // Runs after the fallback above, which adds an exit time but no condition, so a bare
            // transition from any state still fails here, as does one with only an exit time.
            if (t.from == -1 && t.conditions.empty()) Binder::Fail(tv, "a transition from any state needs a condition");
            c.transitions.push_back(std::move(t));
        }
    }
    return c;
}

// ---- the Animator ------------------------------------------------------------------

void Animator::Awake() { EnsureInit(); }

// The first enable does nothing because no disable came before it. After a real disable, state_ =
// -1 makes the next Tick enter the default state again, which also fires its events at time 0.
void Animator::OnEnable() {
    if (!wasDisabled_ || keepStateOnDisable) return;
    wasDisabled_ = false;
    init_ = false;
    state_ = -1;
    stateTime_ = 0;
    bound_.clear();
    EnsureInit();
}

// Sizes both arrays to the controller's parameters, one slot each. While no controller is set
// init_ stays false, so one assigned later is picked up on the next call. Callable from anywhere,
// since repeated calls do nothing.
void Animator::EnsureInit() {
    if (init_ || !controller) return;
    init_ = true;
    values_.clear();
    triggers_.assign(controller->params.size(), false);
    for (const auto& p : controller->params) values_.push_back(p.defaultValue);
}

// Turns a name into a slot, or logs a warning and returns -1, which setters ignore and getters
// answer with 0 or false. The const_cast lets a getter run before Awake and still see the default
// values.
int Animator::Param(const std::string& name, ParamType expected) const {
    const_cast<Animator*>(this)->EnsureInit();
    if (!controller) {
        Log::Warning("Animator on " + gameObject().Path() + " has no controller (parameter " + name + ")");
        return -1;
    }
    int i = controller->ParamIndex(name);
    if (i < 0) {
        Log::Warning("Parameter '" + name + "' does not exist in " + controller->name);
        return -1;
    }
    const ParamType t = controller->params[i].type;
    // Int, float and bool share the float array and can stand in for each other; only triggers are
    // kept apart. SetFloat with 2.5 on an int parameter stores 2.5, and GetInteger then returns 2.
    bool fits = t == expected || (expected != ParamType::Trigger && t != ParamType::Trigger);
    if (!fits) {
        Log::Warning("Parameter '" + name + "' of " + controller->name + " is of another type");
        return -1;
    }
    return i;
}

void Animator::SetInteger(const std::string& name, int value) {
    int i = Param(name, ParamType::Int);
    // Stored as a float, so integers beyond 16777216 in size can lose their last digits: 16777217
    // reads back as 16777216.
    if (i >= 0) values_[i] = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    int i = Param(name, ParamType::Int);
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    int i = Param(name, ParamType::Float);
    if (i >= 0) values_[i] = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, ParamType::Float);
    return i >= 0 ? values_[i] : 0.f;
}
void Animator::SetBool(const std::string& name, bool value) {
    int i = Param(name, ParamType::Bool);
    if (i >= 0) values_[i] = value ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, ParamType::Bool);
    return i >= 0 && values_[i] != 0;
}
// The trigger stays set across ticks until a transition that tests it is taken, ResetTrigger is
// called or the animator starts over.
void Animator::SetTrigger(const std::string& name) {
    int i = Param(name, ParamType::Trigger);
    if (i >= 0) triggers_[i] = true;
}
void Animator::ResetTrigger(const std::string& name) {
    int i = Param(name, ParamType::Trigger);
    if (i >= 0) triggers_[i] = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    int i = Param(name, ParamType::Trigger);
    return i >= 0 && triggers_[i];
}

std::string Animator::CurrentStateName() const {
    if (!controller || state_ < 0) return "";
    return controller->states[state_].name;
}

// An unknown state throws here, unlike an unknown parameter, which only logs. Enter poses at time
// 0 and fires the events there; the second ApplyPose moves the pose to the requested time. Events
// between 0 and that time are not fired.
void Animator::Play(const std::string& stateName, float time) {
    EnsureInit();
    if (!controller) return;
    int s = controller->StateIndex(stateName);
    if (s < 0) throw EngineError("animator has no state " + stateName);
    Enter(s);
    stateTime_ = time;
    ApplyPose();
}

// All conditions must hold, and an empty list holds, which is how a transition with only an exit
// time passes. It reads triggers without clearing them, so a failed check uses nothing up.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (const auto& c : t.conditions) {
        const float v = values_[c.param];
        switch (c.op) {
            case CondOp::If:
                if (controller->params[c.param].type == ParamType::Trigger ? !triggers_[c.param] : v == 0) return false;
                break;
            case CondOp::IfNot:
                if (v != 0) return false;
                break;
            case CondOp::Equals:
                if (v != c.value) return false;
                break;
            case CondOp::NotEqual:
                if (v == c.value) return false;
                break;
            case CondOp::Greater:
                if (!(v > c.value)) return false;
                break;
            case CondOp::Less:
                if (!(v < c.value)) return false;
                break;
        }
    }
    return true;
}

// Takes at most one transition per call. Within each pass the authored order decides which wins.
// With a length of 2, one finished loop and 0.5 seconds of the next, normalized is (2 + 0.5) / 2 =
// 1.25. A state without a clip counts as 1, so an exit time up to 1 passes at once.
bool Animator::CheckTransitions() {
    const AnimState& cur = controller->states[state_];
    const float len = cur.clip ? cur.clip->length : 0.f;
    // Loops completed count: a looping state reaches an exit time of 1 at the
    // end of its first loop (its clip time alone starts over at 0 each loop).
    const float normalized = len > 0 ? (static_cast<float>(loops_) * len + stateTime_) / len : 1.f;
    // Transitions from any state are looked at first, then the current state's.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimTransition& t : controller->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != state_) continue;
            // Otherwise a bool condition that stays true would restart the state on every tick.
            if (t.from == -1 && t.to == state_) continue;
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Clears only the triggers of the transition being taken, and does so before Enter, so
            // a trigger set by an event at the new state's start is kept.
            for (const auto& c : t.conditions)
                if (controller->params[c.param].type == ParamType::Trigger) triggers_[c.param] = false;
            Enter(t.to);
            return true;
        }
    }
    return false;
}

// Resets the clock and loop count, then finds each track's object once, so paths are not searched
// on every tick. Objects added or renamed later are not picked up until the next entry. bound_
// must keep one slot per track, even for a path that finds nothing.
void Animator::Enter(int s) {
    state_ = s;
    stateTime_ = 0;
    loops_ = 0;
    bound_.clear();
    const AnimationClip* clip = controller->states[s].clip;
    if (clip) {
        for (const AnimTrack& t : clip->tracks) bound_.emplace_back(gameObject().FindPath(t.path));
    }
    // Posing comes first so that event handlers see the objects in the new state's opening pose.
    ApplyPose();
    FireEvents(0, 0, true);
}

void Animator::FireEvents(float from, float to, bool inclusiveFrom) {
    const AnimationClip* clip = controller->states[state_].clip;
    if (!clip) return;
    const int state = state_;
    for (const AnimEvent& e : clip->events) {
        bool hit = inclusiveFrom ? (e.t >= from && e.t <= to) : (e.t > from && e.t <= to);
        if (!hit) continue;
        CallEvent(e);
        if (IsDestroyed() || state_ != state) return;  // the event moved us on
    }
}

void Animator::CallEvent(const AnimEvent& e) {
    World& w = gameObject().world();
    bool any = false;
    // Works on a copy of the list, because an operation may add or remove components. The Ref is
    // checked again right before the call for the same reason. Every component whose class has the
    // operation is called, not just the first.
    std::vector<Component*> comps = gameObject().components();
    for (Component* c : comps) {
        if (c->IsDestroyed()) continue;
        const OperationInfo* op = c->classInfo().FindOperation(e.function);
        if (!op) continue;
        any = true;
        Ref<Component> rc(c);
        w.Guard([&] { return "animation event " + e.function + " on " + gameObject().Path(); },
                [&] {
                    if (Component* live = rc.get()) op->invoke(*live, e.arg);
                });
    }
    if (!any) Log::Error("animation event " + e.function + " on " + gameObject().Path() + " has no receiver");
}

void Animator::ApplyPose() {
    const AnimationClip* clip = controller->states[state_].clip;
    if (!clip) return;
    for (size_t i = 0; i < clip->tracks.size() && i < bound_.size(); ++i) {
        GameObject* o = bound_[i].get();
        // An empty slot is a path that found nothing or an object that is gone; its track is
        // skipped and the others still apply.
        if (!o) continue;
        const AnimTrack& t = clip->tracks[i];
        const float v = t.Evaluate(stateTime_);
        switch (t.kind) {
            case TrackProp::PosX: o->transform.position.x = v; break;
            case TrackProp::PosY: o->transform.position.y = v; break;
            case TrackProp::Rot: o->transform.rotation = v; break;
            case TrackProp::Scale: o->transform.scale = {v, v}; break;
            case TrackProp::ScaleX: o->transform.scale.x = v; break;
            case TrackProp::ScaleY: o->transform.scale.y = v; break;
            case TrackProp::Alpha: o->alpha = v; break;
            case TrackProp::RectX: o->rect.anchoredPosition.x = v; break;
            case TrackProp::RectY: o->rect.anchoredPosition.y = v; break;
            case TrackProp::Active: {
                bool on = v >= 0.5f;
                // Calls SetActive only on a real change, so a held value does not repeat it on
                // every tick.
                if (o->activeSelf() != on) o->SetActive(on);
                break;
            }
            case TrackProp::Field: {
                // A number field of a component on the target.
                Component* c = o->GetComponentByClass(t.fieldClass);
                if (!c) break;
                if (const FieldInfo* f = c->classInfo().FindField(t.fieldName)) {
                    // The field's bind function requires a Binder. Number fields need neither
                    // objects nor assets, so both lookups simply fail.
                    struct NoBinder : Binder {
                        GameObject* ResolveObject(const std::string&, const Value& at) override {
                            Fail(at, "no objects here");
                        }
                        const void* ResolveAsset(AssetKind, const std::string&, const Value& at) override {
                            Fail(at, "no assets here");
                        }
                        void CheckCall(const EventCall&, const Value&) override {}
                    } nb;
                    // A BindError ends only this track's write; the remaining tracks are still
                    // applied.
                    try {
                        f->bind(*c, Value::Float(v), nb);
                    } catch (const BindError&) {}
                }
                break;
            }
            case TrackProp::Unresolved:
            case TrackProp::Unknown: break;
        }
    }
}

// Uses only the scaled time. The first tick enters the default state and then also advances by dt.
// Later steps run in a fixed order: move the clock, fire the events passed, pose, then test
// transitions against the new time.
void Animator::Tick(float dt, float) {
    EnsureInit();
    if (!controller || controller->states.empty()) return;
    if (state_ < 0) {
        Enter(controller->defaultState);
        if (IsDestroyed()) return;
    }
    const AnimState& st = controller->states[state_];
    const AnimationClip* clip = st.clip;
    const float adv = dt * speed * st.speed;
    // With no forward movement, as at speed 0, nothing is fired or posed, yet transitions are
    // still checked below.
    if (clip && adv > 0) {
        const int state = state_;
        float prev = stateTime_;
        float end = prev + adv;
        if (clip->loop) {
            // Handles a step that crosses the clip's end, even several times. With length 1, prev
            // 0.8 and adv 0.5, end is 1.3: events in (0.8, 1] fire, end becomes 0.3, the events at
            // 0 fire, and those in (0, 0.3] follow after the loop. The guard bounds the work of
            // one tick.
            for (int guard = 0; end > clip->length && guard < 1000; ++guard) {
                FireEvents(prev, clip->length, false);
                if (IsDestroyed() || state_ != state) return;
                end -= clip->length;
                prev = 0;
                stateTime_ = 0;
                ++loops_;
                FireEvents(0, 0, true);
                if (IsDestroyed() || state_ != state) return;
            }
            // Set before the events fire, so handlers read the new time and a state change made by
            // one of them keeps its own reset clock.
            stateTime_ = end;
            FireEvents(prev, end, false);
        } else {
            // A clip that does not loop stops at its length and holds its last pose. Further ticks
            // give an empty range, so its final events do not repeat, while an exit time of 1 is
            // now reached.
            end = std::min(end, clip->length);
            stateTime_ = end;
            FireEvents(prev, end, false);
        }
        // If an event switched the state, Enter has already posed the new one, and its transitions
        // wait for the next tick.
        if (IsDestroyed() || state_ != state) return;
        ApplyPose();
    } else if (!clip) {
        stateTime_ += adv;
    }
    CheckTransitions();
}

}  // namespace platform
