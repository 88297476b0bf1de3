/*
 * Runs an event's ladder of point rewards: which are reached, which are claimed, and the claiming
 * itself. Progress is not stored in the controller but read from the account inventory on demand,
 * where points, claimed rewards and the high score are all key quantities. Battle, game state and
 * inventory messages drive the rest: they record runs and high scores and keep the event menu's
 * breadcrumb in step with what can be claimed. A claim goes out through ItemService and ends in
 * OnClaimed or OnClaimFailed.
 */
#include "liveops/events/components/event_component_milestone.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/dispensers/async_dispenser_context.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "liveops/breadcrumbs/breadcrumb_utility.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_message.h"
#include "liveops/milestones/milestone_list_item.h"
#include "run/battle_context.h"

QUOR_REGISTER(EventComponentMilestoneData) {
    QUOR_FIELDS(m_MilestoneRewardID, m_PointsID);
}
QUOR_REGISTER(EventComponentMilestoneDB) {}

// The row.

Ref<EventMilestoneRewardCollection> EventComponentMilestoneData::Rewards() const {
    Ref<EventMilestoneRewardCollection> rewards;
    EventMilestoneRewardDB::TryGetCollection(m_MilestoneRewardID, rewards);
    return rewards;
}

Ref<EventPointsData> EventComponentMilestoneData::PointsData() const {
    return EventPointsDB::GetOrDefault(m_PointsID);
}

// The token names follow from the row's ID, so they are not stored with the row.
std::string EventComponentMilestoneData::EvTkNumberRunsName() const {
    // Because the name is built from the row's ID, changing that ID also changes the token, and a
    // count held under the former name is no longer found.
    return Concat(EventTokenData::EVTK_NUMBER_RUNS, "_", m_ID);
}

std::string EventComponentMilestoneData::EvTkHighscore() const {
    return Concat(EventTokenData::EVTK_HIGH_SCORE, "_", m_ID);
}

// Reports the derived token names, which appear in none of the row's fields. They must stay the
// same names that the controller reads and raises.
void EventComponentMilestoneData::AddReferencedIDs(std::vector<std::string>& ids) const {
    ids.push_back(EvTkNumberRunsName());
    ids.push_back(EvTkHighscore());
}

void EventComponentMilestoneData::AddKeyDependencies(std::vector<std::string>& keyIDs) const {
    keyIDs.push_back(m_PointsID);
    // The key that counts the claimed rewards of this ladder; ClaimedCount reads the same one.
    keyIDs.push_back(EventMilestoneRewardDB::Naming.UsedKeyID(m_MilestoneRewardID));
}

Ref<EventControllerBase> EventComponentMilestoneData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentMilestoneController::TryCreate(this, eventState, serverComponent);
}

void EventComponentMilestoneDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventMilestoneRewardDB>());
    dependencies.push_back(&TypeOf<EventPointsDB>());
}

// The controller.

namespace {

// Gives 0 both for a key the player has none of and for a missing inventory; a caller that must
// tell these apart has to look for the inventory itself.
int32_t Held(std::string_view id) {
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    return inventory ? inventory->GetKeyQuantity(id) : 0;
}

} // namespace

// The server state is empty for this component, so there is nothing to take from it. What is
// subscribed here stays bound to this controller until OnDestroy clears it.
void EventComponentMilestoneController::OnInitialize(const Ref<EventComponentEmptyServerState>&) {
    m_IsNewHighScore = false;
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::PostProccessBattleRewards,
                                       Bind(this, &EventComponentMilestoneController::OnPostProcessBattleRewards),
                                       POST_BATTLE_SORT_ORDER);
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeStart,
                                          Bind(this, &EventComponentMilestoneController::OnGameStateChangeStart));
    m_Subscriptions.Add<AccountMessage>(AccountMessage::Type::InventoryUpdated,
                                        Bind(this, &EventComponentMilestoneController::OnInventoryUpdated));
}

void EventComponentMilestoneController::OnDestroy() {
    m_Subscriptions.Clear();
}

const std::string& EventComponentMilestoneController::PointsDataID() const {
    // The method returns a reference, so the fallback has to outlive the call; a local string
    // would leave the caller with a dangling reference.
    static const std::string none;
    const Ref<EventComponentMilestoneData> data = Data();
    return data ? data->PointsID() : none;
}

Ref<EventPointsData> EventComponentMilestoneController::PointData() const {
    const Ref<EventComponentMilestoneData> data = Data();
    return data ? data->PointsData() : nullptr;
}

