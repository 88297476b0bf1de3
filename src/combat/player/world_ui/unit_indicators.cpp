/*
 * Both markers switch themselves off as the last step of their setup through `TryShow`, which
 * leaves the permission from `SetCanShow` as it was.
 */
#include "combat/player/world_ui/unit_indicators.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(TargetIndicatorUIObject) {}
QUOR_REGISTER(VulnerableIndicatorUIObject) {
    // Content switches the marker through an authored call.
    QUOR_METHOD(ShowVulnerableIndicator);
}

void TargetIndicatorUIObject::OnSetup(UnitWorldUIBehaviour&) {
    TryShow(false);
}

void VulnerableIndicatorUIObject::OnSetup(UnitWorldUIBehaviour&) {
    TryShow(false);
}
