#pragma once

#include "combat/projectiles/projectile_triggers.h"

class LootManager;

/// Passes once "Trigger Time" seconds have gone by while the room's loot could be collected; before that the time
/// does not count. For projectiles that bring loot to the hero.
class RoomDelayTimeTrigger : public ProjectileTrigger {
    QUOR_TYPE(RoomDelayTimeTrigger);

public:
    static inline const SODefinableValue TRIGGER_TIME{"Trigger Time", 0.0f};

    void OnProjectilePlay() override;
    bool Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override { list.push_back(TRIGGER_TIME); }

private:
    Ref<LootManager> m_LootManager;
    float m_Timer = 0;
};

/// The reach test of its base, that passes only while the room's loot can be collected.
class RoomDelayHitboxRadiusTrigger : public UnitHitboxRadiusTrigger {
    QUOR_TYPE(RoomDelayHitboxRadiusTrigger);

public:
    void OnProjectilePlay() override;
    bool Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) override;

private:
    Ref<LootManager> m_LootManager;
};
