/*
 * Keeps one record per achievement set, counts account property updates towards the current tiers,
 * and exchanges progress and claims with the server. The first server state starts it all: records
 * are built and messages subscribed to, then the kept counts, the confirmed progress and the claim
 * counts go in, and last the challenges still in progress get their chance to count at the start.
 * From then on property updates reach the records through an index of current tiers, laid out
 * again once a claim count has moved. Deltas leave in named batches, and each reply or failure is
 * reported back under its batch's name.
 */
#include "liveops/challenges/achievement_challenge_controller.h"

#include "account/account_property_data.h"
#include "account/prefs/account_prefs.h"
#include "analytics/model/analytics_contexts.h"
#include "analytics/model/analytics_message.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/challenge_check.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"

namespace {

void LogAchievements(std::string_view text) {
    Core::DebugUtil::Log(Concat("[Achievements] ", text));
}

void LogAchievementsError(std::string_view text) {
    Core::DebugUtil::Error(Concat("[Achievements] ", text));
}

} // namespace

// The record.

AchievementChallengeInfo::AchievementChallengeInfo(const Ref<AchievementChallengeCollection>& collection)
    : m_Collection(collection), m_Key(collection->CollectionID()) {
    // The breadcrumb may exist already under this set's ID, so its tag and availability are set
    // again below instead of relying on what it held.
    const Ref<Breadcrumb> breadcrumb =
        Breadcrumb::GetOrCreate(collection->CollectionID(), false, false, {BreadcrumbUtility::AchievementMenuTag});
    breadcrumb->SetTags({BreadcrumbUtility::AchievementMenuTag});
    // Progress and claims are both 0 here, so this is false for a target above 0 until
    // SetProgress() or SetClaimCount() brings the server's numbers.
    breadcrumb->SetIsAvailable(IsClaimable());
}

// Tiers are claimed in order, so the claim count doubles as the index of the next tier. With three
// tiers, 0, 1 and 2 claims give the tier of that index, while 3 or more give index 2 again. The
// collection must hold at least one tier, which is why Initialize() passes over empty ones.
const Ref<AchievementChallengeData>& AchievementChallengeInfo::CurrData() const {
    return m_ClaimCount < MaxClaimCount() ? (*m_Collection)[m_ClaimCount] : LastData();
}

const Ref<AchievementChallengeData>& AchievementChallengeInfo::LastData() const {
    return (*m_Collection)[MaxClaimCount() - 1];
}

// The ratio is not capped: 15 of 10 gives 1.5. A target below 1 gives 0 and so avoids a division
// by zero.
float AchievementChallengeInfo::NormalizedProgress() const {
    return Target() < 1 ? 0.0f : static_cast<float>(m_Progress) / static_cast<float>(Target());
}

// Replaces the progress; nothing is added to it. The value is stored first because the
// breadcrumb's availability is worked out from it.
void AchievementChallengeInfo::SetProgress(int progress) {
    m_Progress = progress;
    UpdateBreadcrumb();
    OnProgressChanged();
}

void AchievementChallengeInfo::SetClaimCount(int count) {
    // Only a real change raises the counter, so a server state that repeats known claim counts
    // does not force a new index layout. OnClaimed() below still runs on every call, changed or
    // not.
    if (count != m_ClaimCount) ++s_TierChanges;
    m_ClaimCount = count;
    UpdateBreadcrumb();
    OnClaimed();
}

void AchievementChallengeInfo::UpdateBreadcrumb() const {
    if (Ref<Breadcrumb> breadcrumb; Breadcrumb::TryGet(m_Collection->CollectionID(), breadcrumb))
        breadcrumb->SetIsAvailable(IsClaimable());
}

// The controller.

AchievementChallengeController::AchievementChallengeController() : m_Progress(New<ChallengeProgress>(this)) {}

