/*
 * Tracks the challenges of one task and turns account property updates into progress on them. An
 * update reaches the challenges of its property through an index, while ChallengeProgress holds
 * the deltas and hands them back in batches to be sent. Server states and update replies go
 * through TakeOffer(), which replaces the offer and clears the index, and then through
 * ProgressOnStart(). A claim changes nothing locally until its reply arrives, which marks the
 * challenge claimed, plays the rewards and routes the transaction.
 */
#include "liveops/tasks/task_component_challenges.h"

#include "account/account_property_data.h"
#include "account/prefs/account_prefs.h"
#include "analytics/model/analytics_contexts.h"
#include "analytics/model/analytics_message.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/tasks/account_tasks.h"
#include "liveops/tasks/task_data.h"
#include "liveops/tasks/task_message.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"

// The challenge record.

TaskChallengeInfo::TaskChallengeInfo(const Ref<TaskChallengeData>& row, const TaskController& task)
    : m_Data(row), m_ID(row->ID()), m_Target(row->TargetValue()), m_FeatureId(task.ID()), m_Key(row->ID()) {
    // The breadcrumb is created under the challenge ID, so UpdateBreadcrumb() can find it again by
    // m_ID. The availability set here precedes any counts; TakeOffer() calls Set() straight after
    // construction, which works it out again.
    const Ref<Breadcrumb> breadcrumb = Breadcrumb::GetOrCreate(
        m_ID, false, false,
        {BreadcrumbUtility::TaskMenuTag, task.TaskTag(), BreadcrumbUtility::GetTaskChallengeTag(task.ID(), m_ID)});
    breadcrumb->SetIsAvailable(IsClaimable());
}

// With a target of 10, a server count of 12 is held as 10, and an ID missing from the map counts
// as 0. A null claimed map leaves the claimed flag as it is, while a map without this ID clears
// it.
void TaskChallengeInfo::Set(const ChallengeCounts& progress, const OrderedMap<std::string, bool>* claimed) {
    const int32_t* value = FindValue(progress, m_ID);
    m_Progress = std::min(value ? *value : 0, m_Target);
    if (claimed) {
        const bool* isClaimed = FindValue(*claimed, m_ID);
        m_Claimed = isClaimed && *isClaimed;
    }
    UpdateBreadcrumb();
    OnProgressChanged();
}

void TaskChallengeInfo::SetClaimed() {
    // The flag changes first, so whatever OnClaimed() sets off already sees the challenge as
    // claimed.
    m_Claimed = true;
    OnClaimed();
    UpdateBreadcrumb();
}

void TaskChallengeInfo::UpdateBreadcrumb() const {
    // Only looks the breadcrumb up: one that has been removed is not created again.
    if (Ref<Breadcrumb> breadcrumb; Breadcrumb::TryGet(m_ID, breadcrumb)) breadcrumb->SetIsAvailable(IsClaimable());
}

// The component.

TaskComponentChallenges::TaskComponentChallenges(const Ref<TaskController>& task)
    : TaskComponentBase(task), m_Progress(New<ChallengeProgress>(this)) {
    // What is enabled and registered here is undone in OnDestroy() with the same object and method
    // bound, so a new registration needs its counterpart there.
    m_Progress->Enable();
    AccountMessage::RegisterAction(AccountMessage::Type::PropertyUpdated,
                                   Bind(this, &TaskComponentChallenges::OnPropertyUpdated));
    BattleMessage::RegisterAction(BattleMessage::Type::BattleStart, Bind(this, &TaskComponentChallenges::OnBattleStart),
                                  BattleMessage::CompletePriority::Tasks);
}

// Acts only when a run is resumed and the battle has deltas stored for this task; otherwise there
// is nothing to restore.
void TaskComponentChallenges::OnBattleStart(const Ref<BattleContext>&) {
    const auto battle = Director::Get<AccountBattle>();
    const Ref<TaskController> task = Task();
    ChallengeDeltas kept;
    ChallengeDeltas banked;
    if (!AccountPrefs::Resumed() || !battle || !task || !battle->TryGetChallengeTaskComponentData(task->ID(), kept))
        return;
    // The result is not checked: without banked deltas the run resumes with the kept ones alone.
    battle->TryGetChallengeTaskComponentData(task->ID(), banked, true);
    m_Progress->ResumeRun(kept, banked);
}

