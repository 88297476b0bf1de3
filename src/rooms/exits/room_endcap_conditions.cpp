/*
 * Conditions that compare the current room's entrance or exit, as m_Entrance chooses, with a
 * configured endcap or variant. Both build their readable text through Describe.
 */
#include "rooms/exits/room_endcap_conditions.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "rooms/current_room.h"
#include "rooms/exits/room_endcap.h"

namespace {

// Gives "RoomEndcap(Exit, NULL)", for example, for an exit condition whose asset is not set.
std::string Describe(std::string_view kind, bool entrance, const Core::SOCacheName* asset) {
    return Concat(kind, "(", entrance ? "Entrance, " : "Exit, ", asset ? asset->Name() : "NULL", ")");
}

} // namespace

bool RoomEndcapCondition::Evaluate(const Ref<ActParams>&) {
    const auto endcap = m_Entrance ? Rooms::CurrentRoom::EntranceEndcap() : Rooms::CurrentRoom::ExitEndcap();
    // An unset m_EndcapType therefore matches when the room reports no endcap.
    return endcap == m_EndcapType;
}

std::string RoomEndcapCondition::ToString() const {
    return Describe("RoomEndcap", m_Entrance, m_EndcapType.Get());
}

bool RoomEndcapVariantCondition::Evaluate(const Ref<ActParams>&) {
    const auto variant = m_Entrance ? Rooms::CurrentRoom::EntranceVariant() : Rooms::CurrentRoom::ExitVariant();
    return variant == m_EndcapVariant;
}

std::string RoomEndcapVariantCondition::ToString() const {
    return Describe("RoomEndcapVariant", m_Entrance, m_EndcapVariant.Get());
}

QUOR_REGISTER(RoomEndcapCondition) {
    QUOR_FIELDS(m_EndcapType, m_Entrance);
}

QUOR_REGISTER(RoomEndcapVariantCondition) {
    QUOR_FIELDS(m_EndcapVariant, m_Entrance);
}
