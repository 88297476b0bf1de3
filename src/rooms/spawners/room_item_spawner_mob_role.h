#pragma once

#include <string>
#include <vector>

#include "rooms/items/room_item_data_ref.h"
#include "rooms/spawners/room_item_spawner_mob_base.h"
#include "rooms/spawners/so_spawner_mob_role.h"

enum class UnitSize;

namespace Rooms {

/// A mob spawner that takes its role from its own settings: one role for every wave, one per wave, or a choice of
/// roles per wave.
class RoomItemSpawnerMobRole : public RoomItemSpawnerMobBase {
    QUOR_TYPE(RoomItemSpawnerMobRole);

public:
    enum class SettingsType { Basic, Waves, Advanced };

    struct BasicSettings {
        Ref<SOSpawnerMobRole> Role;
    };
    struct WaveSettings {
        bool LoopWaves = true;
        /// An entry may be empty.
        std::vector<Ref<SOSpawnerMobRole>> Waves;
    };
    struct Wave {
        std::string Name;
        MobRoleChoice ChooseRole = MobRoleChoice::Randomly;
        /// An entry may be empty.
        std::vector<Ref<SOSpawnerMobRole>> PossibleRoles;
    };
    struct AdvancedSettings {
        std::string EditorName;
        bool LoopWaves = true;
        std::vector<Wave> Waves;
    };

    void OnInitialize() override;
    /// Names each advanced wave by its place, from "Wave 1".
    void OnValidate();
    /// Writes the settings back into a layout entry.
    void EditorFillData(class RoomItemSpawnerMobRoleDataRef& entry) const;
    /// "Mob_", the roles, the size and the ID.
    bool TryGetNameOverride(std::string& name) const override;

    UnitSize Size() const { return m_Size; }
    void SetSize(UnitSize size) { m_Size = size; }
    void SetBasic(Ref<SOSpawnerMobRole> role);

protected:
    UnitSize CalculateMaxMobSize() const override { return m_Size; }
    bool TryChooseRoleInternal(const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& role) override;

private:
    UnitSize m_Size{};
    SettingsType m_SettingsType = SettingsType::Basic;
    BasicSettings m_BasicSettings;
    WaveSettings m_WaveSettings;
    AdvancedSettings m_AdvancedSettings;
};

/// The layout entry of a role spawner: its settings.
class RoomItemSpawnerMobRoleDataRef : public RoomItemDataRef {
    QUOR_TYPE(RoomItemSpawnerMobRoleDataRef);

public:
    RoomItemSpawnerMobRole::SettingsType m_SettingsType = RoomItemSpawnerMobRole::SettingsType::Basic;
    RoomItemSpawnerMobRole::BasicSettings m_Basic;
    RoomItemSpawnerMobRole::WaveSettings m_Waves;
    RoomItemSpawnerMobRole::AdvancedSettings m_Advanced;
};

} // namespace Rooms
