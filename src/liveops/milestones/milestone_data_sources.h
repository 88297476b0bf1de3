#pragma once

#include <string>

#include "data/tables/data_source.h"
#include "engine/base/format.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_data.h"
#include "items/loot/item_table_data.h"
#include "items/sets/item_set.h"
#include "liveops/milestones/milestone_reward_data.h"

// The item rows that the rows of a milestone table `TDB` need, made when the tables are built, so that the client and
// the server read the same ones. For a row R of track T:
// - the dispenser `Naming.DispenserID(R)`, open to clients, paying R's reward and one used key of T;
// - for a reference dispenser that gives an item or a set, the item set `Naming.RewardGroupID(R)` of the used key
//   (entry 0) and that item or set (entry 1), which the dispenser gives;
// - for one that pulls a loot table, the loot table `Naming.RewardGroupID(R)` of a guaranteed used key (entry 0) and
//   copies of that table's rows (entries 1 on), which the dispenser pulls with the reference's slots and rolls plus
//   the source's additional ones;
// - the key row `Naming.UsedKeyID(T)`.
// `TDB` gives `Naming`, `SourceName` (its dispensers' item source) and its rows through `Table`.
namespace MilestoneSources {

/// Each row with its reference dispenser. A row whose reference is missing is passed over: the row's own validation
/// names it, and tables that lack the dispensers (as tests' may) make no rows for it.
template <class TDB, class Visit>
void ForEachReferenced(std::string&, Visit visit) {
    for (const auto& row : TDB::Table::GetValues()) {
        if (const Ref<ItemDispenserData> reference = ItemDispenserDB::GetOrDefault(row->ReferenceDispenserID()))
            visit(*row, *reference);
    }
}

} // namespace MilestoneSources

/// The milestone dispensers.
template <class TDB>
class MilestoneDispenserDataSource : public DataSource<ItemDispenserDB> {
public:
    void AddDependencies(TypeList& dependencies) override {
        dependencies.push_back(&TypeOf<TDB>());
        dependencies.push_back(&TypeOf<ItemDispenserDB>());
        dependencies.push_back(&TypeOf<ItemSourceDB>());
    }
    virtual int32_t GetAdditionalTableSlot() const { return 0; }
    virtual int32_t GetAdditionalTableRoll() const { return 0; }

protected:
    DataStruct OnGenerateData(std::string& error) override {
        DataStruct dispensers;
        if (TDB::Table::GetValues().empty()) return dispensers;
        Ref<ItemSourceData> source;
        if (!ItemSourceDB::TryGetForGeneration(TDB::SourceName, source, error)) return dispensers;
        MilestoneSources::ForEachReferenced<TDB>(error, [&](const auto& row, const ItemDispenserData& reference) {
            const std::string id = TDB::Naming.DispenserID(row.ID());
            const std::string rewards = TDB::Naming.RewardGroupID(row.ID());
            const std::string& model = reference.RewardSequenceModelID();
            if (const auto* table = dynamic_cast<const ItemDispenserDataTable*>(&reference)) {
                dispensers.push_back(ItemDispenserDataTable::Create(
                    id, rewards, {}, model, table->Slots() + GetAdditionalTableSlot(),
                    table->Rolls() + GetAdditionalTableRoll(), true, table->DisplayGroupID(), source));
            } else {
                dispensers.push_back(ItemDispenserDataSet::Create(id, rewards, {}, model, 1, true, source));
            }
        });
        return dispensers;
    }
};

/// The used key of every track.
template <class TDB>
class MilestoneDispenserUsedKeyDataSource : public DataSource<KeyDB> {
public:
    void AddDependencies(TypeList& dependencies) override { dependencies.push_back(&TypeOf<TDB>()); }
    static Ref<KeyData> CreateKey(const std::string& keyID) { return KeyData::Create(keyID); }

protected:
    DataStruct OnGenerateData(std::string&) override {
        DataStruct keys;
        for (const auto& track : TDB::Table::GetCollections())
            keys.push_back(CreateKey(TDB::Naming.UsedKeyID(track->CollectionID())));
        return keys;
    }
};

/// The reward sets of the rows whose reference gives an item or a set.
template <class TDB>
class MilestoneRewardDataSourceItemAndSet : public DataSource<ItemSetDB> {
public:
    void AddDependencies(TypeList& dependencies) override {
        dependencies.push_back(&TypeOf<TDB>());
        dependencies.push_back(&TypeOf<ItemDispenserDB>());
    }

protected:
    DataStruct OnGenerateData(std::string& error) override {
        DataStruct sets;
        MilestoneSources::ForEachReferenced<TDB>(error, [&](const auto& row, const ItemDispenserData& reference) {
            if (dynamic_cast<const ItemDispenserDataTable*>(&reference)) return;
            const std::string id = TDB::Naming.RewardGroupID(row.ID());
            std::vector<Ref<ItemSetData>> entries{
                ItemSetData::Create(TDB::Naming.RewardDataID(row.ID(), 0), UsedKey(row), 1, id)};
            if (const auto* item = dynamic_cast<const ItemDispenserDataItem*>(&reference)) {
                entries.push_back(
                    ItemSetData::Create(TDB::Naming.RewardDataID(row.ID(), 1), item->ItemID(), item->Quantity(), id));
            } else if (const auto* set = dynamic_cast<const ItemDispenserDataSet*>(&reference)) {
                entries.push_back(ItemSetData::Create(TDB::Naming.RewardDataID(row.ID(), 1), set->SetID(), 1, id));
            }
            sets.push_back(New<ItemSetCollection>(id, entries));
        });
        return sets;
    }

private:
    template <class TRow>
    static std::string UsedKey(const TRow& row) {
        return TDB::Naming.UsedKeyID(row.CollectionID());
    }
};

/// The reward tables of the rows whose reference pulls a loot table.
template <class TDB>
class MilestoneRewardDataSourceTable : public DataSource<ItemTableDB> {
public:
    void AddDependencies(TypeList& dependencies) override {
        dependencies.push_back(&TypeOf<TDB>());
        dependencies.push_back(&TypeOf<ItemDispenserDB>());
        dependencies.push_back(&TypeOf<ItemTableDB>());
    }

protected:
    DataStruct OnGenerateData(std::string& error) override {
        DataStruct tables;
        MilestoneSources::ForEachReferenced<TDB>(error, [&](const auto& row, const ItemDispenserData& reference) {
            const auto* pulled = dynamic_cast<const ItemDispenserDataTable*>(&reference);
            if (!pulled) return;
            const std::string id = TDB::Naming.RewardGroupID(row.ID());
            std::vector<Ref<ItemTableData>> entries{ItemTableDataItem::CreateGuaranteedItem(
                TDB::Naming.RewardDataID(row.ID(), 0), id, TDB::Naming.UsedKeyID(row.CollectionID()), 1, {})};
            Ref<ItemTableDB::Collection> original;
            if (!ItemTableDB::TryGetCollection(pulled->TableID(), original)) {
                error += Concat("ItemDispenserData row ", reference.ID(), ": the loot table '", pulled->TableID(),
                                "' is not in ItemTableData\n");
                return;
            }
            int32_t index = 1;
            for (const Ref<ItemTableData>& entry : *original) {
                entries.push_back(ItemTableData::DuplicateAndSetTableID(
                    entry, TDB::Naming.RewardDataID(row.ID(), index++), id, entry->RequirementID()));
            }
            tables.push_back(New<ItemTableDB::Collection>(id, entries));
        });
        return tables;
    }
};
