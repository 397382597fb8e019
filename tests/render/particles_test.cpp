// Particle systems: one seed is one effect (so the driver and the window see
// the same confetti), showing the object again starts the effect over, and
// bursts, streams, lifetimes, gravity and fading behave as authored.
#include <cmath>

#include "platform/render/Particles.h"
#include "render_test_util.h"

namespace render_test {
namespace {

// The tests count time in these steps: 30 of them are half a second, 60 a whole one.
constexpr float kStep = 1.f / 60;

// Holds a world that is current before each test and three blank materials for the systems to pick
// from. The log is cleared in SetUp because one test searches it for errors raised by its own
// system.
class Particles : public testing::Test {
protected:
    void SetUp() override {
        RegisterOnce();
        world.MakeCurrent();
        Log::ClearHistory();
    }
    // Configured while hidden, so showing it runs the creation callbacks with
    // the fields in place, as content does.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setup, Vec2 at = {0, 0},
                         GameObject* parent = nullptr) {
        // The counter gives every object its own name, Fx1, Fx2 and so on, so a path found in the
        // log points to one system.
        GameObject* o = world.CreateObject("Fx" + std::to_string(++made), parent);
        o->transform.position = at;
        o->SetActive(false);
        auto& p = o->AddComponent<ParticleSystem>();
        p.materials = {&a, &b, &c};
        setup(p);
        // Activation starts the effect, so the burst is already there when Make returns and tests
        // can count it before any step.
        o->SetActive(true);
        return p;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kStep);
    }
    // Nearly every setting is a real range, so the seed influences many values of each particle.
    // The shortest lifetime, 0.8 s, is 48 steps, so no particle dies within the 20 or 30 steps the
    // tests compare.
    static void Confetti(ParticleSystem& p) {
        p.burst = 40;
        p.rate = 30;
        p.duration = 1;
        p.lifetime = {0.8f, 1.6f};
        p.speed = {200, 900};
        p.angle = {30, 150};
        p.area = {300, 20};
        p.gravity = {0, -1200};
        p.drag = 0.5f;
        p.spin = {-400, 400};
        p.startSize = {0.5f, 1.5f};
        p.seed = 42;
    }

    World world;
    Material a, b, c;
    int made = 0;
};

// Positions, sizes, turns and material picks of every live particle.
std::vector<float> Snapshot(const ParticleSystem& p) {
    // Eight floats per particle, in the order the system stores them. Comparing two snapshots is
    // therefore exact and also sensitive to the order of particles.
    std::vector<float> out;
    for (const Particle& q : p.particles()) {
        out.insert(out.end(), {q.pos.x, q.pos.y, q.vel.x, q.vel.y, q.life, q.size0, q.rotation, float(q.material)});
    }
    return out;
}

TEST_F(Particles, TheSameSeedGivesTheSameParticlesInAnotherWorld) {
    ParticleSystem& one = Make(Confetti);
    Step(30);
    std::vector<float> first = Snapshot(one);
    // Two empty snapshots would compare equal, so the effect must have produced something first.
    ASSERT_GT(first.size(), 0u);

    // The second system has another world and another object name, so equal snapshots show that
    // the effect depends on neither.
    World other;
    other.MakeCurrent();
    GameObject* o = other.CreateObject("Again");
    o->SetActive(false);
    auto& two = o->AddComponent<ParticleSystem>();
    two.materials = {&a, &b, &c};
    Confetti(two);
    o->SetActive(true);
    for (int i = 0; i < 30; ++i) other.Step(kStep);
    EXPECT_EQ(Snapshot(two), first);

    two.seed = 43;
    // Play starts the effect over with the new seed, so both snapshots are taken 30 steps into an
    // effect and differ by seed alone.
    two.Play();
    for (int i = 0; i < 30; ++i) other.Step(kStep);
    EXPECT_NE(Snapshot(two), first) << "another seed, another effect";
    // The fixture's world becomes current again before the local one is destroyed at the end of
    // the test.
    world.MakeCurrent();
}

TEST_F(Particles, ShowingTheObjectAgainRestartsTheEffect) {
    ParticleSystem& p = Make(Confetti);
    Step(20);
    std::vector<float> firstShowing = Snapshot(p);
    GameObject& o = p.gameObject();
    o.SetActive(false);
    EXPECT_TRUE(p.particles().empty()) << "a hidden effect leaves nothing behind";
    // These steps pass while the object is hidden. If they advanced the effect's clock or its
    // random sequence, the second showing would not match the first.
    Step(50);
    o.SetActive(true);
    // Exactly the 40 of the burst: the stream of 30 per second adds nothing until time moves on.
    EXPECT_EQ(p.particles().size(), 40u) << "the burst comes at once on showing";
    Step(20);
    EXPECT_EQ(Snapshot(p), firstShowing);
}

