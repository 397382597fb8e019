#include "platform/ui/Motion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float EaseOut(float u) { return 1 - (1 - u) * (1 - u) * (1 - u); }
float EaseInOut(float u) { return u < 0.5f ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3.f) / 2; }
// Past the end and back: the little overshoot of an arrival.
float EaseOutBack(float u) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(u - 1, 3.f) + c1 * std::pow(u - 1, 2.f);
}

void PlayAll(GameObject& o) {
    for (Component* c : o.components())
        if (auto* m = dynamic_cast<Motion*>(c)) m->Play();
    for (GameObject* ch : o.children()) PlayAll(*ch);
}

}  // namespace

MotionPose Motion::PoseAt(MotionKind kind, float t, float d, float amount, Vec2 from, Vec2 to, bool loop) {
    MotionPose p;
    if (d <= 0) d = 0.01f;
    if (loop && t > d) t = std::fmod(t, d);
    const float u = Clamp01(t / d);
    switch (kind) {
        case MotionKind::Pop: {
            // 0 -> 1.1 over the first 60 %, settling to 1.
            float s = u < 0.6f ? 1.1f * EaseOut(u / 0.6f) : 1.1f - 0.1f * EaseInOut((u - 0.6f) / 0.4f);
            p.scale = {s, s};
            break;
        }
        case MotionKind::Drop:
        case MotionKind::Wobble: {
            float fall = from.y != 0 ? from.y : 700;
            // The drop takes the first 55 %, then it lands with a squash (drop)
            // or rocks on its pin (wobble).
            float a = Clamp01(u / 0.55f);
            p.offset = {0, fall * (1 - EaseOutBack(a))};
            p.alpha = Clamp01(a * 4);
            if (u > 0.55f) {
                float v = (u - 0.55f) / 0.45f;
                if (kind == MotionKind::Drop) {
                    float squash = 0.08f * amount * std::sin(v * kPi) * (1 - v);
                    p.scale = {1 + squash, 1 - squash};
                } else {
                    // Whole degrees, so the software renderer reuses its turned copies.
                    p.rotation = std::round(7 * amount * std::sin(v * 3 * kPi) * (1 - v));
                }
            }
            break;
        }
        case MotionKind::Shake: p.offset = {22 * amount * std::sin(u * 8 * kPi) * (1 - u), 0}; break;
        case MotionKind::Breathe: {
            float s = 1 + 0.045f * amount * std::sin(u * 2 * kPi);
            p.scale = {s, s};
            break;
        }
        case MotionKind::Fly: {
            float e = EaseInOut(u);
            Vec2 path = from + (to - from) * e;
            // A little arc up on the way, and smaller as it lands.
            path.y += 120 * amount * std::sin(u * kPi);
            p.offset = path;
            float s = 1 - 0.35f * e;
            p.scale = {s, s};
            p.alpha = u >= 1 ? 0 : 1;
            break;
        }
        case MotionKind::Fade: p.alpha = EaseOut(u); break;
    }
    return p;
}

void Motion::Play() { t_ = 0; }

void Motion::Finish() { t_ = -1; }

void Motion::Tick(float, float unscaledDt) {
    if (t_ < 0) return;
    t_ += unscaledDt;
    if (!loop && t_ >= delay + duration) t_ = -1;
}

MotionPose Motion::Pose() const {
    if (t_ < 0) {
        MotionPose rest;
        if (kind == MotionKind::Fly) rest.alpha = 0;  // a flight ends where it lands, gone
        return rest;
    }
    if (t_ < delay) {
        // Waiting for its turn: what arrives is not there yet.
        MotionPose wait = PoseAt(kind, 0, duration, amount, from, to, loop);
        if (kind == MotionKind::Fly) wait.alpha = 0;
        if (kind == MotionKind::Shake || kind == MotionKind::Breathe) wait = MotionPose{};
        return wait;
    }
    return PoseAt(kind, t_ - delay, duration, amount, from, to, loop);
}

void CountUp::Tick(float, float unscaledDt) {
    Text* label = gameObject().GetComponent<Text>();
    if (!label) return;
    const std::string& s = label->text;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || !end || *end != '\0') {
        label->shown.clear();  // not a number: draw it as it is
        started_ = false;
        return;
    }
    if (!started_ || v < shown_) {
        started_ = true;
        from_ = target_ = shown_ = v;
        label->shown.clear();
        return;
    }
    if (v != target_) {
        // A new rise: count from what is on screen now.
        from_ = shown_;
        target_ = v;
        t_ = 0;
        if (burst && burst->activeInHierarchy()) PlayAll(*burst);
    }
    if (shown_ != target_) {
        t_ += unscaledDt;
        float u = Clamp01((t_ - delay) / std::max(duration, 0.01f));
        shown_ = from_ + static_cast<long long>(std::llround(static_cast<double>(target_ - from_) * EaseOut(u)));
        if (u >= 1) shown_ = target_;
    }
    if (shown_ == target_)
        label->shown.clear();
    else
        label->shown = std::to_string(shown_);
}

}  // namespace platform
