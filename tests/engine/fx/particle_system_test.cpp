#include "engine/fx/particle_system.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "support/content.h"
#include "support/engine_test.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    /// Lives long enough that nothing dies within the tests' second, with a seed of its own.
    static Ref<ParticleSystem> AddSystem(std::string_view fields) {
        const auto object = test::BuildObject(
            Concat(R"({ ParticleSystem: { StartLifetime: 10, AutoRandomSeed: false, )", fields, " } }"));
        return object->GetComponent<ParticleSystem>();
    }
};

struct EmissionCase {
    const char* Fields;
    int Count;
};

TEST_F(ParticleSystemTest, EmitsItsRateAndBurstsOverASecondOfFrames) {
    const EmissionCase cases[] = {
        {"RateOverTime: 10", 10},
        {"RateOverTime: 0, Bursts: [{ Time: 0, Count: 5 }, { Time: 0.5, Count: 3, Cycles: 2, Interval: 0.1 }]", 11},
        {"RateOverTime: 25, Bursts: [{ Time: 0.25, Count: 4 }]", 29},
        {"RateOverTime: 0, Duration: 0.25, Bursts: [{ Time: 0, Count: 2 }]", 8},
        {"RateOverTime: 0, Duration: 0.25, Loop: false, Bursts: [{ Time: 0, Count: 2 }]", 2},
        {"RateOverTime: 10, StartDelay: 0.5", 5},
        {"RateOverTime: 10, SimulationSpeed: 2", 20},
        {"RateOverTime: 10, Duration: 0.5, Loop: false", 5},
        {"RateOverTime: 0, Duration: 1, Bursts: [{ Time: 0, Count: 3 }]", 3},
        {"RateOverTime: [[0, 0], [1, 20]], Duration: 1", 10},
        {"RateOverTime: 10, EmissionEnabled: false, Bursts: [{ Time: 0, Count: 5 }]", 0},
    };
    for (const EmissionCase& each : cases) {
        SCOPED_TRACE(each.Fields);
        const Ref<ParticleSystem> system = AddSystem(each.Fields);
        // Steps that add up to exactly a second, so that a cycle of a second does not start again at its end.
        Step(64, 1.0f / 64);
        EXPECT_EQ(system->ParticleCount(), each.Count);
        system->GetSceneObject()->SetActive(false);
    }
}

/// A system that emits only bursts reads them again only when the next is due: each still lands in the frame whose
/// span of the cycle holds it, through loops, uneven frames, times that no float holds, and a switch off and on.
TEST_F(ParticleSystemTest, EachBurstLandsInTheFrameThatReachesIt) {
    const std::vector<ParticleBurst> bursts = {
        {.Time = 0.25f, .Count = 2}, {.Time = 0.05f, .Count = 1, .Cycles = 4, .Interval = 0.07f}, {.Time = 0.6f}};
    const double duration = 0.5;
    const Ref<ParticleSystem> system = AddSystem("RateOverTime: 0, Duration: 0.5, PlayOnAwake: false");
    system->Bursts = bursts;
    system->Play();
    double time = 0;
    int expected = 0;
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        // Frames of a 64th land on the burst at a quarter exactly; the uneven ones fall between.
        const float seconds = frame < 40 ? 1.0f / 64 : FrameSeconds * static_cast<float>(1 + frame % 3);
        const bool on = frame < 50 || frame >= 58;
        system->EmissionEnabled = on;
        Step(1, seconds);
        // The frame's span of the cycle, in pieces where it loops.
        for (double left = seconds; left > 0;) {
            const double to = std::min(time + left, duration);
            left -= to - time;
            for (const ParticleBurst& burst : bursts) {
                for (int cycle = 0; cycle < burst.Cycles; ++cycle) {
                    const double at = burst.Time + static_cast<double>(cycle) * burst.Interval;
                    if (on && at >= time && at < to) expected += burst.Count;
                }
            }
            time = to < duration ? to : 0;
        }
        ASSERT_EQ(system->ParticleCount(), expected);
    }
    // Six in each of the loops, but for those that fell while it was switched off; none from past the cycle's end.
    EXPECT_GT(expected, 30);
}

TEST_F(ParticleSystemTest, SimulatingASecondMatchesStepping) {
    const std::string_view fields =
        "RateOverTime: 12, StartSpeed: [1, 3], ShapeAngle: 30, RandomSeed: 7, "
        "Bursts: [{ Time: 0.3, Count: 4 }]";
    const Ref<ParticleSystem> stepped = AddSystem(fields);
    Step(60);
    const Ref<ParticleSystem> simulated = AddSystem(Concat(fields, ", PlayOnAwake: false"));
    simulated->Simulate(1.0f);

    ASSERT_EQ(simulated->ParticleCount(), 16);
    ASSERT_EQ(stepped->ParticleCount(), simulated->ParticleCount());
    for (int i = 0; i < stepped->ParticleCount(); ++i) {
        const Particle& a = stepped->GetParticles()[static_cast<size_t>(i)];
        const Particle& b = simulated->GetParticles()[static_cast<size_t>(i)];
        EXPECT_NEAR(a.Age, b.Age, 1e-4f);
        EXPECT_NEAR(Distance(a.Position, b.Position), 0.0f, 1e-3f);
    }
    EXPECT_TRUE(simulated->IsPaused());
    EXPECT_NEAR(simulated->GetTime(), stepped->GetTime(), 1e-4f);

    // A paused system holds still until it plays on from where it stood.
    Step(30);
    EXPECT_EQ(simulated->ParticleCount(), 16);
    simulated->Play();
    Step(30);
    EXPECT_EQ(simulated->ParticleCount(), 16 + 6);
}

