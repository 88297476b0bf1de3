/*
 * Places a hit at the height of the unit's center, one model radius toward the main camera;
 * without a camera it stays at the center, with zero direction and normal.
 */
#include "combat/units/hits/hit_location.h"

#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "core/game_util.h"
#include "engine/gfx/camera.h"

HitLocation::HitLocation(const CombatUnit& unit) {
    const Vector3 center = unit.GetCenter();
    Vector3 toCamera{0};
    if (const Ref<engine::Camera> camera = GameUtil::GetMainCamera()) {
        toCamera = camera->GetTransform()->Position() - center;
        toCamera.y = 0;
        // A camera straight above leaves almost no length to normalize; the offset then stays near
        // zero and the origin near the center.
        if (engine::Magnitude(toCamera) >= 1e-5f) toCamera = engine::Normalized(toCamera);
    }
    Origin = center + toCamera * unit.ColliderState()->ModelRadius();
    Direction = -toCamera;
    Normal = toCamera;
}
