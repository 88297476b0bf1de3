/*
 * Gives a mob spawner its role through a spawner-ID asset. Initialization copies the asset from
 * the layout entry, role choice then reads the role off the asset, and EditorFillData copies the
 * asset back into an entry.
 */
#include "rooms/spawners/room_item_spawner_mob_legacy.h"

#include "combat/enemies/mob_data.h"
#include "engine/reflect/register.h"
#include "rooms/spawners/so_spawner_mob_role.h"

QUOR_REGISTER(Rooms::RoomItemSpawnerMobLegacy) {
    QUOR_FIELDS(m_SpawnerID);
}

QUOR_REGISTER(Rooms::RoomItemSpawnerMobLegacyDataRef) {
    QUOR_FIELDS(m_SpawnerSO, m_SpawnerID);
}

namespace Rooms {

std::string RoomItemSpawnerMobLegacy::SpawnerID() const {
    return m_SpawnerID ? m_SpawnerID->Name() : std::string();
}

void RoomItemSpawnerMobLegacy::OnInitialize() {
    RoomItemSpawnerMobBase::OnInitialize();
    // Without an entry of this type the spawner keeps the ID it already has; an entry whose asset
    // is empty clears it.
    if (const auto entry = Cast<RoomItemSpawnerMobLegacyDataRef>(m_Data)) m_SpawnerID = entry->m_SpawnerSO;
}

void RoomItemSpawnerMobLegacy::EditorFillData(RoomItemSpawnerMobLegacyDataRef& entry) const {
    entry.m_SpawnerSO = m_SpawnerID;
}

UnitSize RoomItemSpawnerMobLegacy::CalculateMaxMobSize() const {
    return UnitSize::Small;
}

bool RoomItemSpawnerMobLegacy::TryChooseRoleInternal(const MobRoleChoiceContext&, Ref<SOSpawnerMobRole>& role) {
    // The context is ignored: the role is the same for every wave and is not tested against the
    // mob set here.
    role = m_SpawnerID ? m_SpawnerID->Role() : nullptr;
    return static_cast<bool>(role);
}

void RoomItemSpawnerMobLegacy::GetSpawnerPositionAndRotation(Vector3& position, Quaternion& rotation) const {
    const auto transform = GetTransform();
    position = transform->Position();
    rotation = engine::LookRotation(-transform->Forward(), transform->Up());
}

std::string RoomItemSpawnerMobLegacyDataRef::GetSpawnerID() const {
    return m_SpawnerSO ? m_SpawnerSO->Name() : std::string();
}

} // namespace Rooms
