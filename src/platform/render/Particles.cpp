/*
 * Simulates a particle emitter and gives the drawing code each particle's present alpha and size.
 * Play checks the settings, empties the pool, reseeds the generator and fires the first burst;
 * each Tick then moves and retires the living particles before it emits new ones. All randomness
 * comes from the emitter's own seeded generator, so the order of draws is part of the effect.
 * EmitterFrame places an emitter both in the world and on a canvas.
 */
#include "platform/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// splitmix64 to spread the seed, then xorshift64*: tiny state, good enough
// spread for sprites, and bit-identical on every platform.
void ParticleRandom::Seed(uint32_t seed) {
    uint64_t z = static_cast<uint64_t>(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // An xorshift state of zero would stay zero for good, so it is replaced by a nonzero constant.
    state_ = z ? z : 0x2545F4914F6CDD1Dull;
}

uint32_t ParticleRandom::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays below
// 1.
float ParticleRandom::Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

// Takes one draw even when both ends are equal, so narrowing a range does not shift the later
// draws. A range of [2, 6] with a draw of 0.25 gives 3.
float ParticleRandom::Range(Vec2 r) { return r.x + (r.y - r.x) * Unit(); }

// Repairs bad settings in place and reports each one, to the log when no callback is given. It
// runs once per component, so values changed afterwards are not checked again.
void ParticleSystem::CheckSettings(const std::function<void(const std::string&)>& report) {
    if (checked_) return;
    checked_ = true;
    auto fail = [&](const std::string& what) { report ? report(what) : Log::Error(what); };
    const std::string where = "ParticleSystem on " + gameObject().Path() + ": ";
    // The order matters: non-finite values go first because they cannot be compared usefully, and
    // the swap comes before the clamp. [3, -1] becomes [-1, 3] and then [0, 3].
    auto range = [&](Vec2& r, const char* name, bool nonNegative) {
        if (!std::isfinite(r.x) || !std::isfinite(r.y)) {
            fail(where + name + " is not a pair of finite numbers; using [0, 0]");
            r = {0, 0};
        }
        if (r.x > r.y) {
            fail(where + name + " [" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                 "] has its minimum above its maximum; swapping them");
            std::swap(r.x, r.y);
        }
        if (nonNegative && r.x < 0) {
            fail(where + name + " must not be negative; clamping to 0");
            r.x = std::max(r.x, 0.f);
            r.y = std::max(r.y, 0.f);
        }
    };
    range(lifetime, "lifetime", true);
    range(speed, "speed", false);
    range(angle, "angle", false);
    range(startSize, "startSize", true);
    range(endSize, "endSize", true);
    range(startRotation, "startRotation", false);
    range(spin, "spin", false);
    // Written as a negation so that NaN is caught too; the rate test below does the same.
    if (!(duration > 0)) {
        fail(where + "duration must be above 0 seconds; using 1");
        duration = 1;
    }
    if (burst < 0 || !(rate >= 0)) {
        fail(where + "burst and rate must not be negative; using 0");
        burst = std::max(burst, 0);
        if (!(rate >= 0)) rate = 0;
    }
    if (maxParticles <= 0) {
        fail(where + "maxParticles must be above 0; using 400");
        maxParticles = 400;
    }
    if (materials.empty()) Log::Warning(where + "no materials: nothing will show");
}

void ParticleSystem::Awake() { CheckSettings(); }

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Clear();
    emitting_ = false;
}

// Restarting from the same seed replays the same effect. The settings are checked first because
// Emit relies on them.
void ParticleSystem::Play() {
    CheckSettings();
    particles_.clear();
    random_.Seed(static_cast<uint32_t>(seed));
    cycleTime_ = 0;
    pending_ = 0;
    emitting_ = true;
    Emit(burst);
}

