#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/tables/collection_table.h"
#include "data/tables/data_source.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/loot/item_table_data.h"
#include "items/sets/item_set.h"

/// One exchange of an event shop: its dispenser takes the cost and pays the reward, so many times per refresh.
class EventExchangeSetData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(EventExchangeSetData);

public:
    static Ref<EventExchangeSetData> Create(std::string id, std::string setID, int32_t exchangeLimit,
                                            std::string dispenserID, int32_t awardedPoints);

    const std::string& CollectionID() const override { return m_SetID; }
    const std::string& SetID() const { return m_SetID; }
    const std::string& ItemDispenserID() const { return m_ItemDispenserID; }
    /// A missing row is a developer error.
    Ref<ItemDispenserData> Dispenser() const;
    int32_t ExchangeLimit() const { return m_ExchangeLimit; }
    int32_t AwardedPoints() const { return m_AwardedPoints; }

private:
    std::string m_SetID;
    std::string m_ItemDispenserID;
    int32_t m_ExchangeLimit = 0;
    int32_t m_AwardedPoints = 0;
};

class EventExchangeRefreshedSetData;

/// The exchange sets, and the rules that name the rows generated from them.
class EventExchangeSetDB : public DataBaseWithCollectionAndDictionaryBin<EventExchangeSetDB, EventExchangeSetData> {
public:
    static constexpr const char* GroupPrefix = "EventExchangeGroup_";
    /// The generated dispensers' names begin so; the spelling is the one that stored data and the server know.
    static constexpr std::string_view DispenserPrefix = "EventExchangeDispencer_";

    static std::string GetDailyExchangeSetID(const EventExchangeRefreshedSetData& refreshed);
    static std::string GetSpecialExchangeSetID(const EventExchangeRefreshedSetData& refreshed);
    static std::string GetActualDispenserID(const EventExchangeRefreshedSetData& refreshed,
                                            const EventExchangeSetData& exchange);
    static std::string GetActualDispenserGroupID(const EventExchangeRefreshedSetData& refreshed,
                                                 const EventExchangeSetData& exchange);
    static std::string GetRewardDataID(const IDataDictItem& component, const EventExchangeRefreshedSetData& refreshed,
                                       const EventExchangeSetData& exchange, int32_t index);
    static std::string GetDailyExchangeID(const EventExchangeRefreshedSetData& refreshed, int32_t index);
    static std::string GetSpecialExchangeID(const EventExchangeRefreshedSetData& refreshed, int32_t index);

    void AddValidationDependencies(TypeList& dependencies) override;
};

using EventExchangeSetCollection = EventExchangeSetDB::Collection;
using EventExchangeSetCollections = EventExchangeSetDB::Collections;

/// One shelf pairing of an exchanges component: a daily and a special exchange set, shown for one refresh period.
class EventExchangeRefreshedSetData : public DataBin,
                                      public virtual IDataCollectionItem,
                                      public virtual IDataPostImport,
                                      public virtual IDataValidate {
    QUOR_TYPE(EventExchangeRefreshedSetData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    const std::string& EventExchangeSetDataID() const { return m_EventExchangeSetDataID; }
    const std::string& EventExchangeSpecialSetDataID() const { return m_EventExchangeSpecialSetDataID; }
    const std::string& ReferenceEventExchangeSetID() const { return m_ReferenceEventExchangeSetID; }
    const std::string& ReferenceEventExchangeSpecialSetID() const { return m_ReferenceEventExchangeSpecialSetID; }
    /// None when the set is missing.
    Ref<EventExchangeSetCollection> GetDailyReferenceExchangesCollection() const;
    Ref<EventExchangeSetCollection> GetSpecialReferenceExchangesCollection() const;
    Ref<EventExchangeSetCollection> GetDailyActualExchangeSetCollection() const;
    Ref<EventExchangeSetCollection> GetSpecialActualExchangeSetCollection() const;

    void OnDataPostImport() override;
    std::string OnDataValidate() override;

private:
    std::string m_SetID;
    std::string m_EventExchangeSetDataID;
    std::string m_EventExchangeSpecialSetDataID;
    std::string m_ReferenceEventExchangeSetID;
    std::string m_ReferenceEventExchangeSpecialSetID;
};

class EventExchangeRefreshedSetDB
    : public DataBaseWithCollectionAndDictionaryBin<EventExchangeRefreshedSetDB, EventExchangeRefreshedSetData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

// The rows generated for the shops, so that the client and the server read the same ones. Each exchange E of a
// refreshed set R's reference sets, for the exchanges component K that rotates through R, gets
// - a row `GetDailyExchangeID(R, i)` or `GetSpecialExchangeID(R, i)` of the generated set, with E's limit and points;
// - the dispenser `GetActualDispenserID(R, E)`, which takes the cost of E's dispenser and gives the reward group
//   `GetActualDispenserGroupID(R, E)`: E's reward and K's points together, so that both come in one signed payout;
// - that group: an item set for a dispenser that gives an item or a set (its reward, then the points), or a loot
//   table for one that pulls a table (copies of the table's rows, then the points, guaranteed); its rows are named
//   `GetRewardDataID(K, R, E, index)`.
// A reference set that several refreshed sets name is generated once, by the first of them.

/// The generated exchanges' dispensers.
class EventExchangesDispenserDataSource : public DataSource<ItemDispenserDB> {
    QUOR_TYPE(EventExchangesDispenserDataSource);

public:
    void AddDependencies(TypeList& dependencies) override;

protected:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The reward groups of the generated exchanges whose dispenser gives an item or a set.
class EventExchangesRewardDataSourceItemAndSet : public DataSource<ItemSetDB> {
    QUOR_TYPE(EventExchangesRewardDataSourceItemAndSet);

public:
    void AddDependencies(TypeList& dependencies) override;

protected:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The reward tables of the generated exchanges whose dispenser pulls a loot table.
class EventExchangesRewardDataSourceTable : public DataSource<ItemTableDB> {
    QUOR_TYPE(EventExchangesRewardDataSourceTable);

public:
    void AddDependencies(TypeList& dependencies) override;

protected:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The generated shelves.
class EventExchangesSetDataSource : public DataSource<EventExchangeSetDB> {
    QUOR_TYPE(EventExchangesSetDataSource);

public:
    void AddDependencies(TypeList& dependencies) override;

protected:
    DataStruct OnGenerateData(std::string& error) override;
};
