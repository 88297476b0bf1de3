#include "liveops/events/event_exchange_set_data.h"

#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "liveops/events/components/event_component_exchanges.h"

QUOR_REGISTER(EventExchangeSetData) {
    QUOR_FIELDS(m_SetID, m_ItemDispenserID, m_ExchangeLimit, m_AwardedPoints);
}
QUOR_REGISTER(EventExchangeSetDB) {}
QUOR_REGISTER(EventExchangeRefreshedSetData) {
    QUOR_FIELDS(m_SetID, m_EventExchangeSetDataID, m_EventExchangeSpecialSetDataID, m_ReferenceEventExchangeSetID,
                m_ReferenceEventExchangeSpecialSetID);
}
QUOR_REGISTER(EventExchangeRefreshedSetDB) {}
QUOR_REGISTER(EventExchangesSetDataSource) {}

Ref<EventExchangeSetData> EventExchangeSetData::Create(std::string id, std::string setID, int32_t exchangeLimit,
                                                       std::string dispenserID, int32_t awardedPoints) {
    const Ref<EventExchangeSetData> row = DataBin::Create<EventExchangeSetData>(std::move(id));
    row->m_SetID = std::move(setID);
    row->m_ExchangeLimit = exchangeLimit;
    row->m_ItemDispenserID = std::move(dispenserID);
    row->m_AwardedPoints = awardedPoints;
    return row;
}

Ref<ItemDispenserData> EventExchangeSetData::Dispenser() const {
    return ItemDispenserDB::Get(m_ItemDispenserID);
}

// Identifiers of the generated rows.

std::string EventExchangeSetDB::GetDailyExchangeSetID(const EventExchangeRefreshedSetData& refreshed) {
    return GroupPrefix + refreshed.ReferenceEventExchangeSetID();
}

std::string EventExchangeSetDB::GetSpecialExchangeSetID(const EventExchangeRefreshedSetData& refreshed) {
    return GroupPrefix + refreshed.ReferenceEventExchangeSpecialSetID();
}

std::string EventExchangeSetDB::GetActualDispenserID(const EventExchangeRefreshedSetData& refreshed,
                                                     const EventExchangeSetData& exchange) {
    return Concat("EventExchangeDispencer_", refreshed.ID(), "_", exchange.ID());
}

std::string EventExchangeSetDB::GetActualDispenserGroupID(const EventExchangeRefreshedSetData& refreshed,
                                                          const EventExchangeSetData& exchange) {
    return Concat("EventExchangeReward_", refreshed.ID(), "_", exchange.ID());
}

std::string EventExchangeSetDB::GetRewardDataID(const IDataDictItem& component,
                                                const EventExchangeRefreshedSetData& refreshed,
                                                const EventExchangeSetData& exchange, int32_t index) {
    return Format("EventExchangeReward_{0}_{1}_{2}_{3}", component.ID(), refreshed.ID(), exchange.ID(), index);
}

std::string EventExchangeSetDB::GetDailyExchangeID(const EventExchangeRefreshedSetData& refreshed, int32_t index) {
    return Format("EventExchange_Daily_{0}_{1}", refreshed.ID(), index);
}

std::string EventExchangeSetDB::GetSpecialExchangeID(const EventExchangeRefreshedSetData& refreshed, int32_t index) {
    return Format("EventExchange_Special_{0}_{1}", refreshed.ID(), index);
}

void EventExchangeSetDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
}

// Refreshed sets.

namespace {

Ref<EventExchangeSetCollection> FindSet(const std::string& id) {
    Ref<EventExchangeSetCollection> set;
    EventExchangeSetDB::TryGetCollection(id, set);
    return set;
}

} // namespace

Ref<EventExchangeSetCollection> EventExchangeRefreshedSetData::GetDailyReferenceExchangesCollection() const {
    return FindSet(m_ReferenceEventExchangeSetID);
}

Ref<EventExchangeSetCollection> EventExchangeRefreshedSetData::GetSpecialReferenceExchangesCollection() const {
    return FindSet(m_ReferenceEventExchangeSpecialSetID);
}

Ref<EventExchangeSetCollection> EventExchangeRefreshedSetData::GetDailyActualExchangeSetCollection() const {
    return FindSet(m_EventExchangeSetDataID);
}

Ref<EventExchangeSetCollection> EventExchangeRefreshedSetData::GetSpecialActualExchangeSetCollection() const {
    return FindSet(m_EventExchangeSpecialSetDataID);
}

void EventExchangeRefreshedSetData::OnDataPostImport() {
    m_ReferenceEventExchangeSetID = m_EventExchangeSetDataID;
    m_EventExchangeSetDataID = EventExchangeSetDB::GetDailyExchangeSetID(*this);
    m_ReferenceEventExchangeSpecialSetID = m_EventExchangeSpecialSetDataID;
    m_EventExchangeSpecialSetDataID = EventExchangeSetDB::GetSpecialExchangeSetID(*this);
}

std::string EventExchangeRefreshedSetData::OnDataValidate() {
    if (!EventExchangeSetDB::ContainsCollection(m_ReferenceEventExchangeSetID)) {
        return Concat("Couldn't get m_ReferenceEventExchangeSetID [", m_ReferenceEventExchangeSetID,
                      "] from EventExchangeSetDB");
    }
    if (!EventExchangeSetDB::ContainsCollection(m_ReferenceEventExchangeSpecialSetID)) {
        return Concat("Couldn't get m_ReferenceEventExchangeSpecialSetID [", m_ReferenceEventExchangeSpecialSetID,
                      "] from EventExchangeSetDB");
    }
    return {};
}

void EventExchangeRefreshedSetDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventExchangeSetDB>());
}

// The generated shelves.

void EventExchangesSetDataSource::AddDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventComponentExchangesDB>());
    dependencies.push_back(&TypeOf<EventExchangeSetDB>());
    dependencies.push_back(&TypeOf<EventExchangeRefreshedSetDB>());
}

EventExchangesSetDataSource::DataStruct EventExchangesSetDataSource::OnGenerateData(std::string&) {
    DataStruct sets;
    const auto shelve = [&sets](const EventExchangeRefreshedSetData& refreshed,
                                const Ref<EventExchangeSetCollection>& reference, const std::string& setID,
                                bool daily) {
        if (!reference) return;
        std::vector<Ref<EventExchangeSetData>> rows;
        int32_t index = 0;
        for (const Ref<EventExchangeSetData>& exchange : *reference) {
            const std::string id = daily ? EventExchangeSetDB::GetDailyExchangeID(refreshed, index)
                                         : EventExchangeSetDB::GetSpecialExchangeID(refreshed, index);
            // Each generated exchange keeps its reference's dispenser: the server pays it as it stands.
            rows.push_back(EventExchangeSetData::Create(id, setID, exchange->ExchangeLimit(),
                                                        exchange->ItemDispenserID(), exchange->AwardedPoints()));
            ++index;
        }
        sets.push_back(New<EventExchangeSetCollection>(setID, rows));
    };
    // Only the refreshed sets that an exchanges component rotates through reach a shop.
    for (const Ref<EventComponentExchangesData>& component : EventComponentExchangesDB::GetValues()) {
        for (const Ref<EventExchangeRefreshedSetData>& refreshed : component->ExchangeRefreshedSet()) {
            shelve(*refreshed, refreshed->GetDailyReferenceExchangesCollection(), refreshed->EventExchangeSetDataID(),
                   true);
            shelve(*refreshed, refreshed->GetSpecialReferenceExchangesCollection(),
                   refreshed->EventExchangeSpecialSetDataID(), false);
        }
    }
    return sets;
}