void TaskComponentChallenges::OnDestroy() {
    m_Progress->Disable();
    AccountMessage::DeregisterAction(AccountMessage::Type::PropertyUpdated,
                                     Bind(this, &TaskComponentChallenges::OnPropertyUpdated));
    BattleMessage::DeregisterAction(BattleMessage::Type::BattleStart,
                                    Bind(this, &TaskComponentChallenges::OnBattleStart));
    for (const auto& [id, info] : m_ChallengeInfo) info->OnDestroy();
}

bool TaskComponentChallenges::CanProgressChallenges() const {
    const Ref<TaskController> task = Task();
    return task && task->Timing().CurrentPhase() == TaskPhase::Active;
}

bool TaskComponentChallenges::TryGetChallengeInfo(std::string_view id, Ref<TaskChallengeInfo>& info) const {
    const Ref<TaskChallengeInfo>* found = FindValue(m_ChallengeInfo, id);
    // The output is null on a miss, which FindChallengeInfo() relies on when it ignores the
    // result.
    info = found ? *found : nullptr;
    return static_cast<bool>(info);
}

std::vector<Ref<TaskChallengeInfo>> TaskComponentChallenges::GetAllChallenges() const {
    std::vector<Ref<TaskChallengeInfo>> all;
    for (const auto& [id, info] : m_ChallengeInfo) all.push_back(info);
    return all;
}

std::vector<Ref<TaskChallengeInfo>> TaskComponentChallenges::GetNonClaimedChallenges() const {
    std::vector<Ref<TaskChallengeInfo>> open;
    for (const auto& [id, info] : m_ChallengeInfo) {
        if (!info->Claimed()) open.push_back(info);
    }
    return open;
}

std::vector<Ref<TaskChallengeInfo>> TaskComponentChallenges::GetInProgressChallenges() const {
    std::vector<Ref<TaskChallengeInfo>> going;
    for (const auto& [id, info] : m_ChallengeInfo) {
        if (info->IsInProgress()) going.push_back(info);
    }
    return going;
}

bool TaskComponentChallenges::TryModifyChallengeProgress(const std::string& id, int32_t delta) {
    return m_Progress->TryModifyChallengeProgress(id, delta);
}

bool TaskComponentChallenges::TrySetChallengeProgress(const std::string& id, int32_t value) {
    return m_Progress->TrySetChallengeProgress(id, value);
}

// The offer.

void TaskComponentChallenges::UpdateFromServer(const TaskStateServer& state) {
    // A state without challenge data is read as empty maps. TakeOffer() then gets a pointer to an
    // empty claimed map, not null, so the claimed flags are cleared.
    static const TaskChallengesServerState None;
    const TaskChallengesServerState& challenges = state.challenge_state ? *state.challenge_state : None;
    TakeOffer(challenges.current_progress, &challenges.current_claimed);
    ProgressOnStart();
}

// Builds the new offer beside the old one and swaps it in at the end. If a and b are held and the
// rows are now b and c, the object for b is reused, so references to it stay good, c is created,
// and a gets OnDestroy(). Progress for an ID that the set lacks is logged and otherwise ignored.
void TaskComponentChallenges::TakeOffer(const ChallengeCounts& progress, const OrderedMap<std::string, bool>* claimed) {
    const Ref<TaskController> task = Task();
    if (!task || !task->Data()) return;
    OrderedMap<std::string, Ref<TaskChallengeInfo>> offer;
    for (const Ref<TaskChallengeData>& row : TaskChallengeDB::Get(task->Data()->ChallengeSetID(), progress)) {
        Ref<TaskChallengeInfo> info;
        if (!TryGetChallengeInfo(row->ID(), info)) info = New<TaskChallengeInfo>(row, *task);
        info->Set(progress, claimed);
        offer.emplace(row->ID(), info);
    }
    for (const auto& [id, info] : m_ChallengeInfo) {
        if (!offer.contains(id)) info->OnDestroy();
    }
    for (const auto& id : progress) {
        if (!offer.contains(id.first))
            LogError(Concat("The server offers the challenge ", id.first, ", which the set ",
                            task->Data()->ChallengeSetID(), " lacks"));
    }
    m_ChallengeInfo = std::move(offer);
    // The index and its slots were laid out from the replaced map, so they must be laid out again
    // before the next count.
    m_Index.Clear();
}

