/*
 * Registers the dash challenges and their groups for loading, and checks their references to other
 * tables. A challenge row answers for its conditions and its analytics ID, while the challenge
 * table answers for the weekly chest, which belongs to no single row. Both checks return an empty
 * string for valid data and otherwise the first problem found.
 */
#include "liveops/dash/dash_challenge_data.h"

#include <algorithm>

#include "account/account_property_data.h"
#include "core/localization/loc_util.h"
#include "data/values/global_tunables.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "liveops/challenges/challenge_condition_data.h"

QUOR_ENUM(DashChallengeData::Rounding, Up, Down);

QUOR_REGISTER(DashChallengeData) {
    QUOR_FIELDS(m_PlayerProperty, m_TargetPercent, m_RoundingType, m_RoundingValue, m_GroupID, m_RewardDispenserID);
    // The three texts are marked as localization keys, so they hold keys and not the words shown
    // to the player.
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_OriginLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ToastLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_AnalyticsTaskID);
}
QUOR_REGISTER(DashChallengeDB) {}
QUOR_REGISTER(DashChallengeGroupData) {
    QUOR_FIELDS(m_Weight, m_Properties);
    // The three import methods write slots 0, 1 and 2 of m_Properties, which is created with
    // PROPERTY_COUNT slots; a fourth property needs a larger count as well as a method.
    QUOR_METHOD(ImportProperty01);
    QUOR_METHOD(ImportProperty02);
    QUOR_METHOD(ImportProperty03);
}
QUOR_REGISTER(DashChallengeGroupDB) {
    // The server hands out a group of these each day.
    type.Mark(EveryRowReachedAttribute{});
}

Ref<ItemDispenserData> DashChallengeData::RewardDispenser() const {
    return ItemDispenserDB::Get(m_RewardDispenserID);
}

std::string DashChallengeData::OnDataValidate() {
    // A condition is optional, so an empty ID passes and a filled one must name an existing row.
    if (!m_Condition01.empty() && !ChallengeConditionDB::Contains(m_Condition01)) {
        return Concat("Condition01 '", m_Condition01, "' doesn't exist in ChallengeConditionData");
    }
    if (!m_Condition02.empty() && !ChallengeConditionDB::Contains(m_Condition02)) {
        return Concat("Condition02 '", m_Condition02, "' doesn't exist in ChallengeConditionData");
    }
    if (m_AnalyticsTaskID.empty()) return "AnalyticsTaskID cannot be empty";
    return {};
}

// Names the tables that challenge data refers to, among them those that the two OnDataValidate
// methods look up. A check that reads a further table needs it added here.
void DashChallengeDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<AccountPropertyDB>());
    dependencies.push_back(&TypeOf<DashChallengeGroupDB>());
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<ChallengeConditionDB>());
    dependencies.push_back(&TypeOf<GlobalTunableDB>());
}

std::string DashChallengeDB::OnDataValidate() {
    Ref<GlobalTunableData> tunable;
    // The weekly chest is found in two steps: the tunable's string value is the dispenser's ID, so
    // both the tunable and the dispenser it names must exist.
    if (!GlobalTunableDB::TryGet(WeeklyDashRewardDispenser, tunable)) {
        return Concat("No GlobalTunable with ID: ", WeeklyDashRewardDispenser);
    }
    if (!ItemDispenserDB::Contains(tunable->StringValue())) {
        return Concat("No ItemDispenser found with ID: ", tunable->StringValue());
    }
    return {};
}

// Compares whole names, case included. A slot that no import filled stays an empty string and
// takes part in the search.
bool DashChallengeGroupData::HasProperty(std::string_view property) const {
    return std::ranges::find(m_Properties, property) != m_Properties.end();
}