TEST_F(Particles, HidingAParentClearsTheEffectAndShowingItStartsOver) {
    GameObject* parent = world.CreateObject("Parent");
    ParticleSystem& p = Make(Confetti, {0, 0}, parent);
    Step(20);
    std::vector<float> firstShowing = Snapshot(p);
    // Only the parent is switched off; the system's own object is not touched. The effect has to
    // react to whether it is shown in the hierarchy.
    parent->SetActive(false);
    EXPECT_TRUE(p.particles().empty());
    Step(5);
    parent->SetActive(true);
    Step(20);
    EXPECT_EQ(Snapshot(p), firstShowing);
}

TEST_F(Particles, ABurstLivesItsLifetimeAndThenTheSystemIsDone) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.burst = 25;
        s.duration = 0.2f;
        s.lifetime = {0.5f, 0.5f};
    });
    EXPECT_EQ(p.particles().size(), 25u);
    // 24 steps lie past the 0.2 s duration but short of the 0.5 s lifetime, so emission has ended
    // while the whole burst still lives.
    Step(24);  // 0.4 s
    EXPECT_EQ(p.particles().size(), 25u);
    EXPECT_FALSE(p.IsEmitting()) << "a one-shot stops emitting after its duration";
    // 36 steps in total, well clear of the 30th, where rounding could decide whether a particle is
    // still alive.
    Step(12);  // 0.6 s
    EXPECT_TRUE(p.particles().empty());
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(Particles, AStreamEmitsItsRateOverTheDurationAndLoopsWithABurstPerCycle) {
    ParticleSystem& stream = Make([](ParticleSystem& s) {
        s.rate = 30;
        s.duration = 1;
        s.lifetime = {5, 5};
    });
    Step(60);
    // 30 per second for 1 s gives 30, with one either way for rounding. The 5 s lifetime outlasts
    // the test, so the live count equals the number born.
    EXPECT_NEAR(static_cast<int>(stream.particles().size()), 30, 1);
    Step(60);
    EXPECT_NEAR(static_cast<int>(stream.particles().size()), 30, 1) << "no more after the duration";

    ParticleSystem& looping = Make([](ParticleSystem& s) {
        s.burst = 10;
        s.duration = 0.5f;
        s.loop = true;
        s.lifetime = {5, 5};
    });
    // Bursts fall at 0, 0.5 and 1.0 s, giving 3 x 10. The 61st step avoids depending on rounding
    // at exactly 1.0 s.
    Step(61);  // just past two cycles: the first burst and two more
    EXPECT_EQ(looping.particles().size(), 30u);
    EXPECT_TRUE(looping.IsEmitting());
    looping.Stop();
    // Without the stop, the bursts at 1.5 and 2.0 s would have raised the count to 50.
    Step(60);
    EXPECT_EQ(looping.particles().size(), 30u) << "stopped: no new cycles, the live ones play out";
}

TEST_F(Particles, AHugeFrameEndsWithinTheCapAndTheEffectGoesOn) {
    // On a fast clock (level 4 at time scale 1e10) one frame once looped
    // forever: `left -= step` stopped changing in float.
    ParticleSystem& looping = Make([](ParticleSystem& s) {
        s.burst = 5;
        s.rate = 1e6f;
        s.duration = 0.25f;
        s.loop = true;
        s.lifetime = {1e12f, 1e12f};
        s.maxParticles = 200;
    });
    // Near 1e10 neighbouring floats are 1024 apart, so taking away a 0.25 s cycle changes nothing.
    // 3.0e38 is close to the largest float, and the two smaller steps check that the system still
    // works afterwards.
    for (float dt : {1e10f, 3.0e38f, 1e7f, 0.016f}) {
        // Tick is called directly so that the step reaches the system exactly as given, without
        // passing through the world's clock.
        looping.Tick(dt, dt);
        EXPECT_LE(looping.particles().size(), 200u) << dt;
        EXPECT_TRUE(looping.IsEmitting()) << dt;
    }
    ParticleSystem& once = Make([](ParticleSystem& s) {
        s.rate = 10;
        s.duration = 2;
        s.lifetime = {1e12f, 1e12f};
    });
    once.Tick(1e10f, 1e10f);
    EXPECT_FALSE(once.IsEmitting()) << "a single cycle ends in the huge frame";
    // 10 per second over 2 s is 20, however long the frame. The particles live for 1e12 s, so none
    // has expired after 1e10.
    EXPECT_EQ(once.particles().size(), 20u);
}

TEST_F(Particles, MaxParticlesCapsTheCrowd) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.burst = 500;
        s.maxParticles = 64;
        s.lifetime = {2, 2};
    });
    EXPECT_EQ(p.particles().size(), 64u);
}