// Returns true only for the call that did the work; UpdateFromServer() relies on that to restore
// the kept counts and run the start progress a single time.
bool AchievementChallengeController::Initialize() {
    if (m_Initialized) return false;
    AccountMessage::RegisterAction(AccountMessage::Type::PropertyUpdated,
                                   Bind(this, &AchievementChallengeController::OnPropertyUpdated));
    BattleMessage::RegisterAction(BattleMessage::Type::BattleStart,
                                  Bind(this, &AchievementChallengeController::OnBattleStart),
                                  BattleMessage::CompletePriority::Achievements);
    m_Progress->Enable();
    for (const Ref<AchievementChallengeCollection>& collection : AchievementChallengeDB::GetCollections()) {
        // An empty collection has no tier for CurrData() to return, since its last index would be
        // -1. A set ID already present keeps its existing record.
        if (m_Challenges.contains(collection->CollectionID()) || collection->Count() == 0) continue;
        m_Challenges.emplace(collection->CollectionID(), New<AchievementChallengeInfo>(collection));
    }
    m_Index.Clear();
    m_Initialized = true;
    return true;
}

void AchievementChallengeController::Destroy() {
    if (!m_Initialized) return;
    AccountMessage::DeregisterAction(AccountMessage::Type::PropertyUpdated,
                                     Bind(this, &AchievementChallengeController::OnPropertyUpdated));
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleStart,
                                    Bind(this, &AchievementChallengeController::OnBattleStart));
    m_Progress->Disable();
    m_Challenges.clear();
    // The slots hold raw pointers into the records just released, so the index and the slots have
    // to be emptied along with them.
    m_Index.Clear();
    m_Slots.clear();
}

// Acts only on a resumed run that has stored achievement deltas. The second look-up's result is
// not tested: having nothing banked is no reason to stop, and `banked` starts out empty.
void AchievementChallengeController::OnBattleStart(const Ref<BattleContext>&) {
    const auto battle = Director::Get<AccountBattle>();
    ChallengeDeltas kept;
    ChallengeDeltas banked;
    if (!AccountPrefs::Resumed() || !battle || !battle->TryGetChallengeAchievementData(kept)) return;
    battle->TryGetChallengeAchievementData(banked, true);
    m_Progress->ResumeRun(kept, banked);
}

void AchievementChallengeController::UpdateFromServer(const AchievementStateServer& state,
                                                      const ChallengeProgressRecord* kept) {
    const bool first = Initialize();
    // The kept counts matter only at the start. Once the controller runs, `m_Progress` holds the
    // live counts, and `kept` is ignored.
    if (first && kept) m_Progress->Restore(*kept);
    ApplyProgress(state.current_progress);
    // Counts are absolute, and a set that the state does not name keeps the one it has. An unknown
    // set is logged and passed over, so the rest still apply.
    for (const auto& [setID, count] : state.current_claim_count) {
        Ref<AchievementChallengeInfo> info;
        if (!TryGetChallengeInfo(setID, info)) {
            LogAchievementsError(Concat("Received ", setID, " claimed but challenge does not exist."));
            continue;
        }
        info->SetClaimCount(count);
    }
    if (!first) return;
    // This must follow both the progress and the claim counts, because being in progress depends
    // on the two together. With tiers of 10 and 20, progress 12 and one claim, the target is 20
    // and the set is included; before its claim count was set, the target would be 10 and the set
    // would be left out.
    for (const Ref<AchievementChallengeInfo>& info : GetInProgressChallenges())
        m_Progress->ProgressOnStart(info->Key(), info, *info->CurrData(), info->CurrData()->ModifyType());
}

void AchievementChallengeController::ApplyProgress(const ChallengeCounts& progress) {
    for (const auto& [setID, value] : progress) {
        Ref<AchievementChallengeInfo> info;
        if (!TryGetChallengeInfo(setID, info)) {
            LogAchievementsError(Concat("Received ", setID, " progress but challenge does not exist."));
            continue;
        }
        info->SetProgress(value);
    }
}

// Writes `info` on every call, setting it to null for an unknown ID, so whatever the caller had in
// it does not survive a miss.
bool AchievementChallengeController::TryGetChallengeInfo(std::string_view setID,
                                                         Ref<AchievementChallengeInfo>& info) const {
    const Ref<AchievementChallengeInfo>* found = FindValue(m_Challenges, setID);
    info = found ? *found : nullptr;
    return static_cast<bool>(info);
}

