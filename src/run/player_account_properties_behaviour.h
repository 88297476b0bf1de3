#pragma once

#include <vector>

#include "combat/projectiles/projectile_hooks.h"
#include "combat/projectiles/projectile_so.h"
#include "core/messaging/message_subscriptions.h"
#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

class HitInstance;
class Projectile2;

/// A designer rule of which of the hero's projectiles count towards her accuracy: a test of their properties.
struct ProjectileHitTracking {
    QUOR_TYPE(ProjectileHitTracking);

    enum class Operation { All = 0, Any = 1, None = 2 };

    /// Throws `InvalidOperationException` for an operation of no name.
    bool Evaluate(const Projectile2& projectile) const;

    Operation m_RequireProjectileProperties = Operation::All;
    SOProjectileProperties m_ProjectileProperties;
};

/// Counts, for the room under way, the hero's tracked projectiles and those of them that hit cleanly, into the run's
/// battle statistics; the run derives her accuracy from the two. It hears of every shot as a trigger source of the
/// hero, and adds no trigger.
class PlayerAccountPropertiesBehaviour : public engine::Behaviour, public IProjectileTriggerSource {
    QUOR_TYPE(PlayerAccountPropertiesBehaviour);

public:
    /// Not bounced, pierced or ricocheted, hit no more than `allowedHits` times, and passing every rule.
    bool Evaluate(Projectile2& projectile, int allowedHits) const;

    int TriggerPriority() const override { return 0; }
    void AddTriggers(Projectile2& projectile, std::vector<Entry>& list) override;
    std::vector<ProjectileTrigger::TriggerForList> GetTriggers() const override;
    int GetInstanceID() const override { return GetSceneObject()->InstanceId(); }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnUnitHit(const Ref<HitInstance>& hit);

    std::vector<ProjectileHitTracking> m_Tracking;
    MessageSubscriptions m_Subscriptions;
};
