/*
 * Turns authored exchange sets into generated shelves that are stocked per refreshed set.
 * Importing a refreshed set moves its authored set IDs into reference fields and puts prefixed IDs
 * in their place. Four data sources then make the same walk over components, refreshed sets and
 * reference rows, and build the exchange sets, the dispensers, and the rewards as item sets or
 * loot tables. The rows find each other only through their ID strings: exchange to dispenser,
 * dispenser to reward group. The ID builders must therefore give the same result in each source.
 */
#include "liveops/events/event_exchange_set_data.h"

#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "items/keys/item_source_data.h"
#include "liveops/events/components/event_component_exchanges.h"

QUOR_REGISTER(EventExchangeSetData) {
    QUOR_FIELDS(m_SetID);
    QUOR_FIELD(m_ItemDispenserID).Mark(Data::Validate::String::ForeignKey<ItemDispenserDB>());
    QUOR_FIELDS(m_ExchangeLimit, m_AwardedPoints);
}
QUOR_REGISTER(EventExchangeSetDB) {}
QUOR_REGISTER(EventExchangeRefreshedSetData) {
    // OnDataPostImport writes all four set IDs, so whatever the two reference fields held before
    // it is lost.
    QUOR_FIELDS(m_SetID, m_EventExchangeSetDataID, m_EventExchangeSpecialSetDataID, m_ReferenceEventExchangeSetID,
                m_ReferenceEventExchangeSpecialSetID);
}
QUOR_REGISTER(EventExchangeRefreshedSetDB) {}
QUOR_REGISTER(EventExchangesDispenserDataSource) {}
QUOR_REGISTER(EventExchangesRewardDataSourceItemAndSet) {}
QUOR_REGISTER(EventExchangesRewardDataSourceTable) {}
QUOR_REGISTER(EventExchangesSetDataSource) {}

// Makes a row in code rather than by import; EventExchangesSetDataSource uses it for the generated
// shelves. The three IDs are all plain strings, so swapping two of them still compiles.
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
    // Reads the reference ID, not the current set ID, so the reference must be filled first. The
    // special variant uses the same prefix: a set named as both daily and special gets one
    // generated ID.
    return GroupPrefix + refreshed.ReferenceEventExchangeSetID();
}

std::string EventExchangeSetDB::GetSpecialExchangeSetID(const EventExchangeRefreshedSetData& refreshed) {
    return GroupPrefix + refreshed.ReferenceEventExchangeSpecialSetID();
}

// Refreshed set and exchange together name the dispenser, without the component or the exchange's
// index. The dispenser source and the set source both call this, which is how a generated exchange
// finds its dispenser.
std::string EventExchangeSetDB::GetActualDispenserID(const EventExchangeRefreshedSetData& refreshed,
                                                     const EventExchangeSetData& exchange) {
    return Concat(DispenserPrefix, refreshed.ID(), "_", exchange.ID());
}

// Names the reward group that the dispenser gives from and that the reward sources fill. Refreshed
// set "R1" and exchange "E2" give "EventExchangeReward_R1_E2".
std::string EventExchangeSetDB::GetActualDispenserGroupID(const EventExchangeRefreshedSetData& refreshed,
                                                          const EventExchangeSetData& exchange) {
    return Concat("EventExchangeReward_", refreshed.ID(), "_", exchange.ID());
}

// Names one row inside a reward group. It adds the component and the row's index: component "C",
// "R1", "E2" and index 0 give "EventExchangeReward_C_R1_E2_0".
std::string EventExchangeSetDB::GetRewardDataID(const IDataDictItem& component,
                                                const EventExchangeRefreshedSetData& refreshed,
                                                const EventExchangeSetData& exchange, int32_t index) {
    return Format("EventExchangeReward_{0}_{1}_{2}_{3}", component.ID(), refreshed.ID(), exchange.ID(), index);
}

// The word Daily or Special keeps the two shelves of a refreshed set apart, since both count from
// 0: "R1" has "EventExchange_Daily_R1_0" and "EventExchange_Special_R1_0".
std::string EventExchangeSetDB::GetDailyExchangeID(const EventExchangeRefreshedSetData& refreshed, int32_t index) {
    return Format("EventExchange_Daily_{0}_{1}", refreshed.ID(), index);
}

std::string EventExchangeSetDB::GetSpecialExchangeID(const EventExchangeRefreshedSetData& refreshed, int32_t index) {
    return Format("EventExchange_Special_{0}_{1}", refreshed.ID(), index);
}

