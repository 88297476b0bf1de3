/*
 * Links each milestone rung to its dispenser, orders the rungs for display and generates the used
 * keys. The dependency lists name the tables that the lookups and generators here read, and the
 * shared Naming builds the IDs on both sides.
 */
#include "liveops/events/components/event_milestone_reward_data.h"

#include <algorithm>

#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/keys/item_source_data.h"

QUOR_REGISTER(EventMilestoneRewardData) {
    QUOR_FIELDS(m_GroupID, m_RequiredPoints, m_DispenserID, m_HasRarityFX);
}
QUOR_REGISTER(EventMilestoneRewardCollection) {}
QUOR_REGISTER(EventMilestoneRewardDB) {}
QUOR_REGISTER(EventMilestoneDispenserDataSource) {}
QUOR_REGISTER(EventMilestoneDispenserUsedKeyDataSource) {}
QUOR_REGISTER(EventMilestoneRewardDataSourceItemAndSet) {}
QUOR_REGISTER(EventMilestoneRewardDataSourceTable) {}

Ref<ItemDispenserData> EventMilestoneRewardData::ActualDispenser() const {
    // Looked up by the row's own ID; m_DispenserID names only the reference. Two rungs with the
    // same reference thus still ask for different dispensers.
    return ItemDispenserDB::Get(EventMilestoneRewardDB::Naming.DispenserID(m_ID));
}

std::vector<Ref<IEventRewardData>> EventMilestoneRewardCollection::GetSortedRewards() const {
    std::vector<Ref<EventMilestoneRewardData>> rows(begin(), end());
    // Sorts a copy, so the collection keeps its ladder order. Being stable, it leaves equal rungs
    // in that order: 50, 100, 300a, 300b becomes 300a, 300b, 100, 50.
    std::ranges::stable_sort(rows,
                             [](const auto& a, const auto& b) { return a->RequiredPoints() > b->RequiredPoints(); });
    return {rows.begin(), rows.end()};
}

void EventMilestoneRewardDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
}

void EventMilestoneDispenserDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemSourceDB>());
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<EventMilestoneRewardDB>());
}

void EventMilestoneDispenserUsedKeyDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventMilestoneRewardDB>());
}

EventMilestoneDispenserUsedKeyDataSource::DataStruct EventMilestoneDispenserUsedKeyDataSource::OnGenerateData(
    std::string&) {
    DataStruct keys;
    // One key per collection, not per rung: a milestone of three rungs gives a single key. With no
    // collections the list is empty.
    for (const auto& track : EventMilestoneRewardDB::Table::GetCollections())
        keys.push_back(EventKeyData::CreateEventKey(EventMilestoneRewardDB::Naming.UsedKeyID(track->CollectionID())));
    return keys;
}
