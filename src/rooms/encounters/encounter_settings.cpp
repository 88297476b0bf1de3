/*
 * Registers a layout's encounter settings for reflection and picks the room item budget from them:
 * a single encounter with several waves moves the whole layout to the wave budget.
 */
#include "rooms/encounters/encounter_settings.h"

#include <algorithm>

#include "data/values/global_tunables.h"
#include "engine/reflect/register.h"
#include "rooms/spawners/so_spawner_mob_role.h"

bool EncounterSettings::HasWaves() const {
    // Encounters of 1 and 3 waves give true; an empty list gives false, hence the normal budget.
    return std::ranges::any_of(m_Encounters, [](const Encounter& encounter) { return encounter.m_Waves.size() > 1; });
}

int EncounterSettings::GetRoomItemBudget() const {
    return HasWaves() ? GlobalTunableDB::MaxRoomCost_Wave() : GlobalTunableDB::MaxRoomCost_Normal();
}

QUOR_REGISTER(EncounterSettings::RoleWeightOverride) {
    QUOR_FIELDS(m_Role, m_Weight);
}

QUOR_REGISTER(EncounterSettings::Wave) {
    QUOR_FIELDS(m_Name, m_PercentBudget, m_RoleWeightOverrides);
}

QUOR_REGISTER(EncounterSettings::Encounter) {
    QUOR_FIELDS(m_Name, m_WaveTime, m_Waves);
}

QUOR_REGISTER(EncounterSettings) {
    QUOR_FIELDS(m_Encounters);
}