/// Each frame moves a particle by its velocity for the frame's seconds, with glm's steps to the bit. A cone of no
/// opening gives velocities with zeros of either sign.
TEST_F(ParticleSystemTest, AFrameMovesEachParticleAsThePlainStepsWould) {
    for (const char* cone : {"ShapeAngle: 80", "ShapeAngle: 0"}) {
        SCOPED_TRACE(cone);
        const Ref<ParticleSystem> system = AddSystem(
            Concat("RateOverTime: 0, StartSpeed: [-3, 4], RandomSeed: 3, Bursts: [{ Time: 0, Count: 40 }], ", cone));
        Step();
        ASSERT_EQ(system->ParticleCount(), 40);
        std::vector<Particle> expected(system->GetParticles().begin(), system->GetParticles().end());
        for (int frame = 0; frame < 30; ++frame) {
            const float seconds = FrameSeconds * (1 + frame % 3);
            Step(1, seconds);
            ASSERT_EQ(system->ParticleCount(), 40);
            for (size_t i = 0; i < expected.size(); ++i) {
                expected[i].Position += expected[i].Velocity * seconds;
                expected[i].Age += seconds;
                const Particle& particle = system->GetParticles()[i];
                EXPECT_EQ(std::memcmp(&particle.Position, &expected[i].Position, sizeof(Vector3)), 0) << frame;
                // The rest of its motion stays as it was, to the bit, and its age adds the frame's seconds.
                EXPECT_EQ(std::memcmp(&particle.Velocity, &expected[i].Velocity, sizeof(Vector3)), 0) << frame;
                EXPECT_EQ(std::bit_cast<uint32_t>(particle.Lifetime), std::bit_cast<uint32_t>(expected[i].Lifetime));
                EXPECT_EQ(std::bit_cast<uint32_t>(particle.Age), std::bit_cast<uint32_t>(expected[i].Age));
            }
        }
        system->GetSceneObject()->SetActive(false);
    }
}

/// Particles that run out in any order leave each living one its own size, colour and random point, whether the
/// particles are read at every frame or only after many deaths and births: two systems of one seed agree to the bit.
TEST_F(ParticleSystemTest, ParticlesKeepTheirLooksThroughDeathsWhetherReadOftenOrSeldom) {
    const std::string_view fields =
        R"(RateOverTime: 0, StartSize: [0.1, 2], StartColor: ["#ff8000", "#0080ff"],
           Bursts: [{ Time: 0, Count: 12 }, { Time: 0.3, Count: 9 }], Duration: 0.6, RandomSeed: 4)";
    const Ref<ParticleSystem> often = AddSystem(fields);
    const Ref<ParticleSystem> seldom = AddSystem(fields);
    for (const Ref<ParticleSystem>& system : {often, seldom}) system->StartLifetime = MinMaxCurve(0.1f, 0.9f);
    const auto same = [](const Ref<ParticleSystem>& a, const Ref<ParticleSystem>& b) {
        const auto left = a->GetParticles();
        const auto right = b->GetParticles();
        return left.size() == right.size() && std::memcmp(left.data(), right.data(), left.size_bytes()) == 0;
    };
    int largest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Step(1, FrameSeconds * (1 + frame % 2));
        largest = std::max(largest, often->ParticleCount());
        // The first system's particles are read in each frame; the second's only now and then.
        EXPECT_EQ(often->GetParticles().size(), static_cast<size_t>(often->ParticleCount()));
        if (frame % 40 == 39) EXPECT_TRUE(same(often, seldom)) << frame;
    }
    EXPECT_GT(largest, 12);
    EXPECT_TRUE(same(often, seldom));
}

