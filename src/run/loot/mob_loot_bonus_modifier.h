#pragma once

#include "data/tables/collection_table.h"
#include "run/loot/mob_loot_modifier.h"

class ItemDispenserData;
class MobLootBonusCollection;

/// One bonus of an event's loot-bonus group: the items of a dispenser, added to a killed mob's loot by chance when
/// the mob meets a requirement.
class MobLootBonusData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(MobLootBonusData);

public:
    using Collection = MobLootBonusCollection;

    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& MobLootBonusRequirementID() const { return m_MobLootBonusRequirementID; }
    /// A missing dispenser is reported by its table.
    Ref<ItemDispenserData> ItemDispenser() const;
    /// 1 or more always passes.
    float Probability() const { return m_Probability; }

private:
    std::string m_GroupID;
    std::string m_MobLootBonusRequirementID;
    std::string m_ItemDispenserID;
    float m_Probability = 0;
};

/// The bonuses of one group, in row order.
class MobLootBonusCollection : public DataCollection<MobLootBonusData> {
    QUOR_TYPE(MobLootBonusCollection);
};

class MobLootBonusDB
    : public DataBaseWithCollectionAndDictionaryBin<MobLootBonusDB, MobLootBonusData, MobLootBonusCollection> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// Adds the items of extra dispensers to a killed mob's loot while a live event with a loot-bonus component is in its
/// main phase. Holds no state: every kill reads the current events.
class MobLootBonusModifier : public IMobLootModifier {
public:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData&) override {}
    void OnUnitKilled(Inventory& loot, const MobData& unitKilled) override;

    /// The bonuses of one event's group for one kill, each row on its own: a roll against its probability, then its
    /// requirement on the mob, then its dispenser rolled into the loot. This is what each running event with a
    /// loot-bonus component gives its group to.
    static void AddGroupBonuses(const std::string& eventID, const std::string& groupID, Inventory& loot,
                                const MobData& unitKilled);
};