// Living particles stay and play out their lives in Tick; Clear removes them at once.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    // New particles take just the room left and never push out old ones: with a maximum of 400 and
    // 390 alive, a request for 20 gives 10.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    Affine frame;
    if (worldSpace) frame = EmitterFrame(gameObject());
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Every draw below happens in a fixed order, so one seed is one effect.
        Vec2 at{(random_.Unit() - 0.5f) * area.x, (random_.Unit() - 0.5f) * area.y};
        float dir = random_.Range(angle) * kPi / 180.f;
        float v = random_.Range(speed);
        // The direction is not turned by the emitter's frame, so in world space the angle refers
        // to the world's axes.
        p.vel = {std::cos(dir) * v, std::sin(dir) * v};
        p.life = random_.Range(lifetime);
        p.size0 = random_.Range(startSize);
        p.size1 = random_.Range(endSize);
        p.rotation = random_.Range(startRotation);
        p.spin = random_.Range(spin);
        p.material = materials.empty() ? 0 : static_cast<int>(random_.Next() % materials.size());
        p.pos = worldSpace ? frame.Apply(at) : at;
        particles_.push_back(p);
    }
}

void ParticleSystem::Tick(float dt, float) {
    if (dt <= 0) return;
    // Clamped at 0 so that a long step stops a particle instead of reversing it: drag 2 gives 0.8
    // for a step of 0.1 and 0 for a step of 0.6.
    const float keep = drag > 0 ? std::max(0.f, 1.f - drag * dt) : 1.f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel = (p.vel + gravity * dt) * keep;
        p.pos = p.pos + p.vel * dt;
        p.rotation += p.spin * dt;
    }
    // The dead go before anything is emitted, which frees their room in the pool. Survivors keep
    // their order, and so their painting order.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
        particles_.end());
    if (!emitting_) return;
    // A huge frame (a fast-forwarded clock) would mean unbounded cycles, or
    // steps too small to change `left` in float: a whole number of cycles
    // beyond the pool's worth is skipped, and every pass must make progress.
    float left = dt;
    // fmod keeps the position within the cycle. Were the limit 4, the duration 2 and left 101, the
    // result would be 1 + 2 * 3 = 7 seconds.
    if (loop && duration > 0 && left > duration * kMaxCyclesPerTick) {
        left = std::fmod(left, duration) + duration * (kMaxCyclesPerTick - 1);
    }
    for (int pass = 0; emitting_ && left > 0 && pass <= kMaxCyclesPerTick; ++pass) {
        // A step ends at the cycle's end at the latest, so the next burst falls on the boundary.
        float step = std::min(left, duration - cycleTime_);
        const float before = left;
        // Fractions of a particle carry over between ticks: a rate of 10 with steps of 0.016 adds
        // 0.16 each time and releases one on the seventh.
        pending_ += rate * step;
        // Compared before the cast, since converting a float too large for int is undefined. A
        // backlog of a full pool or more is dropped.
        int n = pending_ < static_cast<float>(maxParticles) ? static_cast<int>(pending_) : maxParticles;
        pending_ = pending_ < static_cast<float>(maxParticles) ? pending_ - static_cast<float>(n) : 0.f;
        Emit(n);
        cycleTime_ += step;
        left -= step;
        if (cycleTime_ >= duration) {
            if (loop) {
                cycleTime_ = 0;
                Emit(burst);
            } else {
                emitting_ = false;
            }
        } else if (!(left < before)) {
            break;
        }
    }
}

float ParticleSystem::AlphaOf(const Particle& p) const {
    float t = std::clamp(p.LifeFraction(), 0.f, 1.f);
    // The second test also keeps the division below from dividing by zero. With fadeFrom 0.5, a
    // fade from 1 to 0 stands at 0.5 when three quarters of the life are over.
    if (t <= fadeFrom || fadeFrom >= 1) return startAlpha;
    float f = (t - fadeFrom) / (1 - fadeFrom);
    return startAlpha + (endAlpha - startAlpha) * f;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.LifeFraction(), 0.f, 1.f);
    return p.size0 + (p.size1 - p.size0) * t;
}

Affine EmitterFrame(const GameObject& o) {
    if (!CanvasOf(o)) return WorldAffine(o);
    UIBox box = LayoutOf(o);
    Vec2 pivot{box.layout.x + box.layout.w * o.rect.pivot.x, box.layout.y + box.layout.h * o.rect.pivot.y};
    Affine at;
    at.tx = pivot.x;
    at.ty = pivot.y;
    return box.map * at;
}

}  // namespace platform