std::vector<Ref<AchievementChallengeInfo>> AchievementChallengeController::GetAllChallenges() const {
    std::vector<Ref<AchievementChallengeInfo>> all;
    for (const auto& [id, info] : m_Challenges) all.push_back(info);
    return all;
}

std::vector<Ref<AchievementChallengeInfo>> AchievementChallengeController::GetNonClaimedChallenges() const {
    std::vector<Ref<AchievementChallengeInfo>> open;
    for (const auto& [id, info] : m_Challenges) {
        if (!info->FullyClaimed()) open.push_back(info);
    }
    return open;
}

// Leaves out a set whose current tier is reached but not yet claimed, which
// GetNonClaimedChallenges() still lists.
std::vector<Ref<AchievementChallengeInfo>> AchievementChallengeController::GetInProgressChallenges() const {
    std::vector<Ref<AchievementChallengeInfo>> going;
    for (const auto& [id, info] : m_Challenges) {
        if (info->IsInProgress()) going.push_back(info);
    }
    return going;
}

bool AchievementChallengeController::TryModifyChallengeProgress(const std::string& setID, int32_t delta) {
    return m_Progress->TryModifyChallengeProgress(setID, delta);
}

bool AchievementChallengeController::TrySetChallengeProgress(const std::string& setID, int32_t value) {
    return m_Progress->TrySetChallengeProgress(setID, value);
}

void AchievementChallengeController::OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update) {
    if (!update->Property) return;
    // Walked from the index, as a task's challenges are: counting tells nobody until the walk is over.
    if (!m_Index.IsCurrent() || m_LaidOutTiers != AchievementChallengeInfo::TierChanges()) LayOutIndex();
    m_Index.Count(m_Slots, *m_Progress, update->Property, update->Context);
}

// Builds the index and the slots together, since an index entry is only a position in `m_Slots`.
// Fully claimed sets are laid out too, under their last tier.
void AchievementChallengeController::LayOutIndex() {
    m_Index.Clear();
    m_Slots.clear();
    for (const auto& [id, info] : m_Challenges) {
        const Ref<AchievementChallengeData>& tier = info->CurrData();
        // The size is read before the push below, so it equals the position the record is about to
        // take: the first gets 0, the second 1.
        m_Index.Add(*tier, tier->Property().Get(), tier->ModifyType(), static_cast<uint32_t>(m_Slots.size()));
        m_Slots.push_back(info.Get());
    }
    m_Index.Finish();
    // Remembers the counter this layout belongs to. If it was 7 and a claim makes it 8, the next
    // property update sees the difference and lays out again.
    m_LaidOutTiers = AchievementChallengeInfo::TierChanges();
}

Ref<IChallengeInfo> AchievementChallengeController::FindChallengeInfo(std::string_view key) const {
    Ref<AchievementChallengeInfo> info;
    TryGetChallengeInfo(key, info);
    return info;
}

// Both callbacks copy the batch name, because they may run after this call has returned and its
// reference is gone. Success applies the confirmed progress before it settles the batch, and takes
// no claim counts from the reply. Failure leaves the records' progress untouched.
void AchievementChallengeController::SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) {
    New<QuorRPC::Command::AchievementChallengeUpdateRequest>(deltas, batch)
        ->RequestResponse<AchievementStateServer>(
            Bind(this,
                 [this, batch](const Ref<AchievementStateServer>& state) {
                     ApplyProgress(state->current_progress);
                     m_Progress->OnUpdateSucceeded(batch);
                     return true;
                 }),
            Bind(this, [this, batch](RPC::ErrorType, int) { m_Progress->OnUpdateFailed(batch); }));
}

// The message carries a pointer to the caller's deltas, not a copy, so a handler that needs them
// after the routing must copy them.
void AchievementChallengeController::RouteProgressChanged(const ChallengeDeltas& deltas) {
    AchievementMessage::Route(AchievementMessage::Type::ChallengeProgressChanged,
                              AchievementMessage::AchievementValueChange{.Context = &deltas});
}

