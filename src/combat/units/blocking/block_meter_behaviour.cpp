/*
 * Decides what a block does to a hit: an ignore-block property breaks it from any side, and other
 * hits are blocked when their origin lies within the arc around the unit's facing, with height
 * left out.
 */
#include "combat/units/blocking/block_meter_behaviour.h"

#include <cmath>

#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(BlockMeterBehaviour) {
    QUOR_FIELDS(m_BlockArcDegrees, m_IgnoreBlock);
}

void BlockMeterBehaviour::OnAppyHit(HitInstance& hit) {
    if (!IsBlocking()) return;
    if (hit.Info()->Properties().ContainsAny(m_IgnoreBlock)) return hit.AddResult(HitResult::BlockBreak);
    const float arc = m_BlockArcDegrees.Value();
    if (arc >= 359.9f) return hit.AddResult(HitResult::Blocked);
    Vector3 toHit = hit.GetHitLocation().Origin - m_Unit->GetRootPosition();
    toHit.y = 0;
    Vector3 facing = m_Unit->GetRootTransform()->Forward();
    facing.y = 0;
    const float cosine = engine::Dot(engine::Normalized(toHit), engine::Normalized(facing));
    // Half the arc lies on each side. An arc of 120 gives a limit of cos 60 = 0.5: a hit 45
    // degrees off the facing (0.71) is blocked, one at 90 degrees (0) is not.
    if (cosine < std::cos(arc * 0.5f * engine::Deg2Rad)) return;
    hit.AddResult(HitResult::Blocked);
}
