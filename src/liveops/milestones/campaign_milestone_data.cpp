/*
 * Registers the campaign and dungeon milestone tables with reflection, and gives their rows
 * lookups and validation. A row stores the ID of its campaign or dungeon and resolves it on each
 * call, while its dispenser is found under a name derived from the row's own ID. Validation reads
 * other tables, which the AddValidationDependencies methods declare.
 */
#include "liveops/milestones/campaign_milestone_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/dungeon_data.h"

QUOR_REGISTER(CampaignMilestoneData) {
    QUOR_FIELDS(m_CampaignID, m_StageIndex, m_DispenserID, m_HasRarityFX);
}
QUOR_REGISTER(DungeonMilestoneData) {
    QUOR_FIELDS(m_DungeonID, m_ChapterIndex, m_DispenserID, m_HasRarityFX);
}
QUOR_REGISTER(CampaignMilestoneCollection) {}
QUOR_REGISTER(DungeonMilestoneCollection) {}
QUOR_REGISTER(CampaignMilestoneDB) {}
QUOR_REGISTER(DungeonMilestoneDB) {}
QUOR_REGISTER(CampaignMilestoneDispenserDataSource) {}
QUOR_REGISTER(CampaignMilestoneDispenserUsedKeyDataSource) {}
QUOR_REGISTER(CampaignMilestoneRewardDataSourceItemAndSet) {}
QUOR_REGISTER(CampaignMilestoneRewardDataSourceTable) {}
QUOR_REGISTER(DungeonMilestoneDispenserDataSource) {}
QUOR_REGISTER(DungeonMilestoneDispenserUsedKeyDataSource) {}
QUOR_REGISTER(DungeonMilestoneRewardDataSourceItemAndSet) {}
QUOR_REGISTER(DungeonMilestoneRewardDataSourceTable) {}

CampaignMilestoneData::CampaignMilestoneData(const CampaignMilestoneData& other)
    : m_CampaignID(other.m_CampaignID),
      m_StageIndex(other.m_StageIndex),
      m_DispenserID(other.m_DispenserID),
      m_HasRarityFX(other.m_HasRarityFX) {
    // ActualDispenser builds its name from m_ID, so a copy without it would look up a different
    // dispenser.
    m_ID = other.m_ID;
}

Ref<CampaignData> CampaignMilestoneData::CampaignData() const {
    return CampaignDB::Get(m_CampaignID);
}

Ref<ItemDispenserData> CampaignMilestoneData::ActualDispenser() const {
    // The lookup uses the name derived from m_ID, not the m_DispenserID field, so changing a row's
    // ID changes which dispenser it finds.
    return ItemDispenserDB::Get(CampaignMilestoneDB::Naming.DispenserID(m_ID));
}

std::string CampaignMilestoneData::OnDataValidate() {
    // An empty string means the row is valid; any other text is the error.
    return CampaignDB::Contains(m_CampaignID) ? std::string() : Concat("Can't find CampaignID: ", m_CampaignID);
}

Ref<DungeonData> DungeonMilestoneData::Dungeon() const {
    return DungeonDB::Get(m_DungeonID);
}

Ref<ItemDispenserData> DungeonMilestoneData::ActualDispenser() const {
    return ItemDispenserDB::Get(DungeonMilestoneDB::Naming.DispenserID(m_ID));
}

std::string DungeonMilestoneData::OnDataValidate() {
    const int32_t floors = DungeonChapterDataDB::GetCollectionCount(m_DungeonID);
    // Both ends are allowed: with 3 floors, 0 to 3 pass while -1 and 4 fail. A dungeon with a
    // count of 0 accepts just 0.
    if (m_ChapterIndex >= 0 && m_ChapterIndex <= floors) return {};
    return Format("Chapter index is out of range, value: {0}", m_ChapterIndex);
}

void CampaignMilestoneDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<CampaignDB>());
}

void DungeonMilestoneDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<DungeonDB>());
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    // OnDataValidate takes its upper limit from this table's count, so the entry must stay while
    // that check does.
    dependencies.push_back(&TypeOf<DungeonChapterDataDB>());
    dependencies.push_back(&TypeOf<ChapterDataDB>());
}
