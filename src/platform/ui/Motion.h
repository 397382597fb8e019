#pragma once
// Motion that changes only how a canvas object is drawn: a pop-in, a drop
// from above, a shake, a breath, a flight to another spot. Layout, hit tests
// and the object's own transform stay as they are, so a card can be tapped
// while it is still popping in. Motions run on real time, so they play on
// while the game's time stands still (a pause panel pops in at time scale 0).
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Types.h"

namespace platform {

enum class MotionKind { Pop, Drop, Wobble, Shake, Breathe, Fly, Fade };
template <>
struct EnumNames<MotionKind> {
    static const std::vector<std::pair<const char*, MotionKind>>& List() {
        static const std::vector<std::pair<const char*, MotionKind>> l = {
            {"pop", MotionKind::Pop},     {"drop", MotionKind::Drop},       {"wobble", MotionKind::Wobble},
            {"shake", MotionKind::Shake}, {"breathe", MotionKind::Breathe}, {"fly", MotionKind::Fly},
            {"fade", MotionKind::Fade}};
        return l;
    }
};

// How the motion moves its object at one moment: about the centre of the
// object's rectangle, in canvas units.
struct MotionPose {
    Vec2 offset;
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise
    float alpha = 1;
};

class Motion : public Component {
public:
    PRED_COMPONENT(Motion)
    MotionKind kind = MotionKind::Pop;
    float delay = 0;         // seconds before it starts; the object waits unseen (pop, fly) or in place
    float duration = 0.25f;  // seconds of one run (one cycle when looping)
    float amount = 1;        // strength: shake distance, breath or wobble size
    Vec2 from;               // fly: where it starts, relative to its place; drop: how far above
    Vec2 to;                 // fly: where it ends, relative to its place
    bool loop = false;
    bool playOnEnable = true;

    // Starts over from the beginning.
    void Play();
    // Ends at once at its resting pose.
    void Finish();
    bool playing() const { return t_ >= 0; }
    MotionPose Pose() const;

    void OnEnable() override {
        if (playOnEnable) Play();
    }
    bool WantsTick() const override { return true; }
    void Tick(float dt, float unscaledDt) override;

    static void Describe(ClassBuilder<Motion>& c) {
        c.field("kind", &Motion::kind)
            .field("delay", &Motion::delay)
            .field("duration", &Motion::duration)
            .field("amount", &Motion::amount)
            .field("from", &Motion::from)
            .field("to", &Motion::to)
            .field("loop", &Motion::loop)
            .field("playOnEnable", &Motion::playOnEnable)
            .operation("Play", &Motion::Play)
            .operation("Finish", &Motion::Finish);
    }

    // The pose of a kind at `t` seconds after its delay (for tests and the draw).
    static MotionPose PoseAt(MotionKind kind, float t, float duration, float amount, Vec2 from, Vec2 to, bool loop);

private:
    float t_ = -1;  // seconds since Play(), -1 at rest
};

// Shows a whole number counting up to the one its label holds: the label's
// text always holds the true value; only what is drawn counts. A rise waits
// `delay` seconds (coins on their way) and then counts over `duration`; a
// fall, and the very first value, show at once.
class CountUp : public Component {
public:
    PRED_COMPONENT(CountUp)
    float delay = 0.6f;
    float duration = 0.8f;
    // Coins that fly in on a rise, when they are in sight: every Motion
    // below this object plays again.
    ObjectRef burst;

    bool WantsTick() const override { return true; }
    void Tick(float dt, float unscaledDt) override;
    // The number now drawn, and whether it is still on its way.
    long long shownValue() const { return shown_; }
    bool counting() const { return started_ && shown_ != target_; }

    static void Describe(ClassBuilder<CountUp>& c) {
        c.field("delay", &CountUp::delay).field("duration", &CountUp::duration).field("burst", &CountUp::burst);
    }

private:
    bool started_ = false;
    long long from_ = 0, target_ = 0, shown_ = 0;
    float t_ = 0;
};

}  // namespace platform
