#pragma once

#include <limits>
#include <span>
#include <vector>

#include "engine/base/line_allocator.h"
#include "engine/base/random.h"
#include "engine/fx/min_max_curve.h"
#include "engine/scene/behaviour.h"

namespace engine {

struct BoxLanes;
class ParticleSystemRenderer;

/// Particles in `Local` space move with the system's transform; those in `World` space stay where they were emitted.
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

/// A number of particles at once, `Time` seconds into each cycle of the system, repeated `Cycles` times.
struct ParticleBurst {
    QUOR_TYPE(ParticleBurst);

    float Time = 0;
    int Count = 30;
    int Cycles = 1;
    float Interval = 0.01f;
};

struct Particle {
    /// In the system's space.
    Vector3 Position;
    Vector3 Velocity;
    Color StartColor = Color::White;
    /// The start colour, shaded by the colour over lifetime.
    Color CurrentColor = Color::White;
    float Size = 1;
    float Lifetime = 1;
    float Age = 0;
    /// Where between its two ends a random colour over lifetime lies for this particle.
    float Random = 0;
};

/// Emits particles from its transform, into a cone around its forward axis, and moves them along. It only simulates:
/// a `ParticleSystemRenderer` on the same object draws them, and a run that draws nothing pays only for this.
///
/// What a player can't see costs nothing. A system that has finished (not playing, no particles) or is held by
/// `Simulate` leaves the update pass. A system whose renderer was off screen in the last visibility test waits: it
/// leaves the update pass, its renderer offers a box that holds everything the particles could reach meanwhile, and it
/// catches up, in as many steps as frames went by, as soon as that box meets a view or anything asks after its state.
/// One that would have run out by then is simply over. One whose last particle has died and that can emit none before
/// its cycle ends waits as well, seen or not, and its renderer offers nothing meanwhile. A world-space system whose
/// emitter moves while it waits catches up there and then; one without a renderer never waits.
///
/// Timing: after `StartDelay` the system runs cycles of `Duration` seconds, once or, with `Loop`, for ever. The start
/// values are drawn for each particle at the point of the cycle where it is born. A rate or lifetime that can be
/// negative or not a number makes the system emit nothing, and is logged once.
class ParticleSystem : public Behaviour {
    QUOR_TYPE(ParticleSystem);

public:
    /// These act on the particle systems below this one too, unless `withChildren` is false.
    /// Starts emitting, or goes on after `Simulate` without starting over. Playing only this one allocates nothing.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Removes the living particles; emission goes on.
    void Clear(bool withChildren = true);
    /// Moves the simulation on by `seconds` at once, from the start when `restart` is set, and then holds it there
    /// until `Play`. With `fixedTimeStep` it takes steps of `Time::FixedDeltaTime`, as frames would.
    void Simulate(float seconds, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
    /// True while it emits, waits to, or has living particles.
    bool IsAlive(bool withChildren = true) const;
    /// The game time (`Time::Elapsed`) before which `IsAlive(false)` certainly answers true, unless the system is
    /// stopped, cleared, played, simulated or switched off meanwhile: until its cycle ends when it does not loop, for
    /// ever when it does, and while a particle that it has is left to live. Minus infinity when nothing is certain
    /// (it is held by `Simulate`, or runs on unscaled time). Reads only the system, and wakes no waiting one.
    double CertainlyAliveUntil() const;

    /// From `Play` until `Stop`, or until a system that does not loop has ended and its last particle has died.
    bool IsPlaying() const {
        CatchUpIfWaiting();
        return m_Playing;
    }
    bool IsEmitting() const;
    bool IsPaused() const { return m_Paused; }
    int ParticleCount() const {
        CatchUpIfWaiting();
        return static_cast<int>(m_Motions.size());
    }
    /// Put together, and their colours shaded, when they are read, not in each frame: a run that draws nothing never
    /// needs them. The list holds until the system next changes.
    std::span<const Particle> GetParticles() const;
    /// Seconds into the present cycle.
    float GetTime() const {
        CatchUpIfWaiting();
        return static_cast<float>(m_Time);
    }

private:
    /// Its bounds need the particles' places and sizes only, so they leave the colours stale.
    friend class ParticleSystemRenderer;

    /// What a step reads and writes of a particle, in the system's space: two to a line, each half four lanes that a
    /// step works on as they lie (the place moves by the velocity, the age by the step, beside them). Its size lies in
    /// `m_Sizes`, sixteen to a line, which a step reads only as a particle runs out; what only its birth and a read of
    /// the particles need lies in `m_Looks`. Both are at the same place in their lists, so that a step reads less than
    /// half the memory.
    struct Motion {
        Vector3 Position;
        float Lifetime = 1;
        Vector3 Velocity;
        float Age = 0;
    };
    struct Look {
        Color StartColor;
        float Random = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// This one, and with `withChildren` those below it. The list is shared: use it before the next call.
    const std::vector<Ref<ParticleSystem>>& Family(bool withChildren) const;
    void PlayOne();
    void Restart();
    void Advance(float seconds);
    void AgeParticles(float seconds);
    void Emit(float seconds);
    void EmitCycleSpan(double from, double to, float secondsAfter);
    /// The rate at that normalised time of the cycle, of a rate that is not one constant: apart, so that a constant
    /// one reads nothing of the end of the system.
    [[gnu::noinline]] double RateOf(float cycleTime) const;
    /// `m_NextBurst` after a span that ended at `to`, with the rate that the span emitted at.
    void FindNextBurst(double to, double rate);
    /// `slope` is the tangent of the cone's half opening, worked out here while it is negative.
    void EmitAt(double cycleTime, float age, float& slope);
    bool CheckAuthoredValues();
    /// A particle's start colour, shaded by the colour over lifetime at its present age when that is on.
    Color CurrentColor(const Motion& motion, const Look& look) const;
    /// `m_Looks` at the places of the particles as they are now: the deaths since it was last brought in line move
    /// the last look into each dead one's place, in their order, as the step moved the motions.
    void SettleLooks() const;
    void ClearParticles();
    /// `m_TopSize` and its count afresh, from every particle's size.
    void CountTopSize();
    /// Tells the renderer that keeps track whenever the system gains its first particle or loses its last.
    void ReportParticles();

    /// Starts waiting: from the start of this frame, or from its end once the frame has been `stepped`.
    void Wait(bool stepped);
    /// Runs the frames that went by while it waited, and this one with them.
    void CatchUp();
    /// The seconds of its own time that went by since it began waiting, this frame's included.
    double WaitedSeconds() const;
    /// A box in world space that holds every particle that the system can have after waiting so far. False when it
    /// certainly has none (it still waits), or when it stopped waiting: because it would certainly have run out, and
    /// is over, or because it had to catch up.
    /// `place` is its transform, as the visibility test hands it over, and `renderer` the one that asks.
    bool WaitingBounds(const Transform& place, BoxLanes& box, const ParticleSystemRenderer& renderer);
    /// Seconds from the start of the wait until it could first emit a particle; infinity when it never will.
    double QuietSeconds() const;
    /// Whether it would certainly still emit or have particles after waiting so far.
    bool CertainlyAliveAfterWait() const;
    void CatchUpIfWaiting() const {
        if (m_Waiting) const_cast<ParticleSystem*>(this)->CatchUp();
    }

    // What a step reads of a system lies in two lines of memory from the first field on (`InlineLineStart`): first
    // the particles' list, the box and the flags, which the bounds read as well, then the clock, the timing and the
    // next burst's time. The bursts and the rate follow, which a step reads only when it may emit; then, in one line,
    // what a death reads (the sizes and the largest); then, in the next, what the bounds read of a wait; then, in one
    // line, what each birth reads besides the start values and the sizes. The start values and the colour over
    // lifetime come last.

    /// Each list begins a line of memory, so that a step of a few particles reads as few lines as their size takes.
    template <class T>
    using Lines = std::vector<T, LineAllocator<T>>;

    Lines<Motion> m_Motions;
    /// The box of the particles' centres, in the system's space, and the largest size among them: each step starts
    /// the box afresh as it ages the particles and widens it as it emits, and the size follows `m_TopSize` as that
    /// changes, so that bounds need not visit every particle. It holds whenever there are particles.
    Vector3 m_BoxLow{0};
    Vector3 m_BoxHigh{0};
    float m_BoxSize = 0;

public:
    /// Beside the box, which the bounds read with it.
    ParticleSystemSimulationSpace SimulationSpace = ParticleSystemSimulationSpace::Local;

private:
    /// While waiting (see the wait's fields below).
    bool m_Waiting = false;
    bool m_ReportedAny = false;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_CycleEnded = false;
    bool m_EmitsNothing = false;
    /// The renderer that keeps track was not visible in the last test, as it tells.
    bool m_OffScreen = false;
    /// The particles changed since `GetParticles` last put them together.
    mutable bool m_ReadStale = false;

    double m_Time = 0;
    double m_DelayLeft = 0;
    double m_RateCarry = 0;

public:
    float Duration = 5;
    /// Scales the time of everything the system does.
    float SimulationSpeed = 1;

private:
    /// The cycle time of the next burst, rounded down, while the rate emits nothing, so that a step reads neither the
    /// bursts nor the rate before then; minus infinity while they are to be read at each step (a rate that emits, a
    /// cycle that has just begun), infinity when this cycle has no burst left.
    float m_NextBurst = -std::numeric_limits<float>::infinity();
    /// The frame that a catch-up has already run, so that the update does not run it again; -1 once an update has
    /// looked.
    int m_SteppedFrame = -1;
    /// After short waits, it steps until this frame before it waits again; the stretch doubles with each.
    int m_StepUntilFrame = 0;

public:
    bool Loop = true;
    bool UseUnscaledTime = false;
    bool EmissionEnabled = true;

private:
    /// The renderer that keeps track of whether there are particles, so that it need not ask each frame.
    Ref<ParticleSystemRenderer> m_Renderer;

public:
    /// Of a system whose rate emits nothing, these are read as it starts, as each cycle begins and at each burst: a
    /// change in between takes effect at the next of those.
    std::vector<ParticleBurst> Bursts;
    /// Particles a second, over the normalised time of the cycle.
    MinMaxCurve RateOverTime = 10.0f;

private:
    /// What a death reads, in one line: the sizes, the places of the particles that ran out since the looks were
    /// last brought in line (`SettleLooks`), and the largest size among the particles (none that is not a number; 0
    /// with none) with how many have it, kept as they are born and run out, so that a step reads the sizes only as a
    /// particle runs out and all of them only when the last of the largest does. The looks themselves are read only
    /// by a birth and a read of the particles.
    Lines<float> m_Sizes;
    /// The first `m_LooksDropped` hold those places; it is never shorter than the looks, so that a death writes its
    /// place without a test.
    mutable Lines<uint32_t> m_LooksToDrop;
    mutable uint32_t m_LooksDropped = 0;
    float m_TopSize = 0;
    int m_TopSizeCount = 0;

public:
    int MaxParticles = 1000;

private:
    /// While waiting: since when (on the clock that it runs on), when it could first emit (seconds from then, as
    /// `QuietSeconds` gave), and what its particles were then, in its own space: their box, the fastest, the largest,
    /// the longest left to live; what the bounds read of it, in a line of its own. Then the frame it began in, and the
    /// pose it had.
    double m_WaitFrom = 0;
    double m_WaitQuiet = 0;
    Vector3 m_WaitLow{0};
    Vector3 m_WaitHigh{0};
    float m_WaitSpeed = 0;
    float m_WaitSize = 0;
    float m_WaitLife = 0;
    int m_WaitFromFrame = 0;
    uint64_t m_WaitPose = 0;

    /// What each birth reads besides the start values and the sizes, in the line after the wait's.
    mutable Lines<Look> m_Looks;
    RandomGenerator m_Random{0};

public:
    /// Half the opening of the cone, in degrees, and the radius of the disc that particles leave from.
    float ShapeAngle = 25;
    float ShapeRadius = 0;
    bool ColorOverLifetimeEnabled = false;
    /// Plays when it becomes active and enabled.
    bool PlayOnAwake = true;
    /// Else each start draws from `RandomSeed`, so that its particles repeat.
    bool AutoRandomSeed = true;
    int RandomSeed = 0;

private:
    int m_SteadyStretch = 0;
    bool m_ReportedBadValues = false;
    /// Where between its two ends a rate of two values lies for this start: read only for a rate that is not one
    /// constant.
    float m_RateLerp = 0;

public:
    // Each start value's mode and constants lie within one line.
    MinMaxGradient StartColor = Color::White;
    MinMaxCurve StartLifetime = 5.0f;
    MinMaxCurve StartSpeed = 5.0f;
    MinMaxCurve StartSize = 1.0f;
    /// Over each particle's normalised age.
    MinMaxGradient ColorOverLifetime;
    MinMaxCurve StartDelay = 0.0f;

    /// Where what a step reads begins: its block starts a line of memory there (see `detail::NewInline`).
    static constexpr size_t InlineLineStart();

private:
    /// The particles as `GetParticles` hands them out.
    mutable std::vector<Particle> m_Read;
};

constexpr size_t ParticleSystem::InlineLineStart() {
    return offsetof(ParticleSystem, m_Motions);
}

} // namespace engine