// The foreign key on m_ItemDispenserID is checked against this table.
void EventExchangeSetDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
}

// Refreshed sets.

namespace {

// The lookup's own result is dropped, so a caller must test the returned reference before using
// it, as ForEachGeneratedExchange does.
Ref<EventExchangeSetCollection> FindSet(const std::string& id) {
    Ref<EventExchangeSetCollection> set;
    EventExchangeSetDB::TryGetCollection(id, set);
    return set;
}

} // namespace

// The authored set, which serves as the template for the generated one. It relies on
// OnDataPostImport having run, as do the three getters below.
Ref<EventExchangeSetCollection> EventExchangeRefreshedSetData::GetDailyReferenceExchangesCollection() const {
    return FindSet(m_ReferenceEventExchangeSetID);
}

Ref<EventExchangeSetCollection> EventExchangeRefreshedSetData::GetSpecialReferenceExchangesCollection() const {
    return FindSet(m_ReferenceEventExchangeSpecialSetID);
}

// The generated set, found by its prefixed ID. EventExchangesSetDataSource makes it only if a
// component rotates through a refreshed set that names the same reference.
Ref<EventExchangeSetCollection> EventExchangeRefreshedSetData::GetDailyActualExchangeSetCollection() const {
    return FindSet(m_EventExchangeSetDataID);
}

Ref<EventExchangeSetCollection> EventExchangeRefreshedSetData::GetSpecialActualExchangeSetCollection() const {
    return FindSet(m_EventExchangeSpecialSetDataID);
}

// Each reference must be saved before its set ID is replaced, because the new ID is built from the
// reference. An authored "Shop_A" ends up in the reference field, and the set ID becomes the group
// prefix followed by "Shop_A". A second run on the same row would take the prefixed ID for the
// reference and prefix it again.
void EventExchangeRefreshedSetData::OnDataPostImport() {
    m_ReferenceEventExchangeSetID = m_EventExchangeSetDataID;
    m_EventExchangeSetDataID = EventExchangeSetDB::GetDailyExchangeSetID(*this);
    m_ReferenceEventExchangeSpecialSetID = m_EventExchangeSpecialSetDataID;
    m_EventExchangeSpecialSetDataID = EventExchangeSetDB::GetSpecialExchangeSetID(*this);
}

// Checks the authored IDs rather than the generated ones, so the message shows what the row's
// author typed. Both sets are required, and only the first failure is returned.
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

// The generated rows.

namespace {

/// One exchange of a generated shelf, with what names its rows.
struct GeneratedExchange {
    // These are borrowed for the length of one visit. A visitor must copy whatever it keeps.
    const EventComponentExchangesData& Component;
    const EventExchangeRefreshedSetData& Refreshed;
    const EventExchangeSetData& Exchange;
    /// The generated set that the row belongs to, and the row's index in it.
    const std::string& SetID;
    int32_t Index;
    bool Daily;

    std::string ID() const {
        return Daily ? EventExchangeSetDB::GetDailyExchangeID(Refreshed, Index)
                     : EventExchangeSetDB::GetSpecialExchangeID(Refreshed, Index);
    }
    std::string DispenserID() const { return EventExchangeSetDB::GetActualDispenserID(Refreshed, Exchange); }
    std::string RewardGroupID() const { return EventExchangeSetDB::GetActualDispenserGroupID(Refreshed, Exchange); }
    // The index here is the row's place within the reward group, unrelated to Index, the
    // exchange's place on its shelf.
    std::string RewardDataID(int32_t index) const {
        return EventExchangeSetDB::GetRewardDataID(Component, Refreshed, Exchange, index);
    }
    /// None when the exchange awards none, or its component has no points.
    bool TryGetPoints(std::string& pointsID, int32_t& points) const {
        // Both outputs are written even when the result is false, so callers may use them only on
        // true.
        pointsID = Component.PointsID();
        points = Exchange.AwardedPoints();
        return !pointsID.empty() && points > 0;
    }
};

/// Every exchange of the generated shelves, in the order of the components, their refreshed sets, each set's daily
/// then special reference set, and the reference set's rows. A generated set comes from the first refreshed set
/// that names its reference, so each generated row is visited once.
template <class Visit>
void ForEachGeneratedExchange(Visit visit) {
    // Generated set IDs already visited, shared by all components and by both the daily and
    // special passes.
    OrderedSet<std::string> made;
    const auto shelve = [&](const EventComponentExchangesData& component,
                            const EventExchangeRefreshedSetData& refreshed,
                            const Ref<EventExchangeSetCollection>& reference, const std::string& setID, bool daily) {
        // A second refreshed set with the same reference also has the same generated set ID, so it
        // is skipped here and shares the first one's shelf. The rows of that shelf carry the first
        // refreshed set's ID.
        if (!reference || !made.insert(setID).second) return;
        int32_t index = 0;
        for (const Ref<EventExchangeSetData>& exchange : *reference) {
            visit(GeneratedExchange{component, refreshed, *exchange, setID, index++, daily});
        }
    };
    // Only the refreshed sets that an exchanges component rotates through reach a shop.
    for (const Ref<EventComponentExchangesData>& component : EventComponentExchangesDB::GetValues()) {
        for (const Ref<EventExchangeRefreshedSetData>& refreshed : component->ExchangeRefreshedSet()) {
            shelve(*component, *refreshed, refreshed->GetDailyReferenceExchangesCollection(),
                   refreshed->EventExchangeSetDataID(), true);
            shelve(*component, *refreshed, refreshed->GetSpecialReferenceExchangesCollection(),
                   refreshed->EventExchangeSpecialSetDataID(), false);
        }
    }
}

/// The generated exchange's reference dispenser. A missing one makes no rows: the exchange's validation names it, and
/// tables that lack the dispensers (as tests' may) still load.
Ref<ItemDispenserData> ReferenceDispenser(const GeneratedExchange& generated) {
    return ItemDispenserDB::GetOrDefault(generated.Exchange.ItemDispenserID());
}

} // namespace

