/*
 * Registers the columns of the task tables with the checks that validation runs on them, and
 * resolves the IDs in those columns to rows of other tables. Lookups that find nothing give null,
 * which callers have to handle. After import, each task row also derives the list of inventory
 * keys it uses from its own columns.
 */
#include "liveops/tasks/task_data.h"

#include "account/account_property_data.h"
#include "core/localization/loc_util.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/keys/currency_data.h"
#include "liveops/challenges/challenge_condition_data.h"

using namespace Data::Validate;

// TaskControllerData::RefreshType() returns these names as text, so renaming a value changes what
// its callers receive.
QUOR_ENUM(TaskControllerData::TaskRefreshType, Daily, Weekly);

QUOR_REGISTER(TaskChallengeData) {
    QUOR_FIELDS(m_Tier);
}

QUOR_REGISTER(TaskChallengeDB) {}

QUOR_REGISTER(TaskMilestoneRewardData) {
    QUOR_FIELDS(m_SetID, m_RequiredPoints);
    // Checks the reference dispenser only. The one a claim uses is found through the row's own ID,
    // in ActualDispenser().
    QUOR_FIELD(m_DispenserID).Mark(String::ForeignKey<ItemDispenserDB>());
    QUOR_FIELDS(m_HasRarityFX);
}

QUOR_REGISTER(TaskMilestoneRewardCollection) {}
QUOR_REGISTER(TaskMilestoneRewardDB) {}

QUOR_REGISTER(TaskControllerData) {
    QUOR_FIELD(m_ChallengeSetID).Mark(String::ForeignKey<TaskChallengeDB>());
    QUOR_FIELD(m_MilestoneSetID).Mark(String::ForeignKey<TaskMilestoneRewardDB>());
    QUOR_FIELDS(m_Enabled, m_StartDate, m_EndDate, m_RefreshType);
    QUOR_FIELD(m_PointsID).Mark(String::ForeignKey<CurrencyDB>());
    // A task may go without a banner, so a blank name passes.
    QUOR_FIELD(m_BannerSpriteName).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELD(m_TitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_DescriptionLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_TabTitleLoc).Mark(LocUtil::LocKeyAttribute{});
    // Filled by OnDataPostImport(), which overwrites whatever the column held.
    QUOR_FIELDS(m_KeyIDs);
}

QUOR_REGISTER(TaskControllerDB) {
    // The server runs every task controller.
    type.Mark(EveryRowReachedAttribute{});
}

QUOR_REGISTER(TaskMilestoneDispenserDataSource) {}
QUOR_REGISTER(TaskMilestoneDispenserUsedKeyDataSource) {}
QUOR_REGISTER(TaskMilestoneRewardDataSourceItemAndSet) {}
QUOR_REGISTER(TaskMilestoneRewardDataSourceTable) {}

Ref<TaskChallengeData> TaskChallengeDB::Get(std::string_view collectionID, std::string_view challengeID) {
    Ref<Collection> set;
    if (!TryGetCollection(collectionID, set)) return nullptr;
    // Walks the set in order and returns the first match, so the cost grows with the size of the
    // set. A challenge that exists only in another set is not found.
    for (const Ref<TaskChallengeData>& row : *set) {
        if (row->ID() == challengeID) return row;
    }
    return nullptr;
}

void TaskChallengeDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<AccountPropertyDB>());
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<ChallengeConditionDB>());
}

Ref<ItemDispenserData> TaskMilestoneRewardData::ActualDispenser() const {
    // Built from the row's ID and not from m_DispenserID, so renaming a reward row also changes
    // the dispenser it looks for.
    return ItemDispenserDB::Get(TaskMilestoneRewardDB::Naming.DispenserID(m_ID));
}

void TaskMilestoneRewardDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
}

std::string TaskControllerData::RefreshType() const {
    return std::string(engine::EnumName(m_RefreshType));
}

Ref<TaskMilestoneRewardCollection> TaskControllerData::MilestoneRewards() const {
    Ref<TaskMilestoneRewardCollection> set;
    // The result can be ignored because a failed lookup leaves the reference null, and that is
    // what the caller gets.
    TaskMilestoneRewardDB::TryGetCollection(m_MilestoneSetID, set);
    return set;
}

Ref<CurrencyData> TaskControllerData::Points() const {
    return CurrencyDB::GetOrDefault(m_PointsID);
}

void TaskControllerData::OnDataPostImport() {
    // Runs after import because both source columns must be filled by then. These are the same two
    // keys that TaskComponentMilestones counts as points and as claims, so a change to the used
    // key's naming reaches both places through Naming.
    m_KeyIDs = {m_PointsID, TaskMilestoneRewardDB::Naming.UsedKeyID(m_MilestoneSetID)};
}

// The same three tables that the ForeignKey marks of TaskControllerData point to; a mark on a
// further table needs its entry here too.
void TaskControllerDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<TaskChallengeDB>());
    dependencies.push_back(&TypeOf<TaskMilestoneRewardDB>());
    dependencies.push_back(&TypeOf<CurrencyDB>());
}
