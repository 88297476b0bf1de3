/*
 * Reports live events, their exchanges and challenges, task challenges, achievements and store
 * offer popups. Each handler is a stateless function that receives a message payload, builds an
 * attribute map from it and passes the map to AnalyticsManager::SendEvent. Exchange and challenge
 * redemptions also go through AddMilestoneControllerAttributes, which adds the points total and
 * any milestone the award reaches. The subscribe method at the end ties every handler to its
 * message type, and nothing is sent until it has run.
 */
#include <cmath>

#include "account/account_property_data.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "core/util/timers.h"
#include "engine/reflect/enum.h"
#include "engine/text/localizer.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/challenges/achievement_data.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/components/event_component_exchanges.h"
#include "liveops/events/components/event_component_store_offer.h"
#include "liveops/events/event_exchange_set_data.h"
#include "liveops/events/event_message.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_store_offer_director.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_reward_data.h"
#include "liveops/tasks/task_component_milestones.h"
#include "liveops/tasks/task_controller.h"
#include "liveops/tasks/task_data.h"

namespace {

constexpr double SecondsPerDay = 86400;

/// Days begun since the start, so that the first day is 1.
int32_t GetCurrentDay(double secondsSinceActive) {
    // Rounding up means 90,000 seconds, about 1.04 days, gives 2, while exactly 86,400 still gives
    // 1. An elapsed time of 0 gives 0, which is also what a challenge without an event reports.
    return static_cast<int32_t>(std::ceil(secondsSinceActive / SecondsPerDay));
}

// A challenge or achievement need not have a property, so null is reported as NA.
std::string GetPropertyID(const Ref<AccountPropertyData>& property) {
    return property ? property->ID() : std::string(AnalyticsUtil::NA);
}

// The result starts as null and stays null when the controller has no event. Callers pass it on
// unchecked because AddMilestoneControllerAttributes accepts null.
Ref<IMilestoneController> GetEventMilestones(const EventControllerBase& controller) {
    Ref<IMilestoneController> milestones;
    if (const Ref<EventState> event = controller.Event()) event->TryGetController(milestones);
    return milestones;
}

void OnEventPhaseAnalytics(const EventState& event) {
    const EventTiming& timing = event.Timing();
    const EventPhase phase = timing.CurrentPhase();
    // The reported start and end belong to the current phase, not to the event as a whole. Any
    // phase other than Pre and Post uses the main range.
    const TimeRange range = phase == EventPhase::Pre    ? timing.PreRange()
                            : phase == EventPhase::Post ? timing.PostRange()
                                                        : timing.MainRange();
    AnalyticAttributes attributes{
        {"s__liveops_id", event.EventID()},
        {"s__liveops_phase", EnumName(phase)},
        {"d__liveops_start_time", range.StartString()},
        {"d__liveops_end_time", range.EndString()},
    };
    AnalyticsManager::Instance()->SendEvent("liveops_scheduled", std::move(attributes));
}

void OnEventExchangeRedeem(const AnalyticsMessage::EventExchangeRedeemed& redeemed) {
    // Controller and SetData are dereferenced unchecked here, so whoever sends the message must
    // fill in both.
    const EventComponentExchangesController& exchanges = *redeemed.Controller;
    const EventExchangeSetData& set = *redeemed.SetData;
    const int32_t frequency = exchanges.ListRefreshFrequency();
    const Ref<EventState> event = exchanges.Event();
    // Cut to whole seconds so that the set number below comes from integer division. A missing
    // event counts as 0 seconds.
    const auto secondsActive = static_cast<int64_t>(event ? event->Timing().TimeElapsedSinceActive() : 0);
    // The set number is how many full refresh periods have passed: 9,000 seconds at a frequency of
    // 3,600 gives set 2. A frequency of 0 means set 0 and also avoids dividing by zero. The redeem
    // total adds one to Count, so a Count of 2 is reported as 3.
    AnalyticAttributes attributes{
        {"s__liveops_id", exchanges.EventID()},
        {"s__exchange_uuid", redeemed.ExchangeUUID},
        {"i32__exchange_set", frequency == 0 ? 0 : static_cast<int32_t>(secondsActive / frequency)},
        {"s__exchange_id", set.ID()},
        {"i32__redeem_total", redeemed.Count + 1},
        {"i32__redeem_limit", set.ExchangeLimit()},
        {"s__dispenser_id", set.ItemDispenserID()},
    };
    AnalyticsManager::AddMilestoneControllerAttributes(attributes, GetEventMilestones(exchanges).Get(),
                                                       set.AwardedPoints());
    AnalyticsManager::Instance()->SendEvent("exchange_redeemed", std::move(attributes));
}

// Shares the "challenge_redeemed" event with OnTaskChallengeRedeem, so both must fill the same
// keys. An event challenge has no tier and sends 0, and the event's ID serves as both source and
// liveops ID.
void OnEventChallengeRedeem(const AnalyticsMessage::EventChallengeRedeemed& redeemed) {
    const EventComponentChallengesController& challenges = *redeemed.Controller;
    const EventChallengeData& challenge = *redeemed.ChallengeData;
    const Ref<EventState> event = challenges.Event();
    AnalyticAttributes attributes{
        {"s__source_id", challenges.EventID()},
        {"s__challenge_id", challenge.ID()},
        {"s__challenge_uuid", redeemed.ChallengeUUID},
        {"s__challenge_set_id", challenge.ScheduleID()},
        {"i32__challenge_amount", challenge.TargetValue()},
        {"i32__challenge_tier", 0},
        {"s__dispenser_id", challenge.RewardDispenserID()},
    };
    AnalyticsManager::AddMilestoneControllerAttributes(attributes, GetEventMilestones(challenges).Get(),
                                                       redeemed.AwardedPoints);
    // insert does not overwrite, so these keys must differ from those set above and by the
    // milestone step.
    attributes.insert({
        {"s__player_property", GetPropertyID(challenge.Property())},
        {"i32__challenge_day_number", challenges.IndexOf(challenge.ScheduleID())},
        {"i32__current_day", GetCurrentDay(event ? event->Timing().TimeElapsedSinceActive() : 0)},
        {"s__liveops_id", challenges.EventID()},
    });
    AnalyticsManager::Instance()->SendEvent("challenge_redeemed", std::move(attributes));
}

// Mirrors OnEventChallengeRedeem for challenges that belong to a task. Here the tier is real, the
// day number is fixed at 0, and the liveops ID is empty because the source is the task. The
// milestones come directly from the task's own component.
void OnTaskChallengeRedeem(const AnalyticsMessage::TaskChallengeRedeemed& redeemed) {
    const TaskController& task = *redeemed.Task;
    const TaskChallengeData& challenge = *redeemed.ChallengeData;
    AnalyticAttributes attributes{
        {"s__source_id", task.ID()},
        {"s__challenge_id", challenge.ID()},
        {"s__challenge_uuid", redeemed.ChallengeUUID},
        {"s__challenge_set_id", challenge.SetID()},
        {"i32__challenge_amount", challenge.TargetValue()},
        {"i32__challenge_tier", challenge.Tier()},
        {"s__dispenser_id", challenge.RewardDispenserID()},
    };
    AnalyticsManager::AddMilestoneControllerAttributes(attributes, task.MilestoneComponent().Get(),
                                                       redeemed.AwardedPoints);
    attributes.insert({
        {"s__player_property", GetPropertyID(challenge.Property())},
        {"i32__challenge_day_number", 0},
        {"i32__current_day", GetCurrentDay(task.Timing().TimeElapsedSinceActive())},
        {"s__liveops_id", ""},
    });
    AnalyticsManager::Instance()->SendEvent("challenge_redeemed", std::move(attributes));
}

// The claimed data describes the step being paid out, while the next and maximum targets come from
// the current and last data in info. All of these must be present, as none is checked for null.
// Achievements carry no milestone attributes.
void OnAchievementChallengeRedeem(const AnalyticsMessage::AchievementChallengeRedeemed& redeemed) {
    const AchievementChallengeData& claimed = *redeemed.ClaimedData;
    const AchievementChallengeInfo& info = *redeemed.Info;
    AnalyticAttributes attributes{
        {"s__achievement_id", claimed.ID()},
        {"s__achievement_group_id", claimed.SetID()},
        {"i32__achievement_index", info.ClaimCount()},
        {"s__dispenser_id", claimed.RewardDispenserID()},
        {"i32__achievement_claim_progress", info.Progress()},
        {"i32__achievement_claim_current_target", claimed.TargetValue()},
        {"i32__achievement_claim_next_target", info.CurrData()->TargetValue()},
        {"i32__achievement_claim_max_target", info.LastData()->TargetValue()},
        {"s__player_property", GetPropertyID(claimed.Property())},
    };
    AnalyticsManager::Instance()->SendEvent("achievement_redeemed", std::move(attributes));
}

/// What "po_displayed" and "po_closed" share.
AnalyticAttributes StoreOfferPopupAttributes(const EventStoreOfferPopupDisplayedContext& displayed) {
    // The controller may be absent, and a controller may have no component data, so the two are
    // checked separately. Either gap turns the offer ID into NA, but only a missing controller
    // empties the offer info.
    const Ref<EventComponentStoreOfferController>& offer = displayed.Controller;
    const Ref<EventComponentData> row = offer ? offer->ComponentData() : nullptr;
    return {
        {"s__po_id", row ? row->ID() : std::string(AnalyticsUtil::NA)},
        {"s__po_uuid", displayed.UUID},
        {"s__context_uuid", displayed.ContextUUID},
        {"s__po_trigger", displayed.Trigger},
        {"s__offer_info",
         offer ? AnalyticsUtil::GetStoreOfferPopupInfoString(*offer) : std::string(AnalyticsUtil::DATA_DEFAULT_EMPTY)},
        {"s__po_language", engine::Localizer::CurrentLanguageCode()},
        {"i32__po_id_num", displayed.OfferShownCount},
    };
}

void OnEventStoreOfferPopupDisplayed(const EventStoreOfferPopupDisplayedContext& displayed) {
    AnalyticsManager::Instance()->SendEvent("po_displayed", StoreOfferPopupAttributes(displayed));
}

void OnEventStoreOfferPopupClosed(const EventStoreOfferPopupClosedContext& closed) {
    // Everything that identifies the popup comes from the context saved at display time. Without
    // it the closing could not be matched to a "po_displayed" event, so nothing is sent.
    if (!closed.DisplayedContext) return;
    // Building from the same context gives both events the same s__po_uuid, which lets a closing
    // be paired with its display.
    AnalyticAttributes attributes = StoreOfferPopupAttributes(*closed.DisplayedContext);
    attributes["i32__po_num_purchased"] = closed.PurchaseCount;
    attributes["f__po_duration"] = closed.PopupDuration;
    AnalyticsManager::Instance()->SendEvent("po_closed", std::move(attributes));
}

} // namespace