void TaskComponentChallenges::ProgressOnStart() {
    // GetInProgressChallenges() returns its own vector of references, so progress made here cannot
    // disturb the walk.
    for (const Ref<TaskChallengeInfo>& info : GetInProgressChallenges()) {
        const Ref<TaskChallengeData>& row = info->Data();
        if (row) m_Progress->ProgressOnStart(info->Key(), info, *row, row->ModifyType());
    }
}

// Counting and sending.

void TaskComponentChallenges::OnPropertyUpdated(const Ref<AccountMessage::PropertyUpdate>& update) {
    if (!CanProgressChallenges() || !update->Property) return;
    // Every hit of a run comes here. Only the challenges of the update's property are walked, from the index, with
    // what the update offers found once: counting tells nobody until the walk is over, so nothing changes the offer
    // meanwhile.
    if (!m_Index.IsCurrent()) LayOutIndex();
    m_Index.Count(m_Slots, *m_Progress, update->Property, update->Context);
}

void TaskComponentChallenges::LayOutIndex() {
    m_Index.Clear();
    m_Slots.clear();
    for (const auto& [id, info] : m_ChallengeInfo) {
        if (const Ref<TaskChallengeData>& row = info->Data()) {
            // The slot number is the size before push_back(), which is the position the info is
            // about to take: 0 for the first, 1 for the second. A challenge without a row gets no
            // slot, so Add() and push_back() must stay paired.
            m_Index.Add(*row, row->Property().Get(), row->ModifyType(), static_cast<uint32_t>(m_Slots.size()));
            m_Slots.push_back(info.Get());
        }
    }
    m_Index.Finish();
}

Ref<IChallengeInfo> TaskComponentChallenges::FindChallengeInfo(std::string_view key) const {
    Ref<TaskChallengeInfo> info;
    TryGetChallengeInfo(key, info);
    return info;
}

// Success and failure both come back with the batch ID, captured by value, so ChallengeProgress
// can tell which batch was settled even if more was counted since.
void TaskComponentChallenges::SendChallengeUpdate(const ChallengeDeltas& deltas, const std::string& batch) {
    const Ref<TaskController> task = Task();
    if (!task) return;
    New<QuorRPC::Command::TaskChallengeUpdateRequest>(task->ID(), deltas, batch)
        ->RequestResponse<TaskChallengesServerState>(
            Bind(this,
                 [this, batch](const Ref<TaskChallengesServerState>& state) { return OnUpdateReply(batch, state); }),
            Bind(this, [this, batch](RPC::ErrorType, int) { m_Progress->OnUpdateFailed(batch); }));
}

// Passes no claimed map, because an update reply is read for its progress alone and the flags must
// survive. The server's totals are taken before the batch is marked as done, and ProgressOnStart()
// runs last, on the new offer.
bool TaskComponentChallenges::OnUpdateReply(const std::string& batch, const Ref<TaskChallengesServerState>& state) {
    if (!IsValid()) return true;
    // Only what this batch carried is taken off: what was counted meanwhile goes with the next one.
    TakeOffer(state->current_progress, nullptr);
    m_Progress->OnUpdateSucceeded(batch);
    ProgressOnStart();
    return true;
}

void TaskComponentChallenges::RouteProgressChanged(const ChallengeDeltas& deltas) {
    const Ref<TaskController> task = Task();
    TaskMessage::Route(TaskMessage::Type::ChallengesComponentProgressChanged,
                       TaskMessage::TaskValueChange{.TaskID = task ? task->ID() : std::string(), .Context = &deltas});
}

// Marks the account record dirty; the counts themselves are collected later by
// AccountTasks::OnPreWriteToDisk().
void TaskComponentChallenges::OnProgressRecordChanged() {
    if (const Ref<AccountTasks> tasks = Director::Get<AccountTasks>()) tasks->OnProgressRecordChanged();
}

