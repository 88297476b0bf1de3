#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "core/states/game_state_message.h"
#include "liveops/events/components/event_component_data.h"
#include "liveops/events/components/event_controller_base.h"
#include "liveops/events/components/event_milestone_reward_data.h"
#include "liveops/milestones/milestone_controller.h"
#include "network/rpc/error.h"
#include "run/battle_message.h"

class EventPointsData;
class InventoryTransaction;

/// An event's ladder of rewards over its points, and the two counts it keeps per event: runs started and best run.
class EventComponentMilestoneData : public EventComponentMainData, public virtual IDataReferences {
    QUOR_TYPE(EventComponentMilestoneData);

public:
    /// Its two event tokens, whose names follow from its ID.
    void AddReferencedIDs(std::vector<std::string>& ids) const override;
    const std::string& MilestoneRewardID() const { return m_MilestoneRewardID; }
    const std::string& PointsID() const { return m_PointsID; }
    /// "EVTK_NumRuns_" and the row's ID.
    std::string EvTkNumberRunsName() const;
    /// "EVTK_HighScore_" and the row's ID.
    std::string EvTkHighscore() const;
    /// None when the reward table lacks the ladder.
    Ref<EventMilestoneRewardCollection> Rewards() const;
    Ref<EventPointsData> PointsData() const;

    void AddKeyDependencies(std::vector<std::string>& keyIDs) const override;
    Ref<EventControllerBase> TryCreateEventController(const Ref<EventState>& eventState,
                                                      const EventComponentStateServer& serverComponent) override;

private:
    std::string m_MilestoneRewardID;
    std::string m_PointsID;
};

class EventComponentMilestoneDB : public EventComponentDBBase<EventComponentMilestoneDB, EventComponentMilestoneData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The milestone of one event. Points, claimed rungs and tokens all live in the account's inventory, so it keeps no
/// state of its own beyond whether the last run of the event set a new best. Rungs are claimed in ladder order, one
/// server grant each; the server checks the order and the points again.
class EventComponentMilestoneController
    : public EventComponentController<EventComponentMilestoneController, EventComponentMilestoneData,
                                      EventComponentEmptyServerState>,
      public IEventRewardController,
      public IMilestoneController,
      public IMilestonePointProvider {
public:
    static constexpr const char* CLAIM_REFUSED_LOG = "Event milestone reward cannot be claimed: ";
    static constexpr const char* CLAIM_FAILED_LOG = "Event milestone reward claim failed with error: {0} {1}";
    /// The post-battle handler runs after the zone's points are added and before the inventory takes the rewards.
    static constexpr int32_t POST_BATTLE_SORT_ORDER = -10;

    const std::string& PointsDataID() const;
    /// The points row; none without one.
    Ref<EventPointsData> PointData() const;
    bool IsNewHighScore() const { return m_IsNewHighScore; }

    std::vector<std::pair<std::string, Ref<IEventRewardDataGroup>>> GetSortedRewardGroups() const override;
    int32_t GetPointsAmount() const override;
    std::vector<Ref<IMilestoneRewardData>> GetMilestoneRewardData() const override;
    bool HasMilestoneBeenClaimed(const IMilestoneRewardData& reward) const override;
    bool CanMilestoneRewardBeClaimed(const IMilestoneRewardData& reward, int32_t pointOffset = 0) const override;
    Ref<IMilestoneRewardData> GetNextClaimableReward(int32_t& index) const override;
    /// The first rung whose points are not reached yet, claimed or not.
    Ref<IMilestoneRewardData> GetNextTargetReward() const override;
    int32_t GetHighestPointReward(Ref<IMilestoneRewardData>& reward) const override;
    int32_t GetHighestClaimableReward(Ref<IMilestoneRewardData>& reward) const;
    std::vector<Ref<IMilestoneRewardData>> GetClaimableEventMilestoneRewards() const;
    void ClaimMilestoneReward(const Ref<MilestoneListItem>& item) override;
    MilestonePoint Provide() const override;

    ::Event<> OnPointsUpdated;

    /// These are the controller's message handlers.
    void OnPostProcessBattleRewards(BattleMessage::PostProcessBattleRewardData& data);
    void OnGameStateChangeStart(const GameStateMessage::StateChange& change);

protected:
    void OnInitialize(const Ref<EventComponentEmptyServerState>& state) override;
    void OnDestroy() override;

private:
    int32_t ClaimedCount() const;
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);
    void UpdateBreadcrumbs() const;
    void OnClaimed(const Ref<ItemDispenserResult>& result);
    void OnClaimFailed(RPC::ErrorType type, int code);

    bool m_IsNewHighScore = false;
    MessageSubscriptions m_Subscriptions;
};