// Describes the milestone track as it stands with the redemption's points included. The points are
// added to what the controller holds, so a controller at 80 with 30 awarded reports 110. That
// relies on the controller not having counted the award yet, otherwise it would be included twice.
void AnalyticsManager::AddMilestoneControllerAttributes(AnalyticAttributes& attributes,
                                                        const IMilestoneController* milestoneController,
                                                        int32_t awardedPoints) {
    // Without a milestone track the total is 0 and no target key is written at all, unlike a track
    // with no next reward, which reports INTEGER_NA.
    if (!milestoneController) {
        attributes["i32__set_points_total"] = 0;
        attributes["s__new_milestone_reached"] = AnalyticsUtil::NO_MILESTONE_REACHED;
        return;
    }
    attributes["i32__set_points_total"] = milestoneController->GetPointsAmount() + awardedPoints;
    const Ref<IMilestoneRewardData> next = milestoneController->GetNextTargetReward();
    attributes["i32__set_points_target"] = next ? next->RequiredPoints() : AnalyticsUtil::INTEGER_NA;
    // Only the next reward is tested, so an award large enough to pass several milestones still
    // names just the first of them.
    const bool reached = next && milestoneController->CanMilestoneRewardBeClaimed(*next, awardedPoints);
    attributes["s__new_milestone_reached"] =
        reached ? next->ReferenceDispenserID() : std::string(AnalyticsUtil::NO_MILESTONE_REACHED);
}

void AnalyticsManager::SubscribeLiveopsEvents() {
    using Kind = AnalyticsMessage::Type;
    // Phase changes and store offers arrive as EventMessage and redemptions as AnalyticsMessage.
    // Each handler's parameter has to match the payload sent with its type.
    m_Subscriptions.Add<EventMessage>(EventMessage::Type::SendPhaseAnalytics, &OnEventPhaseAnalytics);
    m_Subscriptions.Add<AnalyticsMessage>(Kind::EventExchangeRedeemed, &OnEventExchangeRedeem);
    m_Subscriptions.Add<AnalyticsMessage>(Kind::EventChallengeRedeemed, &OnEventChallengeRedeem);
    m_Subscriptions.Add<AnalyticsMessage>(Kind::TaskChallengeRedeemed, &OnTaskChallengeRedeem);
    m_Subscriptions.Add<AnalyticsMessage>(Kind::AchievementChallengeRedeemed, &OnAchievementChallengeRedeem);
    m_Subscriptions.Add<EventMessage>(EventMessage::Type::StoreOfferDisplayed, &OnEventStoreOfferPopupDisplayed);
    m_Subscriptions.Add<EventMessage>(EventMessage::Type::StoreOfferClosed, &OnEventStoreOfferPopupClosed);
}
