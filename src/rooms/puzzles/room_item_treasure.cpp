/*
 * The main player's first contact latches m_Triggered, plays the opening animation and starts a
 * routine that creates the projectile after a short wait.
 */
#include "rooms/puzzles/room_item_treasure.h"

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_context.h"
#include "combat/projectiles/projectile_so.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/so_hit.h"
#include "engine/anim/animator.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "game/game_util.h"

void RoomItemTreasure::OnTriggerEnter(const Ref<engine::Collider>& other) {
    if (m_Triggered || !other) return;
    const auto unit = other->GetComponentInParent<CombatUnit>();
    if (!unit || !GameUtil::IsMainPlayer(*unit)) return;
    // Set before the routine starts, so a second contact during the wait cannot launch another
    // projectile.
    m_Triggered = true;
    if (m_Anim) m_Anim->SetTrigger("Open");
    StartRoutine(DelayTreasure(unit));
}

Routine RoomItemTreasure::DelayTreasure(Ref<CombatUnit> hitter) {
    co_await engine::WaitSeconds(0.5f);
    // The unit may be gone after the wait, hence the test here. With the chest at (5, 0, 5) and
    // the hero at (3, 0, 5), the direction is (2, 0, 0).
    if (!hitter || !m_ProjectilePrefab) co_return;
    const Vector3 position = GetTransform()->Position();
    Projectile2::Create(m_ProjectilePrefab, ProjectileContext{}, m_SpawnSource, position - hitter->GetPosition(),
                        position, m_Hit, hitter, 0, Projectile2::SubProjectileType::Original);
}

QUOR_REGISTER(RoomItemTreasure) {
    QUOR_FIELDS(m_Anim, m_Hit, m_SpawnSource, m_ProjectilePrefab, m_Triggered);
}
