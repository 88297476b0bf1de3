#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/format.h"
#include "engine/base/lanes.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/prefetch.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/gfx/frustum.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

/// A shorter cycle would make a looping system spin through the wrap-around.
constexpr double ShortestDuration = 0.001;
/// Emission counts sums of small steps, which may fall a hair short of a whole particle.
constexpr double CountTolerance = 1e-4;
constexpr float WidestCone = 89.0f;
/// A wait that ended within this many frames saved nothing: the system steps for a while before it waits again,
/// twice as long after each such wait, up to `LongestSteadyStretch` frames.
constexpr int ShortWait = 4;
constexpr int LongestSteadyStretch = 64;
/// What a start sets the frame to step until: the frame after the first step, whose test has seen the particles.
constexpr int UntilSeen = std::numeric_limits<int>::max();
/// Ages are sums of frame steps, so a wait is held to be over, or certain to go on, only this far from the edge.
constexpr double WaitMargin = 1e-3;

/// The largest size that a value drawn from the curve can have, or infinity for curves, whose shape between keys is
/// not bounded by them.
float Reach(const MinMaxCurve& curve) {
    switch (curve.Mode) {
        case ParticleSystemCurveMode::Constant: return std::abs(curve.ConstantMax);
        case ParticleSystemCurveMode::TwoConstants:
            return std::max(std::abs(curve.ConstantMin), std::abs(curve.ConstantMax));
        default: return std::numeric_limits<float>::infinity();
    }
}

} // namespace

