#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {

enum class ReflectionProbeRefreshMode { OnAwake, EveryFrame, ViaScripting };
enum class ReflectionProbeTimeSlicingMode { AllFacesAtOnce, IndividualFaces, NoTimeSlicing };

/// Captures its surroundings for reflections. Reflections are not drawn: a probe only keeps its settings and counts
/// the renders asked of it.
class ReflectionProbe : public Behaviour {
    QUOR_TYPE(ReflectionProbe);

public:
    /// The enabled probes, in the order they were enabled.
    static const std::vector<Ref<ReflectionProbe>>& All();

    /// Asks for a capture now, and gives its number.
    int32_t Render() { return ++m_RenderCount; }
    int32_t RenderCount() const { return m_RenderCount; }

    ReflectionProbeRefreshMode RefreshMode = ReflectionProbeRefreshMode::OnAwake;
    ReflectionProbeTimeSlicingMode TimeSlicingMode = ReflectionProbeTimeSlicingMode::AllFacesAtOnce;
    bool Hdr = true;

private:
    void OnEnable() override;
    void OnDisable() override;

    int32_t m_RenderCount = 0;
};

/// The points at which baked light is sampled for moving objects. Probes are not drawn: a group only keeps its points,
/// which the content tools generate.
class LightProbeGroup : public Behaviour {
    QUOR_TYPE(LightProbeGroup);

public:
    /// In the group's local space.
    std::vector<Vector3> ProbePositions;
};

} // namespace engine