void EventExchangesDispenserDataSource::AddDependencies(TypeList& dependencies) {
    // The walk reads the components, refreshed sets and exchange sets; the other two tables supply
    // the reference dispensers and the item source.
    dependencies.insert(dependencies.end(),
                        {&TypeOf<EventComponentExchangesDB>(), &TypeOf<EventExchangeSetDB>(),
                         &TypeOf<ItemDispenserDB>(), &TypeOf<ItemSourceDB>(), &TypeOf<EventExchangeRefreshedSetDB>()});
}

// The dispenser keeps its reference's kind, cost, reward sequence, and for a pull its slots, rolls and display group.
EventExchangesDispenserDataSource::DataStruct EventExchangesDispenserDataSource::OnGenerateData(std::string& error) {
    DataStruct dispensers;
    Ref<ItemSourceData> source;
    ForEachGeneratedExchange([&](const GeneratedExchange& generated) {
        const Ref<ItemDispenserData> reference = ReferenceDispenser(generated);
        if (!reference) return;
        // The source is looked up at the first exchange that needs it and then reused, so data
        // without generated exchanges does not need the row. On failure this exchange gets no
        // dispenser.
        if (!source && !ItemSourceDB::TryGetForGeneration(ItemSourceData::EventExchangeName, source, error)) return;
        const std::string id = generated.DispenserID();
        const std::string rewards = generated.RewardGroupID();
        if (const auto table = Cast<ItemDispenserDataTable>(reference)) {
            dispensers.push_back(ItemDispenserDataTable::Create(
                id, rewards, reference->CostItemSetID(), reference->RewardSequenceModelID(), table->Slots(),
                table->Rolls(), reference->AllowRPC(), table->DisplayGroupID(), source));
        } else {
            // An item reference becomes a set dispenser too, because its reward group is an item
            // set, where a points row can stand beside the item.
            dispensers.push_back(ItemDispenserDataSet::Create(id, rewards, reference->CostItemSetID(),
                                                              reference->RewardSequenceModelID(), 1,
                                                              reference->AllowRPC(), source));
        }
    });
    return dispensers;
}

void EventExchangesRewardDataSourceItemAndSet::AddDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(), {&TypeOf<EventComponentExchangesDB>(), &TypeOf<EventExchangeSetDB>(),
                                             &TypeOf<ItemDispenserDB>(), &TypeOf<EventExchangeRefreshedSetDB>()});
}