// The counts live in `m_Progress`, but the account substate is what stores them, so it has to be
// told. Without that director nothing is marked for storing.
void AchievementChallengeController::OnProgressRecordChanged() {
    if (const Ref<AccountAchievements> achievements = Director::Get<AccountAchievements>())
        achievements->OnProgressRecordChanged();
}

// Each line ends in progress, target and claim count, such as "12/20 - 1" for 12 of 20 with one
// tier claimed. The unconfirmed deltas are listed apart, as the records' progress does not include
// them.
void AchievementChallengeController::WriteProgressLog(std::string_view context) const {
    std::string text = context.empty() ? "Current_Progress: " : Concat(" - ", context, "\nCurrent_Progress: ");
    for (const auto& [setID, info] : m_Challenges) {
        text += Concat("\n", info->ID(), ": ", info->CurrData()->PlayerProperty(), " - ", info->Progress(), "/",
                       info->Target(), " - ", info->ClaimCount());
    }
    text += "\n\nDirty_Delta_Progress: ";
    for (const auto& [setID, delta] : DirtyChallengeDeltas()) text += Concat("\n", setID, ": ", delta);
    LogAchievements(text);
}

// Claims.

void AchievementChallengeController::ChallengeClaimRequest(const std::string& challengeSetID) {
    Ref<AchievementChallengeInfo> info;
    if (!TryGetChallengeInfo(challengeSetID, info)) {
        LogAchievementsError(
            Concat("ChallengeClaimRequest() was pass ", challengeSetID, " but not challenge exist with that id"));
        return;
    }
    // The tier is chosen at the moment of sending, and whether it is claimable is not checked
    // here.
    ChallengeClaimRequest(info->CurrData());
}

void AchievementChallengeController::ChallengeClaimRequest(const Ref<AchievementChallengeData>& data) {
    // The tier is captured with the request, so the reply is handled for the tier that was asked
    // for, even if the record has moved on since.
    New<QuorRPC::Command::AchievementChallengeClaimRequest>(data)
        ->RequestResponseWithOverlay<AchievementComponentChallengeClaimResponse>(
            Bind(this, [this, data](const Ref<AchievementComponentChallengeClaimResponse>& response) {
                return OnClaimReply(data, response);
            }));
}

bool AchievementChallengeController::OnClaimReply(const Ref<AchievementChallengeData>& tier,
                                                  const Ref<AchievementComponentChallengeClaimResponse>& response) {
    Ref<AchievementChallengeInfo> info;
    if (!TryGetChallengeInfo(tier->SetID(), info)) return true;
    // The count goes up by one on the device; the next full server state sets it outright. From
    // here `info` stands at the next tier, so the analytics and the reward below use `tier` for
    // the one claimed.
    info->SetClaimCount(info->ClaimCount() + 1);
    const std::string uuid = engine::Guid::NewGuid().ToString();
    AnalyticsMessage::Route(
        AnalyticsMessage::Type::AchievementChallengeRedeemed,
        AnalyticsMessage::AchievementChallengeRedeemed{.Controller = this, .ClaimedData = tier, .Info = info});
    const Inventory& items = response->rewards.items;
    const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(tier->RewardDispenserID());
    // Without items no reward sequence is shown, yet the transaction below is still routed. The
    // dispenser may be null, which the sequence allows for by going without a model.
    if (!items.empty()) {
        const std::vector<Inventory::Entry> pairs(items.begin(), items.end());
        RewardSequenceUtil::SelectAndPlaySequenceMenu(RewardSequenceMenuData::CreateCurrencyOrFullScreen(
            pairs, dispenser ? dispenser->RewardSequenceModelData() : nullptr, nullptr, nullptr, nullptr));
    }
    const auto transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, dispenser, items);
    // The context has to be attached before the routing, since listeners get the transaction
    // there.
    transaction->ResourceAnalyticsContext = New<AchievementChallengeAnalyticsContext>(tier->SetID(), tier->ID(), uuid);
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    return true;
}