void TaskComponentChallenges::WriteProgressLog(std::string_view context) const {
    std::string text = context.empty() ? "Current_Progress: " : Concat(" - ", context, "\nCurrent_Progress: ");
    for (const auto& [id, info] : m_ChallengeInfo) {
        const std::string property = info->Data() ? info->Data()->PlayerProperty() : std::string();
        text += Concat("\n", id, ": ", property, " - ", info->Progress(), "/", info->Target(), " - ",
                       info->Claimed() ? "True" : "False");
    }
    text += "\n\nDirty_Delta_Progress: ";
    for (const auto& [id, delta] : DirtyChallengeDeltas()) text += Concat("\n", id, ": ", delta);
    Log(text + "\n");
}

// Claims.

void TaskComponentChallenges::ChallengeClaimRequest(const std::string& challengeID) {
    Ref<TaskChallengeInfo> info;
    if (!TryGetChallengeInfo(challengeID, info) || !info->Data()) {
        LogError(Concat("ChallengeClaimRequest() was given ", challengeID, " but no info exist for that id."));
        return;
    }
    ChallengeClaimRequest(info->Data(), nullptr, nullptr);
}

void TaskComponentChallenges::ChallengeClaimRequest(const Ref<TaskChallengeData>& row,
                                                    const Ref<engine::Transform>& flyToStart,
                                                    const Ref<engine::Transform>& flyToTarget) {
    const Ref<TaskController> task = Task();
    if (!task || !row) return;
    // Kept as members because the reward sequence starts only in OnClaimReply(), after this call
    // has returned.
    m_FlyToStart = flyToStart;
    m_FlyToTarget = flyToTarget;
    // The reply looks the challenge up again by ID, since the offer may have been replaced while
    // the request was under way.
    const std::string challengeID = row->ID();
    New<QuorRPC::Command::TaskChallengeClaimRequest>(task->ID(), row)
        ->RequestResponseWithOverlay<TaskComponentChallengeClaimResponse>(
            Bind(this, [this, challengeID](const Ref<TaskComponentChallengeClaimResponse>& response) {
                return OnClaimReply(challengeID, response);
            }));
}

bool TaskComponentChallenges::OnClaimReply(const std::string& challengeID,
                                           const Ref<TaskComponentChallengeClaimResponse>& response) {
    const Ref<TaskController> task = Task();
    Ref<TaskChallengeInfo> info;
    if (!task || !TryGetChallengeInfo(challengeID, info) || !info->Data()) return true;
    const Ref<TaskChallengeData> row = info->Data();
    const Inventory& items = response->rewards.items;
    // Points are read as an item among the rewards; for a task without data they are reported as
    // 0.
    const int32_t points = task->Data() ? items.Quantity(task->Data()->PointsID()) : 0;
    // One new ID goes into both the analytics message and the transaction's context, so the two
    // can be matched.
    const std::string uuid = engine::Guid::NewGuid().ToString();
    AnalyticsMessage::Route(AnalyticsMessage::Type::TaskChallengeRedeemed,
                            AnalyticsMessage::TaskChallengeRedeemed{
                                .ChallengeUUID = uuid, .Task = task, .ChallengeData = row, .AwardedPoints = points});
    // Done before the transaction and progress messages, so their listeners find the challenge
    // claimed.
    info->SetClaimed();

    const Ref<ItemDispenserData> dispenser = ItemDispenserDB::GetOrDefault(row->RewardDispenserID());
    // An empty reward skips the sequence, but the transaction is still routed. The dispenser may
    // be null, in which case the sequence gets no model data.
    if (!items.empty()) {
        const std::vector<Inventory::Entry> pairs(items.begin(), items.end());
        RewardSequenceUtil::SelectAndPlaySequenceMenu(
            RewardSequenceMenuData::CreateCurrencyOrFullScreen(
                pairs, dispenser ? dispenser->RewardSequenceModelData() : nullptr, nullptr, nullptr, m_FlyToTarget),
            m_FlyToStart);
    }
    const auto transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, dispenser, items);
    transaction->ResourceAnalyticsContext = New<TaskChallengeAnalyticsContext>(task->ID(), challengeID, uuid);
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed, transaction);
    // Unlike RouteProgressChanged(), this fills in neither a task ID nor deltas, so listeners must
    // cope without them.
    TaskMessage::Route(TaskMessage::Type::ChallengesComponentProgressChanged, TaskMessage::TaskValueChange{});
    return true;
}
