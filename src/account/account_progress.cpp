/*
 * Keeps the highest room index reached in each chapter and works out chapter, campaign and overall
 * progress from it on demand, so a campaign has no stored status of its own. Finished battles and
 * the cheat message change the stored map, announce the chapter if it is now complete, and mark
 * the state dirty. A login replaces the map outright.
 */
#include "account/account_progress.h"

#include "account/account_message.h"
#include "account/account_progress_convertor.h"
#include "account/server/login_response.h"
#include "core/util/util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(AccountProgressState) {
    QUOR_FIELDS(m_Progress);
}

QUOR_REGISTER(AccountProgress) {}

void RaiseRoomIndex(ChapterRoomIndices& progress, const std::string& chapterID, int32_t roomIndex) {
    // A new chapter is inserted with roomIndex, which makes the max below a no-op. With 5 already
    // held, an incoming 3 leaves 5 and an incoming 7 gives 7.
    int32_t& held = progress.try_emplace(chapterID, roomIndex).first.value();
    held = std::max(held, roomIndex);
}

int AccountProgress::GetRoomIndex(std::string_view chapterID) const {
    const int32_t* index = FindValue(m_State->Progress(), chapterID);
    return index ? *index : -1;
}

// An unplayed chapter reads as -1, so even a chapter whose last index is 0 stays incomplete until
// room 0 is recorded.
bool AccountProgress::IsChapterComplete(const IChapterData& chapter) const {
    return GetRoomIndex(chapter.ID()) >= chapter.LastRoomIndex();
}

bool AccountProgress::IsChapterComplete(std::string_view chapterID) const {
    return IsChapterComplete(*ChapterDataDB::Get(chapterID));
}

float AccountProgress::GetChapterCompletePercentage(const IChapterData& chapter) const {
    if (!m_State->Progress().contains(chapter.ID())) return 0;
    // Keeps a last index of 0 out of the division below. With index 7 and last index 30, 23.33
    // rounds to 23 and the result is 0.23.
    if (chapter.LastRoomIndex() <= 0) return IsChapterComplete(chapter) ? 1 : 0;
    const double percent = GetRoomIndex(chapter.ID()) * 100.0 / chapter.LastRoomIndex();
    return static_cast<float>(engine::RoundToInt(percent)) / 100;
}

bool AccountProgress::IsCampaignComplete(const CampaignBaseData& campaign) const {
    return GetCampaignCompletedChapters(campaign) == CountOf(campaign.Chapters());
}

// Counts complete chapters wherever they stand, while GetCampaignProgress stops at the first gap:
// for complete, incomplete, complete this gives 2 and that gives 0.
int AccountProgress::GetCampaignCompletedChapters(const CampaignBaseData& campaign) const {
    const auto isComplete = [this](const Ref<IChapterData>& chapter) { return IsChapterComplete(*chapter); };
    return static_cast<int>(std::ranges::count_if(campaign.Chapters(), isComplete));
}

int AccountProgress::GetCampaignProgress(const CampaignBaseData& campaign) const {
    int lastComplete = -1;
    for (const Ref<IChapterData>& chapter : campaign.Chapters()) {
        if (!IsChapterComplete(*chapter)) break;
        ++lastComplete;
    }
    return lastComplete;
}

int AccountProgress::GetCampaignProgress(std::string_view campaignID) const {
    if (campaignID.empty()) throw engine::ArgumentNullException("campaignID");
    return GetCampaignProgress(*CampaignCatalog::GetFromCatalog(campaignID));
}

int AccountProgress::GetHighestCompletedCampaignIndex() const {
    // Searching from the end lets a complete campaign win even if an earlier one is unfinished.
    // With no match, or an empty table, the loop runs out at -1.
    int index = CampaignDB::GetCount() - 1;
    for (; index >= 0; --index) {
        const CampaignData& campaign = *CampaignDB::GetAtIndex(index);
        if (campaign.Chapter() && IsCampaignComplete(campaign)) break;
    }
    return index;
}

int AccountProgress::GetCurrentCampaignIndex() const {
    // With 5 campaigns, none complete gives 0, and a complete last one gives 4 rather than 5.
    return std::min(GetHighestCompletedCampaignIndex() + 1, CampaignDB::GetCount() - 1);
}

float AccountProgress::GetCompletedCampaignChapterProgress() const {
    float progress = 1;
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        const Ref<ChapterData> chapter = campaign->Chapter();
        if (!chapter) continue;
        // Two complete campaigns and a third at 0.4 give 3.4.
        if (!IsCampaignComplete(*campaign)) return progress + GetChapterCompletePercentage(*chapter);
        progress += 1;
    }
    return progress;
}

void AccountProgress::OnCreate() {
    QuorAccountSubstate::OnCreate();
    BattleMessage::RegisterAction(BattleMessage::Type::BattleComplete, Bind(this, &AccountProgress::OnBattleComplete),
                                  BattleMessage::CompletePriority::First);
    // The cheat menu's progress exists only in development builds.
    if (!Core::Util::IsRelease())
        CheatMessage::RegisterAction(CheatMessage::Type::SetChapter, Bind(this, &AccountProgress::OnCheatChapter));
}

void AccountProgress::OnDestroy() {
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleComplete,
                                    Bind(this, &AccountProgress::OnBattleComplete));
    CheatMessage::DeregisterAction(CheatMessage::Type::SetChapter, Bind(this, &AccountProgress::OnCheatChapter));
}

void AccountProgress::OnInitializeFromServer(const LoginResponse& login) {
    const LoginResponse::User& user = login.user;
    m_State->Progress() = user.campaigns_progress.empty()
                              ? user.chapters
                              : AccountProgressConvertor::ConvertToOldFormat(user.campaigns_progress);
}

void AccountProgress::RecordRun(const std::string& chapterID, int roomIndex) {
    // Must come before the announcement, which reads the stored index.
    RaiseRoomIndex(m_State->Progress(), chapterID, roomIndex);
    AnnounceIfComplete(chapterID);
    Dirty();
}

void AccountProgress::OnBattleComplete(const AccountBattleState& battle) {
    if (battle.m_Context && battle.m_Result) RecordRun(battle.m_Context->Chapter(), battle.m_Result->RoomIndex);
}

void AccountProgress::OnCheatChapter(const CheatMessage::SetChapter& cheat) {
    Ref<ChapterData> chapter;
    if (!ChapterDataDB::TryGet(cheat.ID, chapter)) return;
    // Assigns instead of raising, so this can also lower progress. With last index 20, -5 becomes
    // 0 and 50 becomes 20.
    m_State->Progress()[cheat.ID] = std::min(std::max(cheat.RoomIndex, 0), chapter->LastRoomIndex());
    AnnounceIfComplete(cheat.ID);
    Dirty();
}

void AccountProgress::AnnounceIfComplete(const std::string& chapterID) const {
    Ref<ChapterData> chapter;
    // A chapter that ChapterDataDB does not know is never announced, though RecordRun still stores
    // its index.
    if (ChapterDataDB::TryGet(chapterID, chapter) && IsChapterComplete(*chapter))
        AccountMessage::Route(AccountMessage::Type::ChapterComplete, AccountMessage::ChapterComplete{{}, chapterID});
}
