/*
 * Works out a task's milestone state on demand from two inventory counts, the points held and the
 * rewards claimed. The queries hand the set's rows and those counts to the shared MilestoneTrack
 * helpers, and a claim must pass the same check before the reward's dispenser is used. The
 * inventory message registered at construction raises OnPointsUpdated, and OnDestroy() takes that
 * registration off again.
 */
#include "liveops/tasks/task_component_milestones.h"

#include "account/account_inventory.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "debug/commands/cheat_message.h"
#include "engine/base/format.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "liveops/milestones/milestone_list_item.h"
#include "liveops/tasks/task_data.h"

TaskComponentMilestones::TaskComponentMilestones(const Ref<TaskController>& task) : TaskComponentBase(task) {
    AccountMessage::RegisterAction(AccountMessage::Type::InventoryUpdated,
                                   Bind(this, &TaskComponentMilestones::OnInventoryUpdated));
}

void TaskComponentMilestones::OnDestroy() {
    AccountMessage::DeregisterAction(AccountMessage::Type::InventoryUpdated,
                                     Bind(this, &TaskComponentMilestones::OnInventoryUpdated));
}

void TaskComponentMilestones::OnInventoryUpdated(const Ref<InventoryTransaction>& transaction) {
    const Ref<TaskController> task = Task();
    // The event carries no amount, so listeners read it back through GetPointsAmount(). A
    // transaction that leaves the points currency out of its delta, such as one that touches other
    // items only, raises nothing.
    if (task && task->Data() && transaction && transaction->Delta.contains(task->Data()->PointsID())) OnPointsUpdated();
}

int32_t TaskComponentMilestones::GetPointsAmount() const {
    const Ref<TaskController> task = Task();
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    // A missing task, table row or inventory reads as 0 points, so callers cannot tell that from
    // an empty balance.
    return task && task->Data() && inventory ? inventory->GetKeyQuantity(task->Data()->PointsID()) : 0;
}

void TaskComponentMilestones::DebugSetMilestonePoints(int32_t points) {
    const Ref<TaskController> task = Task();
    if (!task || !task->Data() || points == GetPointsAmount()) return;
    Inventory delta;
    // The transaction is Signed, so it takes the difference and not the new total: asking for 50
    // with 80 held adds -30. Widening before the subtraction keeps the difference from overflowing
    // 32 bits.
    delta.Increase(task->Data()->PointsID(), int64_t{points} - GetPointsAmount());
    CheatMessage::Route(
        CheatMessage::Type::Transaction,
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), delta));
}

int32_t TaskComponentMilestones::ClaimedCount() const {
    const Ref<TaskController> task = Task();
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    if (!task || !task->Data() || !inventory) return 0;
    // Claims are kept as a number and not as a list of reward IDs, so telling which rewards are
    // claimed depends on the order of the rows in the set.
    return inventory->GetKeyQuantity(TaskMilestoneRewardDB::Naming.UsedKeyID(task->Data()->MilestoneSetID()));
}

std::vector<Ref<IMilestoneRewardData>> TaskComponentMilestones::GetMilestoneRewardData() const {
    std::vector<Ref<IMilestoneRewardData>> rows;
    const Ref<TaskController> task = Task();
    const Ref<TaskMilestoneRewardCollection> set = task && task->Data() ? task->Data()->MilestoneRewards() : nullptr;
    // Copies the rows as interface references, in set order. A missing task, row or set gives an
    // empty list, which callers can loop over without a check.
    if (set) rows.assign(set->begin(), set->end());
    return rows;
}

bool TaskComponentMilestones::HasMilestoneBeenClaimed(const IMilestoneRewardData& reward) const {
    // Tested here because ClaimedCount() returns 0 both without an inventory and with no claims
    // yet.
    if (!Director::Get<AccountInventory>()) return false;
    return MilestoneTrack::IsClaimed(GetMilestoneRewardData(), ClaimedCount(), reward);
}

bool TaskComponentMilestones::CanMilestoneRewardBeClaimed(const IMilestoneRewardData& reward,
                                                          int32_t pointOffset) const {
    // The offset lets a caller count points that are not held yet: with 80 held and an offset of
    // 20, a threshold of 100 passes. The sum is made in 64 bits so that it cannot overflow.
    // Whether earlier rewards were claimed is not tested here.
    return !HasMilestoneBeenClaimed(reward) && int64_t{GetPointsAmount()} + pointOffset >= reward.RequiredPoints();
}

Ref<IMilestoneRewardData> TaskComponentMilestones::GetNextClaimableReward(int32_t& index) const {
    return MilestoneTrack::NextClaimable(GetMilestoneRewardData(), ClaimedCount(), GetPointsAmount(), index);
}

Ref<IMilestoneRewardData> TaskComponentMilestones::GetNextTargetReward() const {
    const int32_t points = GetPointsAmount();
    for (const Ref<IMilestoneRewardData>& row : GetMilestoneRewardData()) {
        // Strictly above, so with 100 points a threshold of 100 is passed over and one of 150 is
        // returned. The first match in set order wins, which is the nearest target only while the
        // rows ascend by threshold. Claims play no part, and the result is null once every
        // threshold is reached.
        if (row->RequiredPoints() > points) return row;
    }
    return nullptr;
}

int32_t TaskComponentMilestones::GetHighestPointReward(Ref<IMilestoneRewardData>& reward) const {
    return MilestoneTrack::HighestPoints(GetMilestoneRewardData(), reward);
}

void TaskComponentMilestones::ClaimMilestoneReward(const Ref<MilestoneListItem>& listItem) {
    if (listItem) ClaimMilestoneReward(listItem->MilestoneData(), listItem->MilestoneAnalyticsIndex());
}

void TaskComponentMilestones::ClaimMilestoneReward(const Ref<IMilestoneRewardData>& reward, int32_t analyticsIndex) {
    const Ref<TaskController> task = Task();
    if (!task || !reward) return;
    // Uses the default offset of 0, so only points already held can pay for a claim.
    if (!CanMilestoneRewardBeClaimed(*reward)) {
        Core::DebugUtil::Error(Concat("Task milestone reward cannot be claimed: ", reward->ID()));
        return;
    }
    // This is the generated dispenser, not the reference one. Its extra slot and roll are for the
    // used key, so one use both grants the reward and counts the claim. Without it the claim stops
    // here with no log.
    const Ref<ItemDispenserData> dispenser = reward->ActualDispenser();
    if (!dispenser) return;
    MilestoneTrack::UseDispenser(*this, dispenser->ID(),
                                 MilestoneContext::CreateEvent(task->ID(), analyticsIndex, reward->ID()),
                                 "Task milestone reward claim failed with error: {0} {1}");
}

MilestonePoint TaskComponentMilestones::Provide() const {
    const Ref<CurrencyData> currency = GetCurrencyData();
    if (!currency) return {"", "", ""};
    return {currency->NameLoc(), currency->DescriptionLoc(), currency->PrimaryImageRaw()};
}

Ref<CurrencyData> TaskComponentMilestones::GetCurrencyData() const {
    const Ref<TaskController> task = Task();
    return task && task->Data() ? task->Data()->Points() : nullptr;
}