std::vector<std::pair<std::string, Ref<IEventRewardDataGroup>>>
EventComponentMilestoneController::GetSortedRewardGroups() const {
    const Ref<EventComponentMilestoneData> data = Data();
    if (!data) return {};
    // One group, named by the row's ID. Its collection is passed on without a check, so a caller
    // must be ready for a null group.
    return {{data->ID(), data->Rewards()}};
}

int32_t EventComponentMilestoneController::GetPointsAmount() const {
    return Held(PointsDataID());
}

// Copies the ladder in the collection's order. The index from GetNextClaimableReward is a position
// in this list.
std::vector<Ref<IMilestoneRewardData>> EventComponentMilestoneController::GetMilestoneRewardData() const {
    const Ref<EventComponentMilestoneData> data = Data();
    const Ref<EventMilestoneRewardCollection> ladder = data ? data->Rewards() : nullptr;
    if (!ladder) return {};
    return {ladder->begin(), ladder->end()};
}

// Claims are kept as one count for the whole ladder, not as a flag for each reward.
int32_t EventComponentMilestoneController::ClaimedCount() const {
    const Ref<EventComponentMilestoneData> data = Data();
    return data ? Held(EventMilestoneRewardDB::Naming.UsedKeyID(data->MilestoneRewardID())) : 0;
}

bool EventComponentMilestoneController::HasMilestoneBeenClaimed(const IMilestoneRewardData& reward) const {
    // Without the row or the inventory the answer is false, which here means unknown as much as
    // unclaimed.
    if (!Data() || !Director::Get<AccountInventory>()) return false;
    const auto* row = dynamic_cast<const EventMilestoneRewardData*>(&reward);
    // An event reward is looked up by its own group's count; any other kind of reward falls back
    // to the count of this row's ladder.
    const int32_t claimed = row ? Held(EventMilestoneRewardDB::Naming.UsedKeyID(row->GroupID())) : ClaimedCount();
    return MilestoneTrack::IsClaimed(GetMilestoneRewardData(), claimed, reward);
}

bool EventComponentMilestoneController::CanMilestoneRewardBeClaimed(const IMilestoneRewardData& reward,
                                                                    int32_t pointOffset) const {
    if (!Data() || HasMilestoneBeenClaimed(reward)) return false;
    // The offset lets a caller ask about points not yet in the inventory: with 80 held, an offset
    // of 30 reaches a reward that requires 100. The sum is made in 64 bits so that two large
    // values cannot overflow.
    return int64_t{GetPointsAmount()} + pointOffset >= reward.RequiredPoints();
}

// Takes the first claimable reward in ladder order. With rewards at 10, 20 and 30 points, 25
// points held and the first one claimed, it returns the second with index 1.
Ref<IMilestoneRewardData> EventComponentMilestoneController::GetNextClaimableReward(int32_t& index) const {
    const std::vector<Ref<IMilestoneRewardData>> ladder = GetMilestoneRewardData();
    for (size_t i = 0; i < ladder.size(); ++i) {
        if (CanMilestoneRewardBeClaimed(*ladder[i])) {
            index = static_cast<int32_t>(i);
            return ladder[i];
        }
    }
    index = -1;
    return nullptr;
}

// Looks at points alone, not at claims. Meeting a requirement exactly counts as reached, so 20
// points on a ladder of 10, 20 and 30 give the reward at 30. The result is the nearest target only
// if the ladder is in rising order; null means that every reward is reached.
Ref<IMilestoneRewardData> EventComponentMilestoneController::GetNextTargetReward() const {
    const int32_t points = GetPointsAmount();
    for (const Ref<IMilestoneRewardData>& reward : GetMilestoneRewardData()) {
        if (points < reward->RequiredPoints()) return reward;
    }
    return nullptr;
}

int32_t EventComponentMilestoneController::GetHighestPointReward(Ref<IMilestoneRewardData>& reward) const {
    return MilestoneTrack::HighestPoints(GetMilestoneRewardData(), reward);
}

// Unlike GetHighestPointReward, which searches the whole ladder, this one searches just the
// rewards that can be claimed now.
int32_t EventComponentMilestoneController::GetHighestClaimableReward(Ref<IMilestoneRewardData>& reward) const {
    return MilestoneTrack::HighestPoints(GetClaimableEventMilestoneRewards(), reward);
}

std::vector<Ref<IMilestoneRewardData>> EventComponentMilestoneController::GetClaimableEventMilestoneRewards() const {
    std::vector<Ref<IMilestoneRewardData>> claimable;
    for (const Ref<IMilestoneRewardData>& reward : GetMilestoneRewardData()) {
        if (CanMilestoneRewardBeClaimed(*reward)) claimable.push_back(reward);
    }
    return claimable;
}

