/*
 * Keeps the list of enabled reflection probes, which a probe joins and leaves as it is enabled and
 * disabled, and registers the fields of both probe classes.
 */
#include "engine/gfx/reflection_probe.h"

#include "engine/base/containers.h"
#include "engine/reflect/register.h"

namespace engine {
namespace {

std::vector<Ref<ReflectionProbe>> s_Enabled;

} // namespace

// This is the live list: enabling or disabling a probe while looping over it changes it under the
// loop.
const std::vector<Ref<ReflectionProbe>>& ReflectionProbe::All() {
    return s_Enabled;
}

void ReflectionProbe::OnEnable() {
    s_Enabled.emplace_back(this);
}

void ReflectionProbe::OnDisable() {
    RemoveFirst(s_Enabled, this);
}

} // namespace engine

QUOR_ENUM(engine::ReflectionProbeRefreshMode, OnAwake, EveryFrame, ViaScripting);
QUOR_ENUM(engine::ReflectionProbeTimeSlicingMode, AllFacesAtOnce, IndividualFaces, NoTimeSlicing);

QUOR_REGISTER(engine::ReflectionProbe) {
    QUOR_FIELDS(RefreshMode, TimeSlicingMode, Hdr);
}

QUOR_REGISTER(engine::LightProbeGroup) {
    QUOR_FIELDS(ProbePositions);
}