TEST_F(Particles, GravityBendsTheFlightAndTheEffectFollowsGameTime) {
    // Equal ends on the ranges take chance out of the flight. An angle of 90 is straight up, so x
    // must stay at 0.
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.burst = 1;
        s.speed = {300, 300};
        s.angle = {90, 90};
        s.gravity = {0, -600};
        s.lifetime = {10, 10};
    });
    Step(30);  // 0.5 s: y = 300 t - 300 t^2 = 75 (less a step's worth of integration error)
    ASSERT_EQ(p.particles().size(), 1u);
    EXPECT_NEAR(p.particles()[0].pos.y, 75, 4);
    EXPECT_NEAR(p.particles()[0].pos.x, 0, 1e-3);

    // A copy, because the particle itself would change if the effect moved.
    Vec2 held = p.particles()[0].pos;
    world.SetPaused(true);  // the app in the background
    Step(30);
    EXPECT_EQ(p.particles()[0].pos, held);
    // The pause is lifted before the time scale is set to 0, so each is shown to hold the effect
    // by itself.
    world.SetPaused(false);
    world.SetTimeScale(0);
    Step(30);
    EXPECT_EQ(p.particles()[0].pos, held) << "time scale 0 holds the effect too";
}

TEST_F(Particles, WorldSpaceParticlesStayWhereTheyWereBorn) {
    // With no speed the particle stays at its birth position, which can be read without stepping.
    auto burst = [](ParticleSystem& s) {
        s.burst = 1;
        s.speed = {0, 0};
        s.lifetime = {10, 10};
    };
    ParticleSystem& local = Make(burst, {100, 50});
    ParticleSystem& placed = Make(
        [&](ParticleSystem& s) {
            burst(s);
            s.worldSpace = true;
        },
        {100, 50});
    EXPECT_EQ(placed.particles()[0].pos, Vec2(100, 50)) << "born at the emitter, in world units";
    EXPECT_EQ(local.particles()[0].pos, Vec2(0, 0)) << "born at the emitter, in its own space";
}

TEST_F(Particles, AlphaHoldsUntilTheFadeStartsAndSizeGoesFromStartToEnd) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.burst = 1;
        s.lifetime = {1, 1};
        s.startAlpha = 1;
        s.endAlpha = 0;
        s.fadeFrom = 0.5f;
        s.startSize = {2, 2};
        s.endSize = {0, 0};
    });
    // A quarter of the life is before the fade at 0.5, so alpha is still 1, while size has gone
    // from 2 to 2 x 0.75 = 1.5.
    Step(15);
    const Particle& q = p.particles()[0];
    EXPECT_NEAR(p.AlphaOf(q), 1, 1e-4);
    EXPECT_NEAR(p.SizeOf(q), 1.5f, 0.01f);
    // At 0.75 of the life the fade, which runs from 0.5 to 1, is half done: alpha 0.5. Size is 2 x
    // 0.25 = 0.5.
    Step(30);
    EXPECT_NEAR(p.AlphaOf(p.particles()[0]), 0.5f, 0.01f);
    EXPECT_NEAR(p.SizeOf(p.particles()[0]), 0.5f, 0.01f);
}

TEST_F(Particles, SettingsThatCannotWorkAreReportedWithTheObjectAndField) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.lifetime = {2, 1};
        s.duration = 0;
        s.burst = 3;
    });
    bool lifetime = false, duration = false;
    // No step has run yet, so the settings must have been checked when the object was shown.
    for (const LogLine& l : Log::History()) {
        if (l.level != LogLevel::Error) continue;
        lifetime |=
            l.text.find(p.gameObject().Path()) != std::string::npos && l.text.find("lifetime") != std::string::npos;
        duration |= l.text.find("duration") != std::string::npos;
    }
    EXPECT_TRUE(lifetime) << "the swapped range is named with the object";
    EXPECT_TRUE(duration);
    EXPECT_EQ(p.lifetime, Vec2(1, 2)) << "and repaired so the effect still plays";
    EXPECT_EQ(p.duration, 1);
    // Ten steps are about 0.17 s, less than the repaired minimum lifetime of 1 s, so all three
    // must still be there.
    Step(10);
    EXPECT_EQ(p.particles().size(), 3u);
}

TEST(ParticleRandomTest, IsTheSameSequenceForTheSameSeedAndSpreadsOverTheRange) {
    ParticleRandom r1(9), r2(9), r3(10);
    int low = 0;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float u = r1.Unit();
        ASSERT_EQ(u, r2.Unit());
        // The |= always evaluates its right side, so r3 advances once per round, in step with the
        // other two.
        differs |= u != r3.Unit();
        ASSERT_GE(u, 0.f);
        ASSERT_LT(u, 1.f);
        low += u < 0.5f;
    }
    EXPECT_TRUE(differs);
    // For 1000 even draws the standard deviation is about 16, so 60 leaves almost four of them.
    // The seed is fixed, so the outcome does not vary between runs.
    EXPECT_NEAR(low, 500, 60);
}

TEST(ParticlesInContent, TheDemoConfettiIsTheSameOnEveryRun) {
    auto run = [] {
        Scene s = DemoScene();
        s.Step(3);
        s.Find("Camera/Confetti").SetActive(true);
        s.Step(25);
        return Snapshot(s.Find("Camera/Confetti").Get<ParticleSystem>());
    };
    std::vector<float> first = run();
    // 90 particles at eight floats each. The exact count also keeps the comparison below from
    // passing on two empty snapshots.
    EXPECT_EQ(first.size(), 90u * 8);
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace render_test
