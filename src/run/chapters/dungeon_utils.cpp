/*
 * Answers whether a campaign step's dungeon can be entered, how far the account has got in it, and
 * whether to mark it as new. Each free function starts from the step, looks up its dungeon and the
 * account's progress, and treats a missing one as unavailable or as zero. The reporter class gives
 * the same floor count from a progress object handed to it, but throws on null instead.
 */
#include "run/chapters/dungeon_utils.h"

#include "account/account_progress.h"
#include "data/requirements/requirement_db.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/features/feature_manager.h"
#include "run/chapters/dungeon_data.h"

DungeonTransactionContextBattle::DungeonTransactionContextBattle(const std::string& dungeonID, std::string uuid,
                                                                 std::string_view chapterID, int roomIndex,
                                                                 std::string_view roomID)
    : TransactionContextBattle(std::move(uuid), chapterID, roomIndex, roomID) {
    // Runs once the base has built its own sub-context, so the dungeon goes in front of it:
    // dungeon "D1" over a base value of "X" gives "D1/X".
    SetSubContext(dungeonID + "/" + SubContext());
}

DungeonAccountProgressReporter::DungeonAccountProgressReporter(Ref<AccountProgress> accountProgress)
    : m_AccountProgress(std::move(accountProgress)) {
    if (!m_AccountProgress) throw engine::ArgumentNullException("accountProgress");
}

int DungeonAccountProgressReporter::GetCompletedFloors(const Ref<DungeonData>& dungeon) const {
    if (!dungeon) throw engine::ArgumentNullException("dungeon");
    return m_AccountProgress->GetCampaignCompletedChapters(*dungeon);
}

namespace DungeonUtils {

namespace {

bool IsFeatureLocked() {
    return FeatureManager::Instance()->IsLocked(FeatureTokenData::Dungeons());
}

/// Asks the live table each time, since a hotfix replaces it.
bool MeetsRequirements(const Ref<DungeonData>& dungeon) {
    return dungeon && RequirementDataChecker(RequirementDB::Instance()).MeetsRequirements(dungeon);
}

Ref<DungeonData> DungeonOf(const Ref<CampaignData>& campaign) {
    return campaign ? DungeonDB::GetCampaignDungeon(campaign) : nullptr;
}

} // namespace

bool IsAnyDungeonAvailable() {
    return !IsFeatureLocked() && std::ranges::any_of(DungeonDB::GetValues(), MeetsRequirements);
}

bool IsDungeonAvailable(const Ref<CampaignData>& campaign) {
    if (!campaign || IsFeatureLocked()) return false;
    const Ref<AccountProgress> progress = Director::Get<AccountProgress>();
    return progress && progress->IsCampaignComplete(*campaign) && MeetsRequirements(DungeonOf(campaign));
}

bool IsDungeonUnexplored(const Ref<CampaignData>& campaign) {
    // A completed floor settles the answer before the breadcrumb is looked up, so none is created
    // for a dungeon already begun.
    if (!campaign || GetCompletedDungeonFloors(campaign) > 0) return false;
    const std::string id = campaign->VorrelExploredBreadcrumbID();
    if (Ref<Breadcrumb> explored; Breadcrumb::TryGet(id, explored)) return explored->IsNew();
    // Asking can therefore write state: the breadcrumb is created here, and only a later call can
    // answer true.
    if (IsDungeonAvailable(campaign)) Breadcrumb::GetOrCreate(id, true, true);
    return false;
}

// Zero also stands for a step without a dungeon or for absent account progress.
int GetCompletedDungeonFloors(const Ref<CampaignData>& campaign) {
    const Ref<DungeonData> dungeon = DungeonOf(campaign);
    const Ref<AccountProgress> progress = Director::Get<AccountProgress>();
    return dungeon && progress ? progress->GetCampaignCompletedChapters(*dungeon) : 0;
}

int GetDungeonFloorCount(const Ref<CampaignData>& campaign) {
    const Ref<DungeonData> dungeon = DungeonOf(campaign);
    return dungeon ? dungeon->GetChapters()->Count() : 0;
}

} // namespace DungeonUtils
