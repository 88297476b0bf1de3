/*
 * Registers the columns of the workshop's level, status, cycle and reward tables and checks the
 * rows that can be wrong. A check returns an empty text for a good row and otherwise a message
 * that names the column. Cycle rows refer to statuses and reward rows to dispensers, so their
 * tables declare those others as validation dependencies.
 */
#include "meta/workshop/workshop_data.h"

#include <charconv>

#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"

QUOR_REGISTER(WorkshopLevelData) {
    QUOR_FIELDS(m_BaseCycleTime);
}
QUOR_REGISTER(WorkshopLevelDB) {}
QUOR_REGISTER(WorkshopStatusData) {
    QUOR_FIELDS(m_Speed);
    QUOR_FIELD(m_NameLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_TypeLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_PrimaryImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
}
QUOR_REGISTER(WorkshopStatusDB) {}
QUOR_REGISTER(WorkshopCycleData) {
    QUOR_FIELDS(m_CycleIndex, m_Status);
}
QUOR_REGISTER(WorkshopCycleDB) {
    // The server runs every workshop cycle.
    type.Mark(EveryRowReachedAttribute{});
}
QUOR_REGISTER(WorkshopRewardData) {
    QUOR_FIELDS(m_RewardDispenserID);
}
QUOR_REGISTER(WorkshopRewardDB) {}

// The whole ID must be used up by the parse: "12" gives 12, while "12a" stops at the letter and
// gives 0. An empty ID and a number too large for an int give 0 as well.
int WorkshopLevelData::Level() const {
    int level = 0;
    const std::string& id = ID();
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), level);
    return error == std::errc{} && end == id.data() + id.size() ? level : 0;
}

std::string WorkshopLevelData::OnDataValidate() {
    if (Level() < 1) return "column ID: a workshop level is a whole number from 1";
    // Written as a negation so that NaN fails too; `m_BaseCycleTime <= 0` would let it pass.
    if (!(m_BaseCycleTime > 0)) return "column BaseCycleTime: a cycle must last longer than 0 seconds";
    return {};
}

std::string WorkshopStatusData::NameLoc() const {
    return LocUtil::Localize(m_NameLoc);
}

std::string WorkshopStatusData::TypeLoc() const {
    return LocUtil::Localize(m_TypeLoc);
}

std::string WorkshopStatusData::DescriptionLoc() const {
    return LocUtil::Localize(m_DescriptionLoc);
}

std::string WorkshopCycleData::OnDataValidate() {
    if (m_CycleIndex < 1) return "column CycleIndex: a cycle is counted from 1";
    if (!WorkshopStatusDB::Contains(m_Status)) return Concat("column Status: there is no status '", m_Status, "'");
    return {};
}

// The row check looks each status up in `WorkshopStatusDB`, so that table is a dependency of this
// one.
void WorkshopCycleDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<WorkshopStatusDB>());
}

Ref<ItemDispenserData> WorkshopRewardData::ActualDispenser() const {
    return ItemDispenserDB::GetOrDefault(m_RewardDispenserID);
}

// Relies on `ActualDispenser` coming back empty for an ID that leads to no dispenser.
std::string WorkshopRewardData::OnDataValidate() {
    if (!ActualDispenser()) {
        return Concat("column RewardDispenserID: there is no dispenser '", m_RewardDispenserID, "'");
    }
    return {};
}

void WorkshopRewardDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
}
