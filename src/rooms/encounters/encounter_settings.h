#pragma once

#include <string>
#include <vector>

#include "engine/base/ref.h"

class SOSpawnerMobRole;

/// The encounters that a designer made for one layout: each a list of waves that share the room's mob budget.
struct EncounterSettings {
    /// A fixed share of a wave's budget for one spawner role.
    struct RoleWeightOverride {
        const Ref<SOSpawnerMobRole>& Role() const { return m_Role; }
        float Weight() const { return m_Weight; }

        Ref<SOSpawnerMobRole> m_Role;
        float m_Weight = 1;
    };

    struct Wave {
        const std::string& Name() const { return m_Name; }
        /// 1 is the whole budget.
        float PercentBudget() const { return m_PercentBudget; }
        const std::vector<RoleWeightOverride>& RoleWeightOverrides() const { return m_RoleWeightOverrides; }

        std::string m_Name;
        float m_PercentBudget = 1;
        std::vector<RoleWeightOverride> m_RoleWeightOverrides;
    };

    struct Encounter {
        const std::string& Name() const { return m_Name; }
        /// Seconds.
        int WaveTime() const { return m_WaveTime; }
        const std::vector<Wave>& Waves() const { return m_Waves; }

        std::string m_Name;
        int m_WaveTime = 0;
        std::vector<Wave> m_Waves;
    };

    const std::vector<Encounter>& Encounters() const { return m_Encounters; }
    /// Whether any encounter has more than one wave.
    bool HasWaves() const;
    /// The global cost limit of the layout's room items, which depends on `HasWaves`.
    int GetRoomItemBudget() const;

    std::vector<Encounter> m_Encounters;
};
