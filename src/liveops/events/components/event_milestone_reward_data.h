#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/milestones/milestone_data_sources.h"
#include "liveops/milestones/milestone_reward_data.h"

/// A reward of an event's milestone: what its rewards screen lists.
class IEventRewardData : public virtual Object {
public:
    virtual const std::string& ID() const = 0;
    virtual int32_t RequiredPoints() const = 0;
    virtual Ref<ItemDispenserData> Dispenser() const = 0;
};

/// A named group of an event's rewards.
class IEventRewardDataGroup : public virtual Object {
public:
    virtual const std::string& GroupID() const = 0;
    /// The most points first.
    virtual std::vector<Ref<IEventRewardData>> GetSortedRewards() const = 0;
};

/// A controller whose event pays rewards in groups.
class IEventRewardController : public virtual Object {
public:
    virtual std::vector<std::pair<std::string, Ref<IEventRewardDataGroup>>> GetSortedRewardGroups() const = 0;
};

/// One rung of an event's milestone: claimable once the event's points reach `RequiredPoints`.
class EventMilestoneRewardData : public DataBin, public virtual IMilestoneRewardData, public virtual IEventRewardData {
    QUOR_TYPE(EventMilestoneRewardData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& GroupID() const { return m_GroupID; }
    const std::string& ID() const override { return m_ID; }
    int32_t RequiredPoints() const override { return m_RequiredPoints; }
    const std::string& ReferenceDispenserID() const override { return m_DispenserID; }
    /// "EventMilestoneDsp_" and the row's ID; a missing row fails the table's lookup.
    Ref<ItemDispenserData> ActualDispenser() const override;
    Ref<ItemDispenserData> Dispenser() const override { return ActualDispenser(); }
    bool HasRarityFX() const override { return m_HasRarityFX; }

private:
    std::string m_GroupID;
    int32_t m_RequiredPoints = 0;
    std::string m_DispenserID;
    bool m_HasRarityFX = false;
};

/// The rungs of one milestone, in ladder order.
class EventMilestoneRewardCollection : public MilestoneRewardCollectionT<EventMilestoneRewardData>,
                                       public IEventRewardDataGroup {
    QUOR_TYPE(EventMilestoneRewardCollection);

public:
    using MilestoneRewardCollectionT::MilestoneRewardCollectionT;
    const std::string& GroupID() const override { return CollectionID(); }
    std::vector<Ref<IEventRewardData>> GetSortedRewards() const override;
};
using EventMilestoneRewardCollections = DataCollections<EventMilestoneRewardCollection>;

class EventMilestoneRewardDB : public DataBaseWithCollectionBin<EventMilestoneRewardDB, EventMilestoneRewardData,
                                                                EventMilestoneRewardCollection>,
                               public MilestoneRewardDBT<EventMilestoneRewardDB, EventMilestoneRewardData> {
public:
    using Table =
        DataBaseWithCollectionBin<EventMilestoneRewardDB, EventMilestoneRewardData, EventMilestoneRewardCollection>;
    static constexpr const char* MilestoneRewardGroupIDFormat = "{0}EventMilestoneRwrd";
    static constexpr const char* MilestoneRewardDataIDFormat = "{0}EventMilestoneRwrd{1}";
    static constexpr const char* MilestoneRewardTableIDFormat = "{0}EventMilestoneRwrd";
    static constexpr MilestoneNaming Naming{"EventMilestoneDsp_", "EventMilestoneDspUsed_", "EventMilestoneRwrd"};
    static constexpr const char* SourceName = "ZoneEventMilestone";

    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The milestone dispensers pull one more slot and one more roll of a loot table than their reference.
class EventMilestoneDispenserDataSource : public MilestoneDispenserDataSource<EventMilestoneRewardDB> {
public:
    void AddDependencies(TypeList& dependencies) override;
    int32_t GetAdditionalTableSlot() const override { return 1; }
    int32_t GetAdditionalTableRoll() const override { return 1; }
};

/// The used key of each milestone is an event key.
class EventMilestoneDispenserUsedKeyDataSource : public DataSource<EventKeyDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

protected:
    DataStruct OnGenerateData(std::string& error) override;
};

class EventMilestoneRewardDataSourceItemAndSet : public MilestoneRewardDataSourceItemAndSet<EventMilestoneRewardDB> {};
class EventMilestoneRewardDataSourceTable : public MilestoneRewardDataSourceTable<EventMilestoneRewardDB> {};
