#pragma once

#include <string>
#include <vector>

#include "data/tables/data_collection.h"
#include "data/tables/data_row.h"
#include "engine/base/ref.h"

class ItemDispenserData;

/// One reward of a milestone track: claimable once the track's points reach `RequiredPoints`, paid by a dispenser of
/// its own that the content build makes from the row's reference dispenser.
class IMilestoneRewardData : public virtual IDataCollectionItem {
public:
    virtual int32_t RequiredPoints() const = 0;
    /// The dispenser that the row names; analytics report it as the milestone reached.
    virtual const std::string& ReferenceDispenserID() const = 0;
    virtual const std::string& ID() const = 0;
    /// The generated dispenser that a claim uses; empty, with the table's error, when it is missing.
    virtual Ref<ItemDispenserData> ActualDispenser() const = 0;
    virtual bool HasRarityFX() const = 0;
};

/// The rows of one track, whose `CollectionID` names it.
class IMilestoneRewardCollection : public virtual IDataCollectionItem {};

/// A table of milestone tracks, and the names of the item rows that its rows and tracks need.
class IMilestoneRewardDB : public virtual Object {
public:
    virtual std::vector<Ref<IMilestoneRewardData>> GetValues() const = 0;
    virtual std::string GetMilestoneDispenserID(const std::string& id) const = 0;
    virtual std::string GetMilestoneRewardGroupID(const IMilestoneRewardData& milestoneData) const = 0;
    virtual std::string GetMilestoneRewardDataID(const IMilestoneRewardData& milestoneData, int32_t index) const = 0;
    virtual std::string GetMilestoneRewardTableID(const IMilestoneRewardData& milestoneData) const = 0;
    virtual std::string GetMilestoneDispenserUsedID(const std::string& collectionID) const = 0;
    virtual std::vector<Ref<IMilestoneRewardCollection>> GetCollections() const = 0;
};

/// The naming of one table's item rows: the prefix of the dispenser and of the used key, and the infix of the reward
/// set, table and entries ("{0}<infix>{1}").
struct MilestoneNaming {
    const char* DispenserPrefix;
    const char* UsedKeyPrefix;
    const char* RewardInfix;

    std::string DispenserID(const std::string& rowID) const { return DispenserPrefix + rowID; }
    std::string UsedKeyID(const std::string& collectionID) const { return UsedKeyPrefix + collectionID; }
    std::string RewardGroupID(const std::string& rowID) const { return rowID + RewardInfix; }
    std::string RewardDataID(const std::string& rowID, int32_t index) const;
};

/// The collection class of a milestone table.
template <class TRow>
class MilestoneRewardCollectionT : public DataCollection<TRow>, public IMilestoneRewardCollection {
public:
    using DataCollection<TRow>::DataCollection;
    const std::string& CollectionID() const override { return DataCollection<TRow>::CollectionID(); }
};

/// `IMilestoneRewardDB` for a table `TDB` with collections of rows `TRow`, a `Naming` constant and its table base as
/// `Table`.
template <class TDB, class TRow>
class MilestoneRewardDBT : public virtual IMilestoneRewardDB {
public:
    std::vector<Ref<IMilestoneRewardData>> GetValues() const override {
        const auto& rows = TDB::Table::GetValues();
        return {rows.begin(), rows.end()};
    }
    std::string GetMilestoneDispenserID(const std::string& id) const override { return TDB::Naming.DispenserID(id); }
    std::string GetMilestoneRewardGroupID(const IMilestoneRewardData& data) const override {
        return TDB::Naming.RewardGroupID(data.ID());
    }
    std::string GetMilestoneRewardDataID(const IMilestoneRewardData& data, int32_t index) const override {
        return TDB::Naming.RewardDataID(data.ID(), index);
    }
    std::string GetMilestoneRewardTableID(const IMilestoneRewardData& data) const override {
        return TDB::Naming.RewardGroupID(data.ID());
    }
    std::string GetMilestoneDispenserUsedID(const std::string& collectionID) const override {
        return TDB::Naming.UsedKeyID(collectionID);
    }
    std::vector<Ref<IMilestoneRewardCollection>> GetCollections() const override {
        std::vector<Ref<IMilestoneRewardCollection>> collections;
        for (const auto& collection : TDB::Table::GetCollections()) collections.push_back(collection);
        return collections;
    }
};
