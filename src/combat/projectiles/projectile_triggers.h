#pragma once

#include <optional>
#include <vector>

#include "combat/projectiles/projectile_trigger.h"
#include "combat/space/hit_box_shapes.h"

/// Passes once the flight has lasted its time, and on every update after.
class TimeTrigger : public ProjectileTrigger {
    QUOR_TYPE(TimeTrigger);

public:
    static inline const SODefinableValue TRIGGER_TIME{"Trigger Time", 0.0f};

    bool Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override { list.push_back(TRIGGER_TIME); }
};

/// Passes in the updates in which a hit box carried along with the projectile finds units that it has not found
/// before. The hit box is made afresh for each flight, from that flight's hit context.
class HitboxTrigger : public ProjectileTrigger {
    QUOR_TYPE(HitboxTrigger);

public:
    static inline const SODefinableValue HIT_BOX{"HitBox", SODefinableValue::ValueType::DataAsset};

    bool Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) override;
    void OnProjectilePlay() override { m_Hitbox.reset(); }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override { list.push_back(HIT_BOX); }

private:
    std::optional<ContinuousHitbox> m_Hitbox;
};

/// Passes when the projectile is inside the circle of a unit: its target, or the hero. It tests every second time.
class UnitHitboxRadiusTrigger : public ProjectileTrigger {
    QUOR_TYPE(UnitHitboxRadiusTrigger);

public:
    enum class TargetUnit { ProjectileTarget = 0, Player = 1 };

    bool Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) override;

    void SetTarget(TargetUnit target) { m_Target = target; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override {}

private:
    TargetUnit m_Target = TargetUnit::ProjectileTarget;
    int m_TimeSlice = -1;
};
