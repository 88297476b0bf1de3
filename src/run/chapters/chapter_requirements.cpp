/*
 * Evaluates conditions about chapters and campaigns, some against the battle in progress and some
 * against the account's stored progress. Validation looks the configured IDs up in the same data
 * that evaluation uses, and returns a message naming an ID that is not there.
 */
#include "run/chapters/chapter_requirements.h"

#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/account_tokens.h"
#include "account/quor_account.h"
#include "engine/reflect/register.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"

Ref<ChapterData> ChapterRequirementBase::Chapter() const {
    return ChapterDataDB::Get(m_ChapterID);
}

std::string ChapterRequirementBase::OnDataValidate() {
    return ChapterDataDB::Contains(m_ChapterID) ? "" : m_ChapterID + " does not exist in the ChapterDataDB";
}

bool ChapterRequirement::Evaluate(const RequirementArgs&) const {
    const auto battle = Director::Get<AccountBattle>();
    // Outside a battle the condition is not met. The context is read only after it has been found
    // valid, so the order of the tests matters.
    return battle && battle->ContextIsValid() && battle->Context()->Chapter() == m_ChapterID;
}

std::vector<std::string> ChapterRequirement::Vars() const {
    return {Chapter()->NameText()};
}

bool ChapterRunRequirement::Evaluate(const RequirementArgs&) const {
    const auto battle = Director::Get<AccountBattle>();
    if (!battle) return false;
    const std::string key = AccountTokenDataDB::GetRunsPerChapterID(battle->Chapter());
    return QuorAccount::Inventory()->GetKeyQuantity(key) > m_NumRuns;
}

std::string ChapterRunRequirement::OnDataValidate() {
    // The count is checked before the chapter, so if both are wrong, the count is what gets
    // reported.
    if (m_NumRuns < 0) return "Run number must be at least 0";
    return ChapterRequirementBase::OnDataValidate();
}

bool ChapterCompleteRequirement::Evaluate(const RequirementArgs&) const {
    const Ref<AccountProgress> progress = QuorAccount::Progress();
    // A room index of -1 asks for the whole chapter to be complete. Any other value asks for
    // progress up to that room: 5 is met at a stored index of 5 or more.
    return m_RoomIndex == -1 ? progress->IsChapterComplete(m_ChapterID)
                             : progress->GetRoomIndex(m_ChapterID) >= m_RoomIndex;
}

Ref<CampaignBaseData> CampaignCompleteRequirement::Campaign() const {
    Ref<CampaignBaseData> campaign;
    // The result of the lookup can be dropped, because an unknown ID leaves the reference null.
    // Both users test for that: Evaluate counts it as not met, and OnDataValidate reports it.
    CampaignCatalog::TryGetFromCatalog(m_CampaignID, campaign);
    return campaign;
}

bool CampaignCompleteRequirement::Evaluate(const RequirementArgs&) const {
    const Ref<CampaignBaseData> campaign = Campaign();
    return campaign && QuorAccount::Progress()->IsCampaignComplete(*campaign);
}

std::string CampaignCompleteRequirement::OnDataValidate() {
    return Campaign() ? "" : m_CampaignID + " does not exist in the Campaign catalog";
}

namespace {

/// The chapter kinds read the chapter table, and the campaign kind the campaign catalogue.
void AddChapterTables(TypeList& dependencies) {
    // The validations above look their IDs up in these sources. A kind that reads a further table
    // has to have it added here.
    dependencies.push_back(&TypeOf<ChapterDataDB>());
    CampaignCatalog::AddValidationDependenciesAndSelf(dependencies);
}

} // namespace

QUOR_REGISTER(ChapterRequirementBase) {
    type.Abstract();
    type.Mark(RequirementValidationDependencies{&AddChapterTables});
    QUOR_FIELDS(m_ChapterID);
    QUOR_METHOD(ImportReqVar01);
}

// Has no fields of its own to list: m_ChapterID is registered with the base.
QUOR_REGISTER(ChapterRequirement) {}

QUOR_REGISTER(ChapterRunRequirement) {
    QUOR_FIELDS(m_NumRuns);
    QUOR_METHOD(ImportReqVar02);
}

QUOR_REGISTER(ChapterCompleteRequirement) {
    QUOR_FIELDS(m_RoomIndex);
    QUOR_METHOD(ImportReqVar02);
}

QUOR_REGISTER(CampaignCompleteRequirement) {
    QUOR_FIELDS(m_CampaignID);
    QUOR_METHOD(ImportReqVar01);
}
