#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"

namespace engine {
class ParticleSystem;
class SceneObject;
struct MinMaxCurve;
} // namespace engine

/// Operations on the particle effects under an object.
namespace FXUtil {

/// Multiplies the object's scale and the start size of its particles, and plays them from the start.
void Scale(const Ref<engine::SceneObject>& obj, float factor);
/// Gives every particle system under it that start colour, and every mesh under it that colour.
void SetColor(const Ref<engine::SceneObject>& obj, const Color& color);
/// The longest value that the curve can give, for working out a duration.
float GetParticleSystemMinMaxCurveDuration(const engine::ParticleSystem& system, const engine::MinMaxCurve& curve);
/// How long the system shows something after it starts. A burst-only system lasts until its latest burst's
/// particles die; `ignoreBeyondThisLimit`, when not negative, leaves out the bursts whose particles would outlast it,
/// and gives 0 for a continuous system that would last that long.
float CalculateParticalSystemLifetime(const engine::ParticleSystem& system, float ignoreBeyondThisLimit = -1);

} // namespace FXUtil
