/*
 * Gates two projectile triggers on whether loot can be collected. Both fetch the loot manager when
 * the projectile plays and answer false until it allows collecting. From then on, one compares its
 * own timer with a configured time and the other defers to its base's test.
 */
#include "rooms/traps/room_delay_triggers.h"

#include "combat/projectiles/projectile2.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "run/loot/loot_manager.h"

void RoomDelayTimeTrigger::OnProjectilePlay() {
    m_LootManager = Director::GetOrCreate<LootManager>();
    m_Timer = 0;
}

bool RoomDelayTimeTrigger::Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext&) {
    if (!m_LootManager || !m_LootManager->CanCollect()) return false;
    m_Timer += engine::Time::DeltaTime();
    // The comparison is strict: a trigger time of 0 passes on the first collectable evaluation
    // whose frame time is above zero.
    return values.GetFloat(TRIGGER_TIME, projectile.Stats()) < m_Timer;
}

void RoomDelayHitboxRadiusTrigger::OnProjectilePlay() {
    UnitHitboxRadiusTrigger::OnProjectilePlay();
    m_LootManager = Director::GetOrCreate<LootManager>();
}

bool RoomDelayHitboxRadiusTrigger::Evaluate(Projectile2& projectile, const TriggerValues& values,
                                            TriggerContext& context) {
    if (!m_LootManager || !m_LootManager->CanCollect()) return false;
    return UnitHitboxRadiusTrigger::Evaluate(projectile, values, context);
}

QUOR_REGISTER(RoomDelayTimeTrigger) {
    QUOR_FIELDS(m_LootManager, m_Timer);
}

QUOR_REGISTER(RoomDelayHitboxRadiusTrigger) {
    QUOR_FIELDS(m_LootManager);
}
