#pragma once

#include <string>

#include "rooms/items/room_item_data_ref.h"
#include "rooms/spawners/room_item_spawner_mob_base.h"

class SOSpawnerID;

namespace Rooms {

/// A mob spawner of the hand-made rooms: its spawner ID gives its role, and legacy encounters fill it by that ID.
/// It takes small mobs only.
class RoomItemSpawnerMobLegacy : public RoomItemSpawnerMobBase {
    QUOR_TYPE(RoomItemSpawnerMobLegacy);

public:
    const Ref<SOSpawnerID>& SpawnerSO() const { return m_SpawnerID; }
    /// The spawner-ID asset's name, or empty without one.
    std::string SpawnerID() const;
    void OnInitialize() override;
    /// Writes the spawner ID back into a layout entry.
    void EditorFillData(class RoomItemSpawnerMobLegacyDataRef& entry) const;

protected:
    UnitSize CalculateMaxMobSize() const override;
    bool TryChooseRoleInternal(const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& role) override;
    /// Faces the way the spawner's back faces.
    void GetSpawnerPositionAndRotation(Vector3& position, Quaternion& rotation) const override;

private:
    Ref<SOSpawnerID> m_SpawnerID;
};

/// The layout entry of a legacy spawner: its spawner ID.
class RoomItemSpawnerMobLegacyDataRef : public RoomItemDataRef {
    QUOR_TYPE(RoomItemSpawnerMobLegacyDataRef);

public:
    /// The asset's name, or empty without one; the text field is not read.
    std::string GetSpawnerID() const;

    Ref<SOSpawnerID> m_SpawnerSO;
    std::string m_SpawnerID;
};

} // namespace Rooms
