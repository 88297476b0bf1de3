#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

/// A shorter cycle would make a looping system spin through the wrap-around.
constexpr double ShortestDuration = 0.001;
/// Emission counts sums of small steps, which may fall a hair short of a whole particle.
constexpr double CountTolerance = 1e-4;
constexpr float WidestCone = 89.0f;

} // namespace

void ParticleSystem::OnEnable() {
    if (PlayOnAwake && !m_Playing) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnDestroy() {
    if (m_Renderer && m_Renderer->m_System == this) m_Renderer->m_Tracked = false;
}

void ParticleSystem::ReportParticles() {
    const bool any = !m_Particles.empty();
    if (std::exchange(m_ReportedAny, any) == any || !m_Renderer) return;
    m_Renderer->m_HasParticles = any;
}

void ParticleSystem::Update() {
    if (m_Paused || (!m_Playing && m_Particles.empty())) return;
    Advance((UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * SimulationSpeed);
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
    if (!m_Playing) Restart();
    m_Playing = true;
    m_Paused = false;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (const Ref<ParticleSystem>& system : Family(withChildren)) {
        system->m_Playing = false;
        system->m_Paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system->m_Particles.clear();
        system->ReportParticles();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (const Ref<ParticleSystem>& system : Family(withChildren)) {
        system->m_Particles.clear();
        system->ReportParticles();
    }
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart, bool fixedTimeStep) {
    for (const Ref<ParticleSystem>& system : std::vector(Family(withChildren))) {
        if (restart) {
            system->m_Particles.clear();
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
    if (!withChildren) return IsEmitting() || !m_Particles.empty();
    return std::ranges::any_of(Family(withChildren), [](const Ref<ParticleSystem>& system) {
        return system->IsEmitting() || !system->m_Particles.empty();
    });
}

bool ParticleSystem::IsEmitting() const {
    return m_Playing && !m_CycleEnded;
}

void ParticleSystem::Restart() {
    m_Random.InitState(AutoRandomSeed ? static_cast<int32_t>(Random::Global().NextBits()) : RandomSeed);
    m_Time = 0;
    m_RateCarry = 0;
    m_CycleEnded = false;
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
    AgeParticles(seconds);
    if (m_Playing) Emit(seconds);
    if (m_Playing && m_CycleEnded && m_Particles.empty()) m_Playing = false;
    ReportParticles();
}

void ParticleSystem::AgeParticles(float seconds) {
    for (size_t i = 0; i < m_Particles.size();) {
        Particle& particle = m_Particles[i];
        particle.Age += seconds;
        if (particle.Age >= particle.Lifetime) {
            particle = m_Particles.back();
            m_Particles.pop_back();
            continue;
        }
        particle.Position += particle.Velocity * seconds;
        ++i;
    }
    if (ColorOverLifetimeEnabled && !m_Particles.empty()) m_ColorsStale = true;
}

std::span<const Particle> ParticleSystem::GetParticles() const {
    if (m_ColorsStale) const_cast<ParticleSystem*>(this)->ShadeParticles();
    return m_Particles;
}

void ParticleSystem::ShadeParticles() {
    m_ColorsStale = false;
    for (Particle& particle : m_Particles) {
        particle.CurrentColor =
            particle.StartColor * ColorOverLifetime.Evaluate(particle.Age / particle.Lifetime, particle.Random);
    }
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
        EmitCycleSpan(m_Time, end, static_cast<float>(left));
        m_Time = end;
        if (m_Time < duration) continue;
        if (Loop) {
            m_Time = 0;
        } else {
            m_CycleEnded = true;
        }
    }
}

void ParticleSystem::EmitCycleSpan(double from, double to, float secondsAfter) {
    if (!EmissionEnabled || m_EmitsNothing) return;
    const double duration = std::max<double>(Duration, ShortestDuration);
    const auto ageAt = [&](double birth) { return static_cast<float>(to - birth) + secondsAfter; };

    for (const ParticleBurst& burst : Bursts) {
        for (int cycle = 0; cycle < burst.Cycles; ++cycle) {
            const double time = burst.Time + static_cast<double>(cycle) * burst.Interval;
            if (time < from || time >= to) continue;
            for (int i = 0; i < burst.Count; ++i) EmitAt(time, ageAt(time));
        }
    }

    const double rate = RateOverTime.Evaluate(static_cast<float>((from + to) / 2 / duration), m_RateLerp);
    if (!(rate > 0)) return;
    const double carried = m_RateCarry;
    m_RateCarry += rate * (to - from);
    const auto count = static_cast<int>(std::floor(m_RateCarry + CountTolerance));
    m_RateCarry = std::max(0.0, m_RateCarry - count);
    // Each particle is born where the running count passes a whole number.
    for (int i = 0; i < count; ++i) {
        const double birth = std::clamp(from + (i + 1 - carried) / rate, from, to);
        EmitAt(birth, ageAt(birth));
    }
}

void ParticleSystem::EmitAt(double cycleTime, float age) {
    const float time = static_cast<float>(cycleTime / std::max<double>(Duration, ShortestDuration));
    // Every particle takes the same number of draws, so a simulation repeats whatever its steps.
    const float lifetime = StartLifetime.Evaluate(time, m_Random.Value());
    const float speed = StartSpeed.Evaluate(time, m_Random.Value());
    const float size = StartSize.Evaluate(time, m_Random.Value());
    const Color color = StartColor.Evaluate(time, m_Random.Value());
    const float random = m_Random.Value();
    const Vector2 spread = m_Random.InsideUnitCircle();
    const Vector2 origin = m_Random.InsideUnitCircle() * ShapeRadius;
    if (std::cmp_greater_equal(m_Particles.size(), MaxParticles) || !(lifetime > age)) return;

    const float slope = std::tan(glm::radians(std::clamp(ShapeAngle, 0.0f, WidestCone)));
    Vector3 position(origin.x, origin.y, 0);
    Vector3 velocity = Normalized(Vector3(spread.x * slope, spread.y * slope, 1)) * speed;
    if (SimulationSpace == ParticleSystemSimulationSpace::World) {
        position = GetTransform()->TransformPoint(position);
        velocity = GetTransform()->TransformDirection(velocity);
    }
    m_Particles.emplace_back(Particle{.Position = position + velocity * age,
                                      .Velocity = velocity,
                                      .StartColor = color,
                                      .CurrentColor = color,
                                      .Size = size,
                                      .Lifetime = lifetime,
                                      .Age = age,
                                      .Random = random});
    if (ColorOverLifetimeEnabled) m_ColorsStale = true;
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
