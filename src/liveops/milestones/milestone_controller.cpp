/*
 * Decides which rewards of a milestone track are claimed, claimable or next, and pays a reward out
 * through its dispenser. The decisions keep no state: the caller passes the rows in claim order,
 * the number already claimed and the points, and the answers build on IsClaimed. A payout runs
 * asynchronously, and its outcome comes back to the track through ClaimedRewardSucceeded or
 * ClaimRewardFailed.
 */
#include "liveops/milestones/milestone_controller.h"

#include "liveops/events/event_message.h"

#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "items/dispensers/async_dispenser_context.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/item_service.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/tasks/task_message.h"

namespace {

Ref<MilestoneContext> MakeContext(std::string_view first, int32_t index, std::string_view milestoneID) {
    // Joins the three parts with slashes, as in "c1/3/m2". The three factories below share this
    // form, so the text does not tell which of them made it.
    return New<MilestoneContext>(Concat(first, "/", index, "/", milestoneID));
}

} // namespace

Ref<MilestoneContext> MilestoneContext::CreateRoom(std::string_view chapterID, int32_t roomIndex,
                                                   std::string_view milestoneID) {
    return MakeContext(chapterID, roomIndex, milestoneID);
}

Ref<MilestoneContext> MilestoneContext::CreateChapter(std::string_view campaignId, int32_t chapterIndex,
                                                      std::string_view milestoneID) {
    return MakeContext(campaignId, chapterIndex, milestoneID);
}

Ref<MilestoneContext> MilestoneContext::CreateEvent(std::string_view eventID, int32_t index,
                                                    std::string_view milestoneID) {
    return MakeContext(eventID, index, milestoneID);
}

namespace MilestoneTrack {

bool IsClaimed(const Rows& rows, int32_t claimed, const IMilestoneRewardData& data) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // The claimed value is a count from the start of the track, not a list of IDs: with 2
        // claimed, the rows at positions 0 and 1 are claimed and position 2 is not. Reordering
        // rows therefore changes which ones count as claimed.
        if (rows[i]->ID() == data.ID()) return claimed >= static_cast<int64_t>(i) + 1;
    }
    // A row outside the track counts as unclaimed, which leaves CanClaim to decide by points
    // alone.
    return false;
}

bool CanClaim(const Rows& rows, int32_t claimed, int32_t points, const IMilestoneRewardData& data, int32_t offset) {
    // The sum is made in 64 bits so that large points plus an offset cannot overflow. With 40
    // points and an offset of 10, a row that needs 50 can be claimed.
    return !IsClaimed(rows, claimed, data) && int64_t{points} + offset >= data.RequiredPoints();
}

Ref<IMilestoneRewardData> NextClaimable(const Rows& rows, int32_t claimed, int32_t points, int32_t& index) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // With needs of 10, 20 and 40, one claimed and 30 points, this passes over the first row
        // and returns the second with index 1.
        if (CanClaim(rows, claimed, points, *rows[i], 0)) {
            index = static_cast<int32_t>(i);
            return rows[i];
        }
    }
    // Index -1 and a null row go together when nothing can be claimed.
    index = -1;
    return nullptr;
}

Ref<IMilestoneRewardData> NextTarget(const Rows& rows, int32_t claimed, int32_t points) {
    for (const Ref<IMilestoneRewardData>& row : rows) {
        // Looks ahead rather than back: with needs of 10, 20 and 40, none claimed and 20 points,
        // the row at 20 is the target, and the unclaimed row at 10 is passed over.
        if (!IsClaimed(rows, claimed, *row) && row->RequiredPoints() >= points) return row;
    }
    return nullptr;
}

int32_t HighestPoints(const Rows& rows, Ref<IMilestoneRewardData>& rewardData) {
    int32_t best = 0;
    rewardData = nullptr;
    for (const Ref<IMilestoneRewardData>& row : rows) {
        // The comparison lets a later row win a tie and lets a row that needs 0 points count. An
        // empty track gives 0 and a null row.
        if (row->RequiredPoints() >= best) {
            best = row->RequiredPoints();
            rewardData = row;
        }
    }
    return best;
}

void PresentRewards(const Ref<ItemDispenserResult>& result) {
    const Inventory& rewards = result->GetRewards();
    // A dispenser that gave nothing opens no menu; the claim still goes on to its success call.
    if (rewards.empty()) return;
    const std::vector<Inventory::Entry> pairs(rewards.begin(), rewards.end());
    const Ref<ItemDispenserData>& used = result->Dispenser();
    RewardSequenceUtil::SelectAndPlaySequenceMenu(RewardSequenceMenuData::CreateCurrencyOrFullScreen(
        pairs, used ? used->RewardSequenceModelData() : nullptr, nullptr, nullptr, nullptr));
}

void UseDispenser(IMilestoneController& track, const std::string& dispenserID, const Ref<MilestoneContext>& context,
                  std::string_view failureFormat) {
    IMilestoneController* target = &track;
    Director::GetOrCreate<ItemService>()->UseDispenserAsync(
        AsyncDispenserContext(dispenserID, context),
        Bind(target,
             [target](const Ref<ItemDispenserResult>& result) {
                 // The list items of every track re-check their claims on the event message; the tasks tell their
                 // own listeners too.
                 EventMessage::Route(EventMessage::Type::MilestoneRewardClaimed, NullMessageData::Empty);
                 // Both messages go out before the reward menu opens and before the track hears of
                 // the success.
                 TaskMessage::Route(TaskMessage::Type::MilestoneRewardClaimed, TaskMessage::TaskValueChange{});
                 PresentRewards(result);
                 target->ClaimedRewardSucceeded();
             }),
        Bind(target, [target, format = std::string(failureFormat)](RPC::ErrorType type, int code) {
            // The format is held as a string of its own, since the view passed in may be gone when
            // the call fails. Its {0} is the error's name and its {1} the code.
            Core::DebugUtil::Error(Format(format, engine::EnumName(type), code));
            target->ClaimRewardFailed();
        }));
}

} // namespace MilestoneTrack
