#pragma once
// Animation: clips (keyframed tracks of objects at paths relative to the
// animator's object, and events naming operations), controllers (parameters,
// states, transitions) and the Animator component that plays them.
#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/Registry.h"
#include "platform/reflect/Value.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

enum class Ease { Linear, Step, In, Out, InOut, OutBack, InBack, OutBounce };
float ApplyEase(Ease e, float t);

struct AnimKey {
    float t = 0;
    float v = 0;
    Ease ease = Ease::InOut;  // shape of the segment from this key to the next
};

// What a track drives, worked out from its property name once, when the
// clip loads, so playing a clip never compares names.
enum class TrackProp {
    Unresolved,
    PosX,
    PosY,
    Rot,
    Scale,
    ScaleX,
    ScaleY,
    Alpha,
    Active,
    RectX,
    RectY,
    Field,
    Unknown
};

// The property a name stands for: Field for "Class.field", Unknown for a name
// that is neither.
TrackProp ResolveTrackProp(const std::string& prop);

struct AnimTrack {
    std::string path;  // relative to the animator's object; "" = itself, ".." = its parent
    std::string prop;  // pos.x pos.y rot scale scale.x scale.y alpha active rect.x rect.y, or Class.field
    TrackProp kind = TrackProp::Unresolved;  // set from prop by Resolve, when the clip loads
    std::string fieldClass, fieldName;       // a Field track's two halves
    // Sets kind (and the field's halves) from prop; a track built in code calls it itself.
    void Resolve();
    std::vector<AnimKey> keys;
    SourcePos pos;  // where the track was authored (the bake's messages)
    float Evaluate(float t) const;
};

struct AnimEvent {
    float t = 0;
    std::string function;
    Value arg;
    SourcePos pos;  // where the event was authored (the bake's messages)
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time
};

enum class ParamType { Int, Float, Bool, Trigger };
enum class CondOp { Equals, NotEqual, Greater, Less, If, IfNot };

struct AnimParam {
    std::string name;
    ParamType type = ParamType::Int;
    float defaultValue = 0;
};

struct AnimCondition {
    int param = 0;
    CondOp op = CondOp::If;
    float value = 0;
};

struct AnimTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
};

struct AnimState {
    std::string name;
    const AnimationClip* clip = nullptr;
    float speed = 1;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParam> params;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;
    int ParamIndex(const std::string& n) const;
    int StateIndex(const std::string& n) const;
};

// Reading clips and controllers from content values. Errors are BindErrors
// with the position of the offending value. `clipLookup` finds clips by name.
AnimationClip ClipFromValue(const std::string& name, const Value& v);
AnimatorController ControllerFromValue(const std::string& name, const Value& v,
                                       const std::function<const AnimationClip*(const std::string&)>& clipLookup);

class Animator : public Component {
public:
    PRED_COMPONENT(Animator)
    const AnimatorController* controller = nullptr;
    float speed = 1;

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Current state's name ("" before the first frame) and time in seconds.
    std::string CurrentStateName() const;
    float StateTime() const { return stateTime_; }
    // Sets the pose and state directly (tests, tools).
    void Play(const std::string& stateName, float time = 0);

    bool WantsTick() const override { return true; }
    void Tick(float dt, float unscaledDt) override;
    void Awake() override;
    // Like the usual engine: an animator that was hidden starts over from its
    // default state, parameters reset, when shown again (keepStateOnDisable
    // keeps where it was instead).
    void OnDisable() override { wasDisabled_ = true; }
    void OnEnable() override;
    bool keepStateOnDisable = false;

    static void Describe(ClassBuilder<Animator>& c) {
        c.field("controller", &Animator::controller)
            .field("speed", &Animator::speed)
            .field("keepStateOnDisable", &Animator::keepStateOnDisable);
    }

private:
    int Param(const std::string& name, ParamType expected) const;
    void Enter(int state);
    void FireEvents(float from, float to, bool inclusiveFrom);
    void CallEvent(const AnimEvent& e);
    void ApplyPose();
    bool CheckTransitions();
    bool ConditionsHold(const AnimTransition& t) const;
    void EnsureInit();

    std::vector<float> values_;
    std::vector<bool> triggers_;
    int state_ = -1;
    float stateTime_ = 0;
    int loops_ = 0;  // loops of the current state's clip completed
    bool init_ = false;
    bool wasDisabled_ = false;
    std::vector<ObjectRef> bound_;  // one per track of the current clip
};

}  // namespace platform