TEST_F(ParticleSystemTest, StaysAliveUntilItsLastParticleDies) {
    const Ref<ParticleSystem> system =
        AddSystem("Duration: 0.5, Loop: false, RateOverTime: 0, Bursts: [{ Time: 0, Count: 3 }]");
    system->StartLifetime = 1;
    system->Simulate(0, true, true);
    system->Play();

    Step(45);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
    EXPECT_TRUE(system->IsPlaying());
    Step(20);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesRunOutAndClearingRemovesThem) {
    const Ref<ParticleSystem> parent = AddSystem("RateOverTime: 30");
    const auto child =
        test::BuildObject(R"({ ParticleSystem: { StartLifetime: 10, RateOverTime: 30 } })", parent->GetTransform());
    const Ref<ParticleSystem> inner = child->GetComponent<ParticleSystem>();
    Step(30);
    ASSERT_EQ(parent->ParticleCount(), 15);

    parent->Stop();
    Step(30);
    EXPECT_EQ(parent->ParticleCount(), 15);
    EXPECT_EQ(inner->ParticleCount(), 15);
    EXPECT_TRUE(parent->IsAlive());
    EXPECT_FALSE(parent->IsEmitting());
    EXPECT_FALSE(inner->IsEmitting());

    parent->Clear(false);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_TRUE(parent->IsAlive());
    EXPECT_FALSE(parent->IsAlive(false));
    parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, PlaysOnActivationOnlyWhenAskedTo) {
    const Ref<ParticleSystem> automatic = AddSystem("RateOverTime: 60");
    const Ref<ParticleSystem> manual = AddSystem("RateOverTime: 60, PlayOnAwake: false");
    Step(10);
    EXPECT_TRUE(automatic->IsPlaying());
    EXPECT_EQ(automatic->ParticleCount(), 10);
    EXPECT_FALSE(manual->IsPlaying());
    EXPECT_EQ(manual->ParticleCount(), 0);

    // Deactivation stops and clears; the next activation starts afresh.
    automatic->GetSceneObject()->SetActive(false);
    EXPECT_EQ(automatic->ParticleCount(), 0);
    automatic->GetSceneObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(automatic->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, ShadesParticlesOverTheirLifetime) {
    const Ref<ParticleSystem> system =
        AddSystem(R"(RateOverTime: 0, StartColor: "#ff0000", ColorOverLifetimeEnabled: true,
                     ColorOverLifetime: ["#ffffffff", "#ffffff00"], Bursts: [{ Time: 0, Count: 1 }])");
    system->StartLifetime = 1;
    Step(30);
    ASSERT_EQ(system->ParticleCount(), 1);
    const Particle& particle = system->GetParticles()[0];
    EXPECT_NEAR(particle.CurrentColor.r, 1.0f, 1e-4f);
    EXPECT_NEAR(particle.CurrentColor.g, 0.0f, 1e-4f);
    EXPECT_NEAR(particle.CurrentColor.a, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, ColoursReadAfterManyFramesMatchEachParticlesPresentAge) {
    const Ref<ParticleSystem> system =
        AddSystem(R"(RateOverTime: 30, StartColor: ["#ff8000", "#0080ff"], ColorOverLifetimeEnabled: true,
                     ColorOverLifetime: { Mode: "TwoGradients", GradientMin: ["#ffffffff", "#00000000"],
                                          GradientMax: ["#ff0000ff", "#00ff0080"] }, RandomSeed: 9)");
    system->StartLifetime = MinMaxCurve(0.5f, 2);
    const auto expectShaded = [&] {
        for (const Particle& particle : system->GetParticles()) {
            const Color expected = particle.StartColor * system->ColorOverLifetime.Evaluate(
                                                             particle.Age / particle.Lifetime, particle.Random);
            EXPECT_NEAR(particle.CurrentColor.r, expected.r, 1e-6f);
            EXPECT_NEAR(particle.CurrentColor.g, expected.g, 1e-6f);
            EXPECT_NEAR(particle.CurrentColor.a, expected.a, 1e-6f);
        }
    };
    Step(45);
    ASSERT_GT(system->ParticleCount(), 10);
    expectShaded();
    // A read does not fix the colours: the frames after it shade the particles at their new ages.
    Step(20);
    expectShaded();
}

TEST_F(ParticleSystemTest, ANegativeOrUndefinedRateOrLifetimeEmitsNothingAndLogsOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto configure = std::to_array<void (*)(ParticleSystem&, float)>({
        [](ParticleSystem& system, float value) { system.RateOverTime = value; },
        [](ParticleSystem& system, float value) { system.StartLifetime = value; },
        [](ParticleSystem& system, float value) { system.StartLifetime = MinMaxCurve(1, value); },
        [](ParticleSystem& system, float value) {
            system.RateOverTime = MinMaxCurve(1, Curve::Linear(0, 1, 1, value));
        },
    });
    for (const float bad : {-1.0f, nan}) {
        for (const auto& set : configure) {
            const Ref<ParticleSystem> system = AddSystem("RateOverTime: 30, PlayOnAwake: false");
            set(*system, bad);
            system->Bursts.push_back({.Time = 0, .Count = 5});
            system->Play();
            Step(30);
            system->Stop();
            system->Play();
            Step(30);
            EXPECT_EQ(system->ParticleCount(), 0);
            EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("emits nothing")));
            system->GetSceneObject()->SetActive(false);
        }
    }
}

} // namespace