MilestonePoint EventComponentMilestoneController::Provide() const {
    const Ref<EventPointsData> points = PointData();
    if (!points) return {{}, {}, {}};
    return {points->NameLoc(), points->DescriptionLoc(), points->PrimaryImageRaw()};
}

void EventComponentMilestoneController::OnPostProcessBattleRewards(BattleMessage::PostProcessBattleRewardData& data) {
    const Ref<EventComponentMilestoneData> row = Data();
    // Battle messages reach the controllers of other events too, so the battle's event must be
    // this one.
    if (!row || !data.Context || data.Context->GetEventID() != EventID()) return;
    const auto points = data.Rewards.find(row->PointsID());
    if (points == data.Rewards.end()) return;
    const int32_t best = Held(row->EvTkHighscore());
    const int32_t run = points->second;
    // The comparison is strict: a run that equals the best is no new high score.
    m_IsNewHighScore = best < run;
    // The server sets the token to the run's points itself; this keeps the device's count in step until it answers.
    if (m_IsNewHighScore) data.Rewards.Increase(row->EvTkHighscore(), int64_t{run} - best);
}

void EventComponentMilestoneController::OnGameStateChangeStart(const GameStateMessage::StateChange& change) {
    const Ref<BattleContext> context = Cast<BattleContext>(change.Context);
    // A change that carries no battle context passes, so the main menu refreshes the breadcrumb
    // however it is reached. A context from another event's battle ends the handling here, for the
    // main menu as well.
    if (context && context->GetEventID() != EventID()) return;
    if (change.State == GameState::MainMenu) {
        UpdateBreadcrumbs();
    } else if (change.State == GameState::Battle) {
        // The run is counted as the change into battle starts, before any result is known, so a
        // lost or abandoned battle counts too.
        if (const Ref<EventComponentMilestoneData> row = Data())
            AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed,
                                  AccountMessage::ClaimData(row->EvTkNumberRunsName(), 1));
    }
}

void EventComponentMilestoneController::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    // Points decide what can be claimed, so transactions that do not touch them are ignored. A
    // claim that changes just the claimed count is therefore not noticed here, and OnClaimed
    // refreshes the breadcrumb itself.
    if (!transaction || !transaction->Delta.contains(PointsDataID())) return;
    OnPointsUpdated();
    UpdateBreadcrumbs();
}

void EventComponentMilestoneController::UpdateBreadcrumbs() const {
    const std::string tags[] = {BreadcrumbUtility::EventMenuTag};
    int32_t index = -1;
    // The breadcrumb is shown exactly while at least one reward can be claimed; the index is
    // required by the call and not used.
    Breadcrumb::GetOrCreate(EventID(), tags)->SetIsAvailable(GetNextClaimableReward(index) != nullptr);
}

// Checks the claim against the device's inventory first, so a reward that is out of reach or
// already claimed is logged and no request is made. Otherwise the reward's ID names the dispenser
// to use, and the outcome arrives later through one of the two callbacks.
void EventComponentMilestoneController::ClaimMilestoneReward(const Ref<MilestoneListItem>& item) {
    const Ref<IMilestoneRewardData> reward = item ? item->MilestoneData() : nullptr;
    if (!reward) return;
    if (!CanMilestoneRewardBeClaimed(*reward)) {
        Core::DebugUtil::Error(Concat(CLAIM_REFUSED_LOG, reward->ID()));
        return;
    }
    const Ref<MilestoneContext> context =
        MilestoneContext::CreateEvent(EventID(), item->MilestoneAnalyticsIndex(), reward->ID());
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(
        AsyncDispenserContext(EventMilestoneRewardDB::Naming.DispenserID(reward->ID()), context),
        Bind(this, &EventComponentMilestoneController::OnClaimed),
        Bind(this, &EventComponentMilestoneController::OnClaimFailed));
}

void EventComponentMilestoneController::OnClaimed(const Ref<ItemDispenserResult>& result) {
    EventMessage::Route(EventMessage::Type::MilestoneRewardClaimed, NullMessageData::Empty);
    MilestoneTrack::PresentRewards(result);
    ClaimedRewardSucceeded();
    UpdateBreadcrumbs();
}

// The breadcrumb is left as it was, since a failed claim presents no rewards and the reward may
// still be open to claim.
void EventComponentMilestoneController::OnClaimFailed(RPC::ErrorType type, int code) {
    Core::DebugUtil::Error(Format(CLAIM_FAILED_LOG, engine::EnumName(type), code));
    ClaimRewardFailed();
}