EventExchangesRewardDataSourceItemAndSet::DataStruct EventExchangesRewardDataSourceItemAndSet::OnGenerateData(
    std::string&) {
    DataStruct groups;
    ForEachGeneratedExchange([&](const GeneratedExchange& generated) {
        const Ref<ItemDispenserData> reference = ReferenceDispenser(generated);
        const std::string group = generated.RewardGroupID();
        std::vector<Ref<ItemSetData>> rows;
        if (const auto item = Cast<ItemDispenserDataItem>(reference)) {
            // The reward takes index 0 and keeps the reference's quantity.
            rows.push_back(ItemSetData::Create(generated.RewardDataID(0), item->ItemID(), item->Quantity(), group));
        } else if (const auto set = Cast<ItemDispenserDataSet>(reference)) {
            // A row of a set may name another set, which the reward then gives as the reference did.
            rows.push_back(ItemSetData::Create(generated.RewardDataID(0), set->SetID(), 1, group));
        } else {
            // Loot table dispensers are handled by EventExchangesRewardDataSourceTable.
            return;
        }
        std::string pointsID;
        int32_t points = 0;
        // Points join the same group as a second row. An item with quantity 3 and 20 awarded
        // points gives row 0 with 3 of the item and row 1 with 20 of the points.
        if (generated.TryGetPoints(pointsID, points))
            rows.push_back(ItemSetData::Create(generated.RewardDataID(1), pointsID, points, group));
        groups.push_back(New<ItemSetCollection>(group, rows));
    });
    return groups;
}

void EventExchangesRewardDataSourceTable::AddDependencies(TypeList& dependencies) {
    dependencies.insert(dependencies.end(),
                        {&TypeOf<EventComponentExchangesDB>(), &TypeOf<EventExchangeSetDB>(),
                         &TypeOf<ItemDispenserDB>(), &TypeOf<ItemTableDB>(), &TypeOf<EventExchangeRefreshedSetDB>()});
}

EventExchangesRewardDataSourceTable::DataStruct EventExchangesRewardDataSourceTable::OnGenerateData(
    std::string& error) {
    DataStruct tables;
    ForEachGeneratedExchange([&](const GeneratedExchange& generated) {
        const auto pulled = Cast<ItemDispenserDataTable>(ReferenceDispenser(generated));
        if (!pulled) return;
        Ref<ItemTableDB::Collection> original;
        if (!ItemTableDB::TryGetCollection(pulled->TableID(), original)) {
            // Errors are appended, so one run can report several missing tables while the other
            // exchanges still get theirs.
            error += Concat("ItemDispenserData row ", pulled->ID(), ": the loot table '", pulled->TableID(),
                            "' is not in ItemTableData\n");
            return;
        }
        const std::string table = generated.RewardGroupID();
        std::vector<Ref<ItemTableData>> rows;
        for (const Ref<ItemTableData>& row : *original) {
            // Rows are copied under a new ID and table ID, so the authored table stays as it is.
            // CountOf(rows) is taken before the push and numbers the copies from 0: three rows get
            // 0 to 2, and a points row after them gets 3.
            rows.push_back(ItemTableData::DuplicateAndSetTableID(row, generated.RewardDataID(CountOf(rows)), table,
                                                                 row->RequirementID()));
        }
        std::string pointsID;
        int32_t points = 0;
        if (generated.TryGetPoints(pointsID, points)) {
            rows.push_back(ItemTableDataItem::CreateGuaranteedItem(generated.RewardDataID(CountOf(rows)), table,
                                                                   pointsID, points, {}));
        }
        tables.push_back(New<ItemTableDB::Collection>(table, rows));
    });
    return tables;
}

void EventExchangesSetDataSource::AddDependencies(TypeList& dependencies) {
    // ItemDispenserDB is not needed here, since this source only builds the dispenser's ID and
    // never looks the dispenser up.
    dependencies.push_back(&TypeOf<EventComponentExchangesDB>());
    dependencies.push_back(&TypeOf<EventExchangeSetDB>());
    dependencies.push_back(&TypeOf<EventExchangeRefreshedSetDB>());
}

EventExchangesSetDataSource::DataStruct EventExchangesSetDataSource::OnGenerateData(std::string&) {
    DataStruct sets;
    // Gathers rows by generated set ID. The walk finishes one set before the next, so each list
    // keeps the reference's order. An entry appears with its first row, so an empty reference set
    // makes no generated set.
    OrderedMap<std::string, std::vector<Ref<EventExchangeSetData>>> rows;
    ForEachGeneratedExchange([&](const GeneratedExchange& generated) {
        // The generated exchange names its generated dispenser, which pays its points with its reward.
        rows[generated.SetID].push_back(
            EventExchangeSetData::Create(generated.ID(), generated.SetID, generated.Exchange.ExchangeLimit(),
                                         generated.DispenserID(), generated.Exchange.AwardedPoints()));
    });
    for (const auto& [id, exchanges] : rows) sets.push_back(New<EventExchangeSetCollection>(id, exchanges));
    return sets;
}
