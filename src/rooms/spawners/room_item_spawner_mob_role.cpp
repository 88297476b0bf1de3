/*
 * Picks a mob role for each wave from one of three groups of settings. Initialization copies the
 * groups and their selector from the layout entry. The selector then decides which group the role
 * choice and the display name read; the other two are kept but have no effect. The last step is
 * left to the listed role's own TryChoose or to ChooseRoleExtensions, so a listed role may yield
 * another role, or none.
 */
#include "rooms/spawners/room_item_spawner_mob_role.h"

#include "combat/enemies/mob_data.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"

QUOR_ENUM(Rooms::RoomItemSpawnerMobRole::SettingsType, Basic, Waves, Advanced);

QUOR_REGISTER(Rooms::RoomItemSpawnerMobRole::BasicSettings) {
    QUOR_FIELDS(Role);
}

QUOR_REGISTER(Rooms::RoomItemSpawnerMobRole::WaveSettings) {
    QUOR_FIELDS(LoopWaves, Waves);
}

QUOR_REGISTER(Rooms::RoomItemSpawnerMobRole::Wave) {
    QUOR_FIELDS(Name, ChooseRole, PossibleRoles);
}

QUOR_REGISTER(Rooms::RoomItemSpawnerMobRole::AdvancedSettings) {
    QUOR_FIELDS(EditorName, LoopWaves, Waves);
}

QUOR_REGISTER(Rooms::RoomItemSpawnerMobRole) {
    QUOR_FIELDS(m_Size, m_SettingsType, m_BasicSettings, m_WaveSettings, m_AdvancedSettings);
}

QUOR_REGISTER(Rooms::RoomItemSpawnerMobRoleDataRef) {
    QUOR_FIELDS(m_SettingsType, m_Basic, m_Waves, m_Advanced);
}

namespace Rooms {

void RoomItemSpawnerMobRole::OnInitialize() {
    RoomItemSpawnerMobBase::OnInitialize();
    // The size is not part of the entry, so it stays as it was set on the spawner. Without an
    // entry of this type the spawner's own settings stay too.
    if (const auto entry = Cast<RoomItemSpawnerMobRoleDataRef>(m_Data)) {
        m_SettingsType = entry->m_SettingsType;
        m_BasicSettings = entry->m_Basic;
        m_WaveSettings = entry->m_Waves;
        m_AdvancedSettings = entry->m_Advanced;
    }
    // This must follow the copy: the entry's waves bring their own names, which are replaced here.
    OnValidate();
}

void RoomItemSpawnerMobRole::OnValidate() {
    for (size_t i = 0; i < m_AdvancedSettings.Waves.size(); ++i)
        m_AdvancedSettings.Waves[i].Name = Concat("Wave ", i + 1);
}

void RoomItemSpawnerMobRole::EditorFillData(RoomItemSpawnerMobRoleDataRef& entry) const {
    entry.m_SettingsType = m_SettingsType;
    entry.m_Basic = m_BasicSettings;
    entry.m_Waves = m_WaveSettings;
    entry.m_Advanced = m_AdvancedSettings;
}

// The wave and advanced settings are left as they are; switching the type is what takes them out
// of use.
void RoomItemSpawnerMobRole::SetBasic(Ref<SOSpawnerMobRole> role) {
    m_SettingsType = SettingsType::Basic;
    m_BasicSettings.Role = std::move(role);
}

bool RoomItemSpawnerMobRole::TryChooseRoleInternal(const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& role) {
    role = nullptr;
    switch (m_SettingsType) {
        case SettingsType::Basic: return m_BasicSettings.Role && m_BasicSettings.Role->TryChoose(context, role);
        case SettingsType::Waves: {
            const int count = static_cast<int>(m_WaveSettings.Waves.size());
            if (count == 0) return false;
            int index = context.WaveIndex;
            // With 3 entries, wave index 4 reads entry 1 when looping. Without looping, 4 fails
            // the range test below and the spawner takes no role.
            if (m_WaveSettings.LoopWaves) index = engine::Remainder(index, count);
            // An empty entry gives no role for its wave, so a gap in the list keeps the later
            // waves in place.
            if (index < 0 || index >= count || !m_WaveSettings.Waves[index]) return false;
            return m_WaveSettings.Waves[index]->TryChoose(context, role);
        }
        case SettingsType::Advanced: {
            const int count = static_cast<int>(m_AdvancedSettings.Waves.size());
            if (count == 0) return false;
            int index = context.WaveIndex;
            if (m_AdvancedSettings.LoopWaves) {
                index = engine::Remainder(index, count);
            } else if (index >= count) {
                return false;
            }
            const Wave& wave = At(m_AdvancedSettings.Waves, index);
            return ChooseRoleExtensions::TryChoose(wave.ChooseRole, wave.PossibleRoles, context, role);
        }
    }
    return false;
}

// For example, a wave list of "Archer" and an empty entry, medium size and an ID of 7 give
// "Mob_Archer|None_2x2_7". Wave roles are cut to their short names, while a basic role shows its
// full name.
bool RoomItemSpawnerMobRole::TryGetNameOverride(std::string& name) const {
    std::string label;
    switch (m_SettingsType) {
        case SettingsType::Basic: label = m_BasicSettings.Role ? m_BasicSettings.Role->Name() : "INVALID"; break;
        case SettingsType::Waves:
            if (m_WaveSettings.Waves.empty()) label = "INVALID";
            for (size_t i = 0; i < m_WaveSettings.Waves.size(); ++i) {
                const auto& role = m_WaveSettings.Waves[i];
                label += Concat(i == 0 ? "" : "|", role ? role->GetShortName() : "None");
            }
            break;
        case SettingsType::Advanced:
            label = m_AdvancedSettings.EditorName.empty() ? "Advanced" : m_AdvancedSettings.EditorName;
            break;
    }
    const char* size = m_Size == UnitSize::Small ? "1x1" : m_Size == UnitSize::Medium ? "2x2" : "3x3";
    name = Concat("Mob_", label, "_", size, "_", ID());
    return true;
}

} // namespace Rooms