void ParticleSystem::OnEnable() {
    if (PlayOnAwake && !m_Playing) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnDestroy() {
    m_OffScreen = false;
    if (!m_Renderer || m_Renderer->m_TrackedSystem != this) return;
    m_Renderer->Follow(true, false);
    m_Renderer->m_Tracked = false;
    m_Renderer->m_TrackedSystem = nullptr;
}

void ParticleSystem::ReportParticles() {
    const bool any = !m_Motions.empty();
    if (std::exchange(m_ReportedAny, any) == any || !m_Renderer) return;
    m_Renderer->Follow(any, m_Waiting);
}

void ParticleSystem::Update() {
    // A step that emits nothing reads the two lines from the list of motions on, and those alone; a death reads the
    // looks' list and the largest size in one line.
    constexpr auto line = [](size_t offset) { return (offset - InlineLineStart()) / 64; };
    static_assert(line(offsetof(ParticleSystem, m_NextBurst)) == 1 && line(offsetof(ParticleSystem, m_Renderer)) == 1 &&
                  line(offsetof(ParticleSystem, m_Renderer) + sizeof(m_Renderer) - 1) == 1);
    static_assert(line(offsetof(ParticleSystem, m_Sizes)) == line(offsetof(ParticleSystem, m_TopSizeCount)) &&
                  line(offsetof(ParticleSystem, m_LooksToDrop)) == line(offsetof(ParticleSystem, m_TopSize)) &&
                  line(offsetof(ParticleSystem, m_LooksDropped)) == line(offsetof(ParticleSystem, m_TopSize)));
    // The wait's fields fill a line, and a birth's own start one.
    static_assert((offsetof(ParticleSystem, m_WaitFrom) - InlineLineStart()) % 64 == 0 &&
                  line(offsetof(ParticleSystem, m_WaitPose) + sizeof(m_WaitPose) - 1) ==
                      line(offsetof(ParticleSystem, m_WaitFrom)) &&
                  line(offsetof(ParticleSystem, m_Looks)) == line(offsetof(ParticleSystem, m_WaitFrom)) + 1 &&
                  line(offsetof(ParticleSystem, ShapeRadius)) == line(offsetof(ParticleSystem, m_Looks)));
    // A start value's mode and constants lie in one line.
    constexpr auto within = [line](size_t offset, size_t size) { return line(offset) == line(offset + size - 1); };
    static_assert(within(offsetof(ParticleSystem, StartColor), offsetof(MinMaxGradient, GradientMin)) &&
                  within(offsetof(ParticleSystem, StartLifetime), offsetof(MinMaxCurve, CurveMin)) &&
                  within(offsetof(ParticleSystem, StartSpeed), offsetof(MinMaxCurve, CurveMin)) &&
                  within(offsetof(ParticleSystem, StartSize), offsetof(MinMaxCurve, CurveMin)));
    // Finished, or held by `Simulate`: it has nothing to do until it plays again.
    if (m_Paused || (!m_Playing && m_Motions.empty())) return SetUpdating(false);
    // A catch-up may already have run this frame; only then is the frame asked for.
    if (m_SteppedFrame >= 0 && std::exchange(m_SteppedFrame, -1) == Time::FrameCount()) return;
    if (m_OffScreen) {
        // Just started, it knows of its renderer only what the tests found before: it steps until one has seen it.
        // The renderer's lifetime is looked at only when the system is about to wait on it, not in each step meanwhile.
        if (m_StepUntilFrame == UntilSeen) {
            m_StepUntilFrame = Time::FrameCount() + 1;
        } else if (Time::FrameCount() >= m_StepUntilFrame && m_Renderer) {
            return Wait(false);
        }
    }
    const bool had = m_ReportedAny;
    Advance((UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * SimulationSpeed);
    // One that has just finished leaves the pass now, not in the next frame's update.
    if (!m_Playing && m_Motions.empty()) return SetUpdating(false);
    // One whose last particle has just died, and whose cycle has no emission left (a burst that has played), has
    // nothing to step or show: it waits from the end of this frame, seen or not. One whose emission is merely switched
    // off steps on, as the switch may come back on.
    if (had && m_Motions.empty() && EmissionEnabled && m_Renderer && std::isinf(QuietSeconds())) Wait(true);
}

void ParticleSystem::Wait(bool stepped) {
    m_Waiting = true;
    const double elapsed = UseUnscaledTime ? Time::UnscaledElapsed() : Time::Elapsed();
    m_WaitFrom = stepped ? elapsed : elapsed - (UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    m_WaitFromFrame = Time::FrameCount() - (stepped ? 0 : 1);
    m_WaitLow = Vector3(std::numeric_limits<float>::infinity());
    m_WaitHigh = -m_WaitLow;
    m_WaitSpeed = m_WaitSize = m_WaitLife = 0;
    for (const Motion& particle : m_Motions) {
        m_WaitLow = glm::min(m_WaitLow, particle.Position);
        m_WaitHigh = glm::max(m_WaitHigh, particle.Position);
        m_WaitSpeed = std::max(m_WaitSpeed, Magnitude(particle.Velocity));
        m_WaitLife = std::max(m_WaitLife, particle.Lifetime - particle.Age);
    }
    // The largest size is kept as particles are born and run out: the looks need not be read.
    m_WaitSize = m_TopSize;
    // Only a world-space emitter that moves has to catch up.
    if (SimulationSpace == ParticleSystemSimulationSpace::World) m_WaitPose = GetTransform()->PoseStamp();
    m_WaitQuiet = QuietSeconds();
    SetUpdating(false);
    // With no particles, and none that could be born meanwhile, the renderer has nothing to offer the visibility test
    // until something asks after the system and it catches up.
    const bool any = !m_Motions.empty();
    m_Renderer->Follow(any, any || !std::isinf(m_WaitQuiet));
}

double ParticleSystem::WaitedSeconds() const {
    const double now = UseUnscaledTime ? Time::UnscaledElapsed() : Time::Elapsed();
    return std::max(0.0, now - m_WaitFrom) * SimulationSpeed;
}

void ParticleSystem::CatchUp() {
    if (!std::exchange(m_Waiting, false)) return;
    const int frames = std::max(1, Time::FrameCount() - m_WaitFromFrame);
    const auto step = static_cast<float>(WaitedSeconds() / frames);
    // Once it has stopped playing and has no particles, the steps left would change nothing.
    for (int i = 0; i < frames && (m_Playing || !m_Motions.empty()); ++i) Advance(step);
    m_SteppedFrame = Time::FrameCount();
    // Particles just off the edge of the view come back into question at once: those step for a while instead.
    m_SteadyStretch =
        frames <= ShortWait ? std::min(std::max(m_SteadyStretch * 2, ShortWait), LongestSteadyStretch) : 0;
    m_StepUntilFrame = Time::FrameCount() + m_SteadyStretch;
    SetUpdating(true);
    if (m_Renderer) m_Renderer->Follow(!m_Motions.empty(), false);
}

double ParticleSystem::QuietSeconds() const {
    constexpr double Never = std::numeric_limits<double>::infinity();
    if (!m_Playing || m_CycleEnded || !EmissionEnabled || m_EmitsNothing) return Never;
    const bool constantRate = RateOverTime.Mode == ParticleSystemCurveMode::Constant ||
                              RateOverTime.Mode == ParticleSystemCurveMode::TwoConstants;
    if (!constantRate || Reach(RateOverTime) > 0) return m_DelayLeft;
    // Only bursts: the next one in this cycle, or in the next when it loops.
    const double duration = std::max<double>(Duration, ShortestDuration);
    double next = Never;
    for (const ParticleBurst& burst : Bursts) {
        if (burst.Count <= 0) continue;
        for (int cycle = 0; cycle < burst.Cycles; ++cycle) {
            const double time = burst.Time + static_cast<double>(cycle) * burst.Interval;
            if (time < 0 || time >= duration) continue;
            next = std::min(next, time >= m_Time ? time - m_Time : Loop ? duration - m_Time + time : Never);
        }
    }
    return m_DelayLeft + next;
}

bool ParticleSystem::CertainlyAliveAfterWait() const {
    const double waited = WaitedSeconds() + WaitMargin;
    if (waited < m_WaitLife) return true;
    if (!m_Playing || m_CycleEnded) return false;
    return Loop || waited < m_DelayLeft + std::max<double>(Duration, ShortestDuration) - m_Time;
}

bool ParticleSystem::WaitingBounds(const Transform& place, BoxLanes& box, const ParticleSystemRenderer& renderer) {
    const double waited = WaitedSeconds();
    const bool emitting = m_Playing && !m_CycleEnded;
    const double duration = std::max<double>(Duration, ShortestDuration);
    const bool world = SimulationSpace == ParticleSystemSimulationSpace::World;
    // A world-space emitter that moved would have left its particles along the way: it catches up where it is now.
    if (world && emitting && place.PoseStamp() != m_WaitPose) {
        CatchUp();
        return false;
    }
    // Over once the longest left to live has run out and, while it emits, the cycle has ended with the longest that a
    // particle born at its end could live. The start lifetime lies in a line of its own: it is read only once the
    // cycle itself is over.
    const double cycleLeft = m_DelayLeft + duration - m_Time;
    const bool over =
        waited > m_WaitLife + WaitMargin && (!emitting || (!Loop && waited > cycleLeft + WaitMargin &&
                                                           !(waited <= cycleLeft + Reach(StartLifetime) + WaitMargin)));
    if (over) {
        // As the steps would have left it: no particles, and a cycle that ended at its end.
        m_Waiting = false;
        ClearParticles();
        if (emitting) {
            m_Time = duration;
            m_DelayLeft = 0;
            m_CycleEnded = true;
        }
        m_Playing = false;
        m_Renderer->Follow(false, false);
        m_ReportedAny = false;
        return false;
    }
    // Nothing to show until its next particle could be born: a burst's effect whose cycle runs on, say.
    const bool born = emitting && waited + WaitMargin >= m_WaitQuiet;
    if (m_Motions.empty() && !born) return false;
    // Those there are move in straight lines; new ones leave the emitter's disc no faster than they can start.
    const auto moved = static_cast<float>(waited) * m_WaitSpeed;
    Vector3 low = m_WaitLow - Vector3(moved);
    Vector3 high = m_WaitHigh + Vector3(moved);
    float size = m_WaitSize;
    if (born) {
        const float lived = std::min(static_cast<float>(waited), Reach(StartLifetime));
        const Vector3 scales = world ? glm::abs(place.WorldScale()) : Vector3(1);
        const float disc = ShapeRadius * std::max({scales.x, scales.y, scales.z});
        const Vector3 reach(disc + Reach(StartSpeed) * lived);
        const Vector3 origin = world ? place.Position() : Vector3(0);
        low = glm::min(low, origin - reach);
        high = glm::max(high, origin + reach);
        size = std::max(size, Reach(StartSize));
    }
    if (!std::isfinite(low.x + low.y + low.z + high.x + high.y + high.z + size)) {
        // Nothing bounds it: it takes the frames as they come.
        CatchUp();
        return false;
    }
    float scale = 1;
    const BoxLanes reached = BoxLanes::FromMinMax(Lanes(low), Lanes(high));
    const BoxLanes centres = world ? reached : renderer.ToWorld(place, reached, scale);
    box = ParticleSystemRenderer::Widened(centres, size * renderer.SizeScale * scale);
    return true;
}

const std::vector<Ref<ParticleSystem>>& ParticleSystem::Family(bool withChildren) const {
    static std::vector<Ref<ParticleSystem>> family;
    auto* self = const_cast<ParticleSystem*>(this);
    family.clear();
    if (withChildren) {
        GetComponentsInChildren(false, family);
        if (family.empty() || family.front().Get() != this) family.insert(family.begin(), Ref<ParticleSystem>(self));
    } else {
        family.emplace_back(self);
    }
    return family;
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlayOne();
    // A copy, as a restart may log, and a listener may play other systems.
    for (const Ref<ParticleSystem>& system : std::vector(Family(true))) system->PlayOne();
}

void ParticleSystem::PlayOne() {
    CatchUp();
    if (!m_Playing) Restart();
    m_Playing = true;
    m_Paused = false;
    SetUpdating(true);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (const Ref<ParticleSystem>& system : Family(withChildren)) {
        // What a cleared system did meanwhile leaves no trace, for a restart draws everything afresh.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            system->m_Waiting = false;
        } else {
            system->CatchUp();
        }
        system->m_Playing = false;
        system->m_Paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system->ClearParticles();
        // The particles left run out in the updates.
        if (!system->m_Motions.empty()) system->SetUpdating(true);
        system->ReportParticles();
        if (system->m_Renderer) system->m_Renderer->Follow(!system->m_Motions.empty(), system->m_Waiting);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (const Ref<ParticleSystem>& system : Family(withChildren)) {
        system->CatchUp();
        system->ClearParticles();
        system->ReportParticles();
    }
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart, bool fixedTimeStep) {
    for (const Ref<ParticleSystem>& system : std::vector(Family(withChildren))) {
        system->CatchUp();
        if (restart) {
            system->ClearParticles();
            system->Restart();
        }
        system->m_Playing = true;
        system->m_Paused = true;
        const float step = fixedTimeStep ? Time::FixedDeltaTime() : seconds;
        for (float left = seconds; left > 0 && step > 0; left -= step) system->Advance(std::min(step, left));
        system->ReportParticles();
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // Effect pools ask each of their systems alone, and often: that needs no list.
    const auto alive = [](const ParticleSystem& system) {
        // Waiting off screen, it need not catch up to say that it certainly goes on.
        if (system.m_Waiting && system.CertainlyAliveAfterWait()) return true;
        return system.IsEmitting() || !system.m_Motions.empty();
    };
    if (!withChildren) return alive(*this);
    return std::ranges::any_of(Family(withChildren), [&](const Ref<ParticleSystem>& system) { return alive(*system); });
}

double ParticleSystem::CertainlyAliveUntil() const {
    constexpr double Never = std::numeric_limits<double>::infinity();
    if (m_Paused || UseUnscaledTime || !(SimulationSpeed > 0) || !std::isfinite(SimulationSpeed)) return -Never;
    // Seconds of its own time from the state it holds: the cycle left to emit, and the longest left to live.
    double left = -Never;
    if (m_Playing && !m_CycleEnded)
        left = Loop ? Never : m_DelayLeft + std::max<double>(Duration, ShortestDuration) - m_Time;
    if (m_Waiting) {
        left = std::max<double>(left, m_WaitLife);
    } else {
        for (const Motion& particle : m_Motions) left = std::max<double>(left, particle.Lifetime - particle.Age);
    }
    if (!(left > WaitMargin)) return -Never;
    // That state holds from the start of the wait, or from its last step, in this frame or the last: counting from
    // the last frame's end is never late.
    const double from = m_Waiting ? m_WaitFrom : Time::Elapsed() - Time::DeltaTime();
    return from + (left - WaitMargin) / SimulationSpeed;
}

bool ParticleSystem::IsEmitting() const {
    CatchUpIfWaiting();
    return m_Playing && !m_CycleEnded;
}

void ParticleSystem::Restart() {
    m_Random.InitState(AutoRandomSeed ? static_cast<int32_t>(Random::Global().NextBits()) : RandomSeed);
    m_Time = 0;
    m_RateCarry = 0;
    m_NextBurst = -std::numeric_limits<float>::infinity();
    m_CycleEnded = false;
    m_StepUntilFrame = UntilSeen;
    m_RateLerp = m_Random.Value();
    m_DelayLeft = std::max(0.0f, StartDelay.Evaluate(0, m_Random.Value()));
    m_EmitsNothing = !CheckAuthoredValues();
}

bool ParticleSystem::CheckAuthoredValues() {
    const bool countsValid = std::ranges::all_of(Bursts, [](const ParticleBurst& burst) { return burst.Count >= 0; });
    if (RateOverTime.IsNonNegative() && StartLifetime.IsNonNegative() && countsValid) return true;
    if (!std::exchange(m_ReportedBadValues, true)) {
        Log::Error(Concat("[ParticleSystem] ", Name(),
                          " has a negative or undefined rate, burst or lifetime, and emits nothing"));
    }
    return false;
}

void ParticleSystem::Advance(float seconds) {
    if (!(seconds > 0)) return;
    // The bursts lie in a block of their own, which an emission that is due reads after the step: it is on its way
    // meanwhile.
    if (m_Playing && m_NextBurst < m_Time + seconds && !Bursts.empty()) Prefetch(Bursts.data());
    AgeParticles(seconds);
    if (m_Playing) Emit(seconds);
    if (m_Playing && m_CycleEnded && m_Motions.empty()) m_Playing = false;
    ReportParticles();
}

void ParticleSystem::AgeParticles(float seconds) {
    if (m_Motions.empty()) return;
    m_ReadStale = true;
    static_assert(sizeof(Motion) == 32 && offsetof(Motion, Lifetime) == 12 && offsetof(Motion, Age) == 28);
    // A motion is two sets of four lanes, {place, lifetime} and {velocity, age}: the place moves by the velocity times
    // the step, whose fourth lane is 0 (a lifetime, never 0 or less, stays as it is when it adds the age times 0), and
    // the velocity takes -0 (which leaves every number as it is, a zero's sign too) as the age takes the step.
    Float4 low = Splat(std::numeric_limits<float>::infinity());
    Float4 high = Splat(-std::numeric_limits<float>::infinity());
    const Float4 moveStep{seconds, seconds, seconds, 0.0f};
    const Float4 ageStep{-0.0f, -0.0f, -0.0f, seconds};
    bool topGone = false;
    Motion* const first = m_Motions.data();
    Motion* end = first + m_Motions.size();
    // A particle that runs out takes the last one's place, which is looked at next; the lists are cut once, at the end.
    for (Motion* particle = first; particle != end;) {
        Float4 front;
        Float4 back;
        std::memcpy(&front, particle, sizeof(front));
        std::memcpy(&back, reinterpret_cast<const char*>(particle) + sizeof(front), sizeof(back));
        const Float4 aged = back + ageStep;
        if (aged[3] >= front[3]) {
            --end;
            const auto at = static_cast<size_t>(particle - first);
            float& size = m_Sizes[at];
            if (std::abs(size) == m_TopSize && --m_TopSizeCount == 0) topGone = true;
            size = m_Sizes[static_cast<size_t>(end - first)];
            // Its look follows when the looks are next read. There are never more deaths than the looks have places,
            // and the line of them is read only here.
            m_LooksToDrop[m_LooksDropped++] = static_cast<uint32_t>(at);
            // As two sets of lanes, not float by float; the last one may be this one.
            std::memmove(particle, end, sizeof(Motion));
            continue;
        }
        const Float4 moved = front + back * moveStep;
        std::memcpy(particle, &moved, sizeof(moved));
        std::memcpy(reinterpret_cast<char*>(particle) + sizeof(moved), &aged, sizeof(aged));
        // The fourth lane, the lifetime, is not the box's.
        low = Min(low, moved);
        high = Max(high, moved);
        ++particle;
    }
    // The sizes are read only when a particle has run out, and the looks not at all: a step reads no line of them
    // otherwise.
    const auto left = static_cast<size_t>(end - first);
    if (left != m_Motions.size()) {
        m_Motions.resize(left);
        m_Sizes.resize(left);
        // With none left, no look is owed a place.
        if (left == 0) {
            m_Looks.clear();
            m_LooksDropped = 0;
        }
    }
    // The box's size is the largest, kept as it changes: a step that did not change it reads no line of the sizes.
    if (topGone) {
        CountTopSize();
        m_BoxSize = m_TopSize;
    }
    m_BoxLow = ToVector3(low);
    m_BoxHigh = ToVector3(high);
}

void ParticleSystem::CountTopSize() {
    m_TopSize = 0;
    m_TopSizeCount = 0;
    for (const float each : m_Sizes) {
        const float size = std::abs(each);
        if (size > m_TopSize) {
            m_TopSize = size;
            m_TopSizeCount = 1;
        } else if (size == m_TopSize) {
            ++m_TopSizeCount;
        }
    }
}

void ParticleSystem::SettleLooks() const {
    // Each death moved the last motion into the dead one's place, and then the list was one shorter.
    for (uint32_t i = 0; i < m_LooksDropped; ++i) {
        m_Looks[m_LooksToDrop[i]] = m_Looks.back();
        m_Looks.pop_back();
    }
    m_LooksDropped = 0;
}

void ParticleSystem::ClearParticles() {
    m_Motions.clear();
    m_Sizes.clear();
    m_Looks.clear();
    m_LooksDropped = 0;
    m_TopSize = 0;
    m_TopSizeCount = 0;
    m_ReadStale = true;
}

Color ParticleSystem::CurrentColor(const Motion& motion, const Look& look) const {
    if (!ColorOverLifetimeEnabled) return look.StartColor;
    return look.StartColor * ColorOverLifetime.Evaluate(motion.Age / motion.Lifetime, look.Random);
}

std::span<const Particle> ParticleSystem::GetParticles() const {
    CatchUpIfWaiting();
    if (!std::exchange(m_ReadStale, false)) return m_Read;
    SettleLooks();
    m_Read.resize(m_Motions.size());
    for (size_t i = 0; i < m_Motions.size(); ++i) {
        const Motion& motion = m_Motions[i];
        const Look& look = m_Looks[i];
        m_Read[i] = {.Position = motion.Position,
                     .Velocity = motion.Velocity,
                     .StartColor = look.StartColor,
                     .CurrentColor = CurrentColor(motion, look),
                     .Size = m_Sizes[i],
                     .Lifetime = motion.Lifetime,
                     .Age = motion.Age,
                     .Random = look.Random};
    }
    return m_Read;
}

void ParticleSystem::Emit(float seconds) {
    double left = seconds;
    const double delay = std::min(m_DelayLeft, left);
    m_DelayLeft -= delay;
    left -= delay;
    const double duration = std::max<double>(Duration, ShortestDuration);
    while (left > 0 && !m_CycleEnded) {
        const double end = std::min(m_Time + left, duration);
        left -= end - m_Time;
        // Bursts that lie ahead, with a rate that emits nothing, leave nothing to read until the next is due.
        if (end > m_NextBurst) EmitCycleSpan(m_Time, end, static_cast<float>(left));
        m_Time = end;
        if (m_Time < duration) continue;
        if (Loop) {
            m_Time = 0;
            m_NextBurst = -std::numeric_limits<float>::infinity();
        } else {
            m_CycleEnded = true;
        }
    }
}

void ParticleSystem::EmitCycleSpan(double from, double to, float secondsAfter) {
    // Switched off, it looks again at each step, as the switch may come back on.
    if (!EmissionEnabled || m_EmitsNothing) {
        m_NextBurst = -std::numeric_limits<float>::infinity();
        return;
    }
    const double duration = std::max<double>(Duration, ShortestDuration);
    const auto ageAt = [&](double birth) { return static_cast<float>(to - birth) + secondsAfter; };
    // The cone's slope, worked out at the span's first particle rather than for each one.
    float slope = -1;

    for (const ParticleBurst& burst : Bursts) {
        for (int cycle = 0; cycle < burst.Cycles; ++cycle) {
            const double time = burst.Time + static_cast<double>(cycle) * burst.Interval;
            if (time < from || time >= to) continue;
            for (int i = 0; i < burst.Count; ++i) EmitAt(time, ageAt(time), slope);
        }
    }

    const double rate = RateOverTime.Mode == ParticleSystemCurveMode::Constant
                            ? RateOverTime.ConstantMax
                            : RateOf(static_cast<float>((from + to) / 2 / duration));
    FindNextBurst(to, rate);
    if (!(rate > 0)) return;
    const double carried = m_RateCarry;
    m_RateCarry += rate * (to - from);
    const auto count = static_cast<int>(std::floor(m_RateCarry + CountTolerance));
    m_RateCarry = std::max(0.0, m_RateCarry - count);
    // Each particle is born where the running count passes a whole number.
    for (int i = 0; i < count; ++i) {
        const double birth = std::clamp(from + (i + 1 - carried) / rate, from, to);
        EmitAt(birth, ageAt(birth), slope);
    }
}

double ParticleSystem::RateOf(float cycleTime) const {
    return RateOverTime.Evaluate(cycleTime, m_RateLerp);
}

void ParticleSystem::FindNextBurst(double to, double rate) {
    // A rate that changes over the cycle, or emits, is read at each step.
    const bool constantRate = RateOverTime.Mode == ParticleSystemCurveMode::Constant ||
                              RateOverTime.Mode == ParticleSystemCurveMode::TwoConstants;
    m_NextBurst = -std::numeric_limits<float>::infinity();
    if (!constantRate || rate > 0) return;
    // The first burst that a span from `to` on would meet, worked out as the span's own test does.
    double next = std::numeric_limits<double>::infinity();
    for (const ParticleBurst& burst : Bursts) {
        if (burst.Count <= 0) continue;
        for (int cycle = 0; cycle < burst.Cycles; ++cycle) {
            const double time = burst.Time + static_cast<double>(cycle) * burst.Interval;
            if (time >= to) next = std::min(next, time);
        }
    }
    // Rounded down, so that the test of a span never passes over the burst.
    auto rounded = static_cast<float>(next);
    if (rounded > next) rounded = std::nextafter(rounded, -std::numeric_limits<float>::infinity());
    m_NextBurst = rounded;
}

void ParticleSystem::EmitAt(double cycleTime, float age, float& slope) {
    const float time = static_cast<float>(cycleTime / std::max<double>(Duration, ShortestDuration));
    // Every particle takes the same number of draws, so a simulation repeats whatever its steps. They are drawn, in
    // their order, from a copy of the generator that stays in registers, and its state is written back once: the start
    // values are worked out after, as a curve's call would otherwise have the state written out before each.
    RandomGenerator draws = m_Random;
    const float lifetimeAt = draws.Value();
    const float speedAt = draws.Value();
    const float sizeAt = draws.Value();
    const float colorAt = draws.Value();
    const float random = draws.Value();
    const Vector2 spread = draws.InsideUnitCircle();
    const Vector2 origin = draws.InsideUnitCircle() * ShapeRadius;
    m_Random = draws;
    const float lifetime = StartLifetime.Evaluate(time, lifetimeAt);
    const float speed = StartSpeed.Evaluate(time, speedAt);
    const float size = StartSize.Evaluate(time, sizeAt);
    const Color color = StartColor.Evaluate(time, colorAt);
    if (std::cmp_greater_equal(m_Motions.size(), MaxParticles) || !(lifetime > age)) return;

    if (slope < 0) slope = std::tan(glm::radians(std::clamp(ShapeAngle, 0.0f, WidestCone)));
    Vector3 position(origin.x, origin.y, 0);
    Vector3 velocity = Normalized(Vector3(spread.x * slope, spread.y * slope, 1)) * speed;
    if (SimulationSpace == ParticleSystemSimulationSpace::World) {
        position = GetTransform()->TransformPoint(position);
        velocity = GetTransform()->TransformDirection(velocity);
    }
    const Motion& born = m_Motions.emplace_back(
        Motion{.Position = position + velocity * age, .Lifetime = lifetime, .Velocity = velocity, .Age = age});
    m_Sizes.push_back(size);
    // The list of looks is brought in line before it grows, so that each dead one's place is still where it was.
    if (m_LooksDropped != 0) SettleLooks();
    m_Looks.push_back({.StartColor = color, .Random = random});
    // Room for every look's place, so that no death has to make it.
    if (m_LooksToDrop.size() < m_Looks.size()) m_LooksToDrop.resize(m_Looks.capacity());
    m_ReadStale = true;
    const float reach = std::abs(size);
    if (reach > m_TopSize) {
        m_TopSize = reach;
        m_TopSizeCount = 1;
    } else if (reach == m_TopSize) {
        ++m_TopSizeCount;
    }
    m_BoxSize = m_TopSize;
    if (m_Motions.size() == 1) {
        m_BoxLow = m_BoxHigh = born.Position;
    } else {
        m_BoxLow = glm::min(m_BoxLow, born.Position);
        m_BoxHigh = glm::max(m_BoxHigh, born.Position);
    }
}

} // namespace engine

QUOR_ENUM(engine::ParticleSystemSimulationSpace, Local, World);
QUOR_ENUM(engine::ParticleSystemStopBehavior, StopEmittingAndClear, StopEmitting);

QUOR_REGISTER(engine::ParticleBurst) {
    QUOR_FIELDS(Time, Count, Cycles, Interval);
}

QUOR_REGISTER(engine::ParticleSystem) {
    QUOR_FIELDS(Duration, Loop, StartDelay, StartLifetime, StartSpeed, StartSize, StartColor, SimulationSpeed,
                UseUnscaledTime, SimulationSpace, PlayOnAwake, MaxParticles, AutoRandomSeed, RandomSeed);
    QUOR_FIELDS(EmissionEnabled, RateOverTime, Bursts, ShapeAngle, ShapeRadius, ColorOverLifetimeEnabled,
                ColorOverLifetime);
}
