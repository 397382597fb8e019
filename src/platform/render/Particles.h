#pragma once
// Short sprite effects (hearts, smoke puffs, sparkles, confetti, drops): a
// burst and/or a stream of sprites with a lifetime, drifting under gravity,
// growing or shrinking, fading and spinning. The simulation runs in Tick, on
// game time, from a seeded generator, so the headless driver and the window
// see the very same particles; the front end only draws them.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformMath.h"
#include "platform/scene/Types.h"

namespace platform {

struct Material;

struct Particle {
    Vec2 pos;            // emitter space, or draw space for worldSpace systems
    Vec2 vel;            // units per second
    float age = 0;       // seconds
    float life = 1;      // seconds
    float size0 = 1;     // multiples of the sprite's own size, at birth
    float size1 = 1;     // ... and at death
    float rotation = 0;  // degrees, counter-clockwise
    float spin = 0;      // degrees per second
    int material = 0;    // index into the system's materials

    float LifeFraction() const { return life > 0 ? age / life : 1; }
};

// Small, fast and the same everywhere (std:: distributions are not).
class ParticleRandom {
public:
    explicit ParticleRandom(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t Next();
    float Unit();              // [0, 1)
    float Range(Vec2 minMax);  // [min, max)

private:
    uint64_t state_ = 0;
};

class ParticleSystem : public Component {
public:
    PRED_COMPONENT(ParticleSystem)
    std::vector<const Material*> materials;  // one picked at random per particle
    Color color;                             // tints every particle
    int order = 0;                           // sorted with the sprite renderers

    float duration = 1;  // seconds of emission per cycle
    bool loop = false;   // start a new cycle (and burst) after each duration
    bool playOnEnable = true;
    int burst = 0;   // particles at the start of each cycle
    float rate = 0;  // particles per second during the cycle
    int maxParticles = 400;

    Vec2 lifetime{1, 1};   // [min, max] seconds
    Vec2 speed{100, 200};  // [min, max] units per second
    Vec2 angle{0, 360};    // [min, max] direction, degrees CCW from +x
    Vec2 area{0, 0};       // particles are born inside this box around the origin
    Vec2 gravity{0, 0};    // units per second squared
    float drag = 0;        // share of the velocity lost per second (confetti flutter)
    Vec2 startSize{1, 1};  // [min, max], multiples of the sprite's size
    Vec2 endSize{1, 1};    // [min, max]
    float startAlpha = 1;
    float endAlpha = 0;
    float fadeFrom = 0;        // life fraction at which fading towards endAlpha begins
    Vec2 startRotation{0, 0};  // [min, max] degrees
    Vec2 spin{0, 0};           // [min, max] degrees per second
    int seed = 1;
    // Particles stay where they were born when the emitter moves, instead of
    // travelling with it.
    bool worldSpace = false;

    // Restarts the effect from its first cycle with a freshly seeded generator.
    void Play();
    // No new particles; the live ones play out.
    void Stop();
    void Clear();
    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still on screen.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Alpha and size of a particle at its current age.
    float AlphaOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsTick() const override { return true; }
    void Tick(float dt, float unscaledDt) override;

    static void Describe(ClassBuilder<ParticleSystem>& c) {
        c.field("materials", &ParticleSystem::materials)
            .field("color", &ParticleSystem::color)
            .field("order", &ParticleSystem::order)
            .field("duration", &ParticleSystem::duration)
            .field("loop", &ParticleSystem::loop)
            .field("playOnEnable", &ParticleSystem::playOnEnable)
            .field("burst", &ParticleSystem::burst)
            .field("rate", &ParticleSystem::rate)
            .field("maxParticles", &ParticleSystem::maxParticles)
            .field("lifetime", &ParticleSystem::lifetime)
            .field("speed", &ParticleSystem::speed)
            .field("angle", &ParticleSystem::angle)
            .field("area", &ParticleSystem::area)
            .field("gravity", &ParticleSystem::gravity)
            .field("drag", &ParticleSystem::drag)
            .field("startSize", &ParticleSystem::startSize)
            .field("endSize", &ParticleSystem::endSize)
            .field("startAlpha", &ParticleSystem::startAlpha)
            .field("endAlpha", &ParticleSystem::endAlpha)
            .field("fadeFrom", &ParticleSystem::fadeFrom)
            .field("startRotation", &ParticleSystem::startRotation)
            .field("spin", &ParticleSystem::spin)
            .field("seed", &ParticleSystem::seed)
            .field("worldSpace", &ParticleSystem::worldSpace)
            .operation("Play", &ParticleSystem::Play)
            .operation("Stop", &ParticleSystem::Stop)
            .operation("Clear", &ParticleSystem::Clear);
    }

    // Settings that cannot work are reported (to the log, or to `report`)
    // and replaced by ones that can; once per component.
    void CheckSettings(const std::function<void(const std::string&)>& report = nullptr);

private:
    void Emit(int count);

    std::vector<Particle> particles_;
    ParticleRandom random_;
    float cycleTime_ = 0;
    static constexpr int kMaxCyclesPerTick = 64;
    float pending_ = 0;  // fractional particles owed by the rate
    bool emitting_ = false;
    bool checked_ = false;
};

// Where a particle system's (or sprite renderer's) own space lands: world
// space for world objects, canvas units for objects under a canvas (at the
// pivot of their layout rectangle).
Affine EmitterFrame(const GameObject& o);

}  // namespace platform
