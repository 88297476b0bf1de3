#pragma once

#include "engine/scene/behaviour.h"

class HitParams;

/// Runs the death of a unit once a killing blow has landed. It asks the unit's animation tree for the death until a
/// death node holds it; that node ends with the unit's destruction.
class DeathBehaviour : public engine::Behaviour {
    QUOR_TYPE(DeathBehaviour);

public:
    /// Adds the component and kills the unit, unless it is dying already.
    static void SimulateKillUnit(const Ref<HitParams>& hitParams);
    static void KillUnit(const Ref<HitParams>& hitParams, int nodeID) { SimulateKillUnit(hitParams); }

    /// Only for a hit with `DeathBlow`, once.
    void Kill(const Ref<HitParams>& hitParams);
    bool IsDead() const { return m_DeathParams != nullptr; }

private:
    void LateUpdate() override;
    void SendDeath();

    Ref<HitParams> m_DeathParams;
    bool m_Sequenced = false;
    bool m_Finished = false;
};
