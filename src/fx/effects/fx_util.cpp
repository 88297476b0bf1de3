/*
 * Scales, tints and times the particle effects under an object. `Scale` and `SetColor` change the
 * live components in place and ignore a null object, while the two duration functions only read.
 * `CalculateParticalSystemLifetime` takes its lifetime, rate and delay from
 * `GetParticleSystemMinMaxCurveDuration`, which answers with an upper value so that the result
 * covers the longest-lived particles.
 */
#include "fx/effects/fx_util.h"

#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "engine/fx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/reflect/enum.h"
#include "engine/scene/transform.h"

namespace FXUtil {

namespace {

using Core::Util::EPSILON;

// Changes the constants and the curve multiplier alike, so the mode need not be known.
void Multiply(engine::MinMaxCurve& curve, float factor) {
    curve.ConstantMin *= factor;
    curve.ConstantMax *= factor;
    curve.CurveMultiplier *= factor;
}

// Starts at 0, which is also the answer for a curve without keys or with negative ones only.
float LargestKey(const engine::Curve& curve) {
    float largest = 0;
    for (const engine::Keyframe& key : curve.Keys()) largest = std::max(largest, key.Value);
    return largest;
}

} // namespace

void Scale(const Ref<engine::SceneObject>& obj, float factor) {
    if (!obj) return;
    // Factors build up over calls: 2 twice makes 4, and 0.5 takes back one 2.
    obj->GetTransform()->SetLocalScale(obj->GetTransform()->LocalScale() * factor);
    for (const Ref<engine::ParticleSystem>& system : obj->GetComponentsInChildren<engine::ParticleSystem>()) {
        // Rewound before the size changes, so that the replay starts with the new size.
        system->Simulate(0, true, true);
        Multiply(system->StartSize, factor);
        system->Play();
    }
}

void SetColor(const Ref<engine::SceneObject>& obj, const Color& color) {
    if (!obj) return;
    for (const Ref<engine::ParticleSystem>& system : obj->GetComponentsInChildren<engine::ParticleSystem>())
        system->StartColor = color;
    for (const Ref<engine::MeshRenderer>& renderer : obj->GetComponentsInChildren<engine::MeshRenderer>())
        renderer->GetMaterial()->SetColor(color);
}

float GetParticleSystemMinMaxCurveDuration(const engine::ParticleSystem& system, const engine::MinMaxCurve& curve) {
    switch (curve.Mode) {
        case engine::ParticleSystemCurveMode::Constant: return curve.ConstantMax;
        case engine::ParticleSystemCurveMode::Curve:
        case engine::ParticleSystemCurveMode::TwoCurves: return LargestKey(curve.CurveMax);
        case engine::ParticleSystemCurveMode::TwoConstants: return curve.ConstantMax;
    }
    Core::DebugUtil::Error("GameUtil.ParticleSystemMinMaxCurveDuration: MinMaxCurve on particle system named \"",
                           system.GetSceneObject()->Name(), "\" has the unrecognized mode ",
                           engine::EnumName(curve.Mode), ".");
    return 0;
}

float CalculateParticalSystemLifetime(const engine::ParticleSystem& system, float ignoreBeyondThisLimit) {
    const float lifetime = GetParticleSystemMinMaxCurveDuration(system, system.StartLifetime);
    // No rate over time means that only bursts emit. With a lifetime of 2, bursts at 0 and 0.5 end
    // at 2 and 2.5, giving 2.5; a limit of 2.5 drops the second, as reaching the limit is enough,
    // and gives 2.
    if (std::abs(GetParticleSystemMinMaxCurveDuration(system, system.RateOverTime)) <= EPSILON) {
        float longest = 0;
        for (const engine::ParticleBurst& burst : system.Bursts) {
            const float end = burst.Time + lifetime;
            if (ignoreBeyondThisLimit >= 0 && end >= ignoreBeyondThisLimit) continue;
            longest = std::max(longest, end);
        }
        return longest;
    }
    // A particle may be born at the very end of the emission: delay 1, duration 5 and lifetime 2
    // give 8.
    const float whole = GetParticleSystemMinMaxCurveDuration(system, system.StartDelay) + system.Duration + lifetime;
    if (ignoreBeyondThisLimit >= 0 && whole >= ignoreBeyondThisLimit) return 0;
    return whole;
}

} // namespace FXUtil
