#pragma once

#include <string>
#include <utility>

#include "engine/base/object.h"
#include "items/inventory.h"

class AbilityData;
class IItemDispenserSource;
class InventoryTransaction;
class ItemData;
class ItemDispenserDataResultInstance;
class ItemDispenserDisplaySummary;
class ItemDispenserSummary;
class KeyData;
class NpcData;
class NpcEncounterData;

/// One reward that an NPC offers: the rolled source it came from and what it gives.
class NpcReward : public virtual Object {
    QUOR_TYPE(NpcReward);

public:
    /// Which kind of NPC gave it.
    enum class AnalyticsSourceNpc { Undefined = 0, Angel = 1, Demon = 2, Master = 3, LuckyWheel = 4, AdWheel = 5 };

    NpcReward() = default;
    NpcReward(Ref<IItemDispenserSource> source, Inventory inventory)
        : Source(std::move(source)), m_Inventory(std::move(inventory)) {}

    Ref<IItemDispenserSource> Source;
    AnalyticsSourceNpc AnalyticsSource = AnalyticsSourceNpc::Undefined;

    Inventory GetInventory() const { return m_Inventory; }
    void SetSelected(bool selected) { isSelected = selected; }
    bool IsSelected() const { return isSelected; }
    void SetAnalyticsSource(AnalyticsSourceNpc source) { AnalyticsSource = source; }

    bool ContainsKey() const;
    bool ContainsItem() const;
    bool ContainsAbility() const;
    /// The first entry of each kind; false, and an empty pair, when there is none.
    bool TryGetKey(std::pair<Ref<KeyData>, int32_t>& key) const;
    bool TryGetItem(std::pair<Ref<ItemData>, int32_t>& item) const;
    bool TryGetAbility(std::pair<Ref<AbilityData>, int32_t>& ability) const;
    std::string ToString() const;

private:
    Inventory m_Inventory;
    bool isSelected = true;
};

/// The NPC of one encounter: its definition and the row that was picked. It rolls the rewards, prices them and hands
/// a chosen one out; the menus decide which. The class comes from the NPC's row, among `Npc` and its subclasses only.
class Npc : public virtual Object {
    QUOR_TYPE(Npc);

public:
    /// An instance of the NPC's own class, or none when the row names a class that is no `Npc`.
    static Ref<Npc> Create(const Ref<NpcData>& data, const Ref<NpcEncounterData>& encounterData);

    Npc() = default;
    Npc(Ref<NpcData> data, Ref<NpcEncounterData> encounterData);

    const std::string& DataID() const;
    const std::string& EncounterDataID() const;
    const Ref<NpcEncounterData>& EncounterData() const { return m_EncounterData; }
    const Ref<NpcData>& Data() const { return m_Data; }
    int SourceCount() const;
    const std::string& RewardDispenserID() const;

    /// Resolved once, among the menus that derive from `NpcMenu`; none for any other name.
    const engine::Type* GetMenuType();
    const engine::Type& GetEncounterDataType() const;
    template <class T>
    bool TryGetEncounterData(Ref<T>& row) const {
        row = Cast<T>(m_EncounterData);
        return static_cast<bool>(row);
    }

    /// Rolls anew, replacing the last roll.
    void PopulateRewardData();
    Ref<ItemDispenserDisplaySummary> GetDisplaySummary() const;
    const Ref<ItemDispenserDataResultInstance>& RewardResult() const { return m_RewardResultInstance; }
    bool TryGetRewardFromSource(const Ref<IItemDispenserSource>& source, Ref<NpcReward>& reward) const;
    /// A reward of the roll, by the weights of the rows that gave them, from the run's `NPCRandomReward` stream.
    Ref<NpcReward> SelectRandomReward() const;

    bool TryGetCost(Inventory& cost) const;
    bool CanAffordCost() const;
    /// Gives the cost's abilities and takes its keys; nothing when it cannot be afforded.
    bool TryDeductCost() const;
    /// Gives the reward's abilities, and builds the transaction of its items without sending it.
    Ref<InventoryTransaction> Redeem(const NpcReward& reward) const;
    bool TryRedeemReward(const NpcReward& reward) const;

protected:
    void RouteAcquired(const Ref<InventoryTransaction>& transaction) const;

    Ref<NpcData> m_Data;
    Ref<NpcEncounterData> m_EncounterData;
    const engine::Type* m_MenuType = nullptr;
    bool m_MenuTypeResolved = false;
    Ref<ItemDispenserDataResultInstance> m_RewardResultInstance;
    Ref<ItemDispenserSummary> m_RewardResultSummary;
};

/// The lucky-wheel NPC, which also rolls the ad wheel that may follow.
class LuckyWheelNpc : public Npc {
    QUOR_TYPE(LuckyWheelNpc);

public:
    LuckyWheelNpc() = default;
    LuckyWheelNpc(Ref<NpcData> data, Ref<NpcEncounterData> encounterData)
        : Npc(std::move(data), std::move(encounterData)) {}

    /// Only for a wheel row.
    bool TryPopuplateAdRewardData();
    Ref<ItemDispenserDisplaySummary> GetAdRewardDisplaySummary() const;
    /// The first ad slice whose every count is in the server's grant; the reward then holds the whole grant.
    bool TryGetAdRewardFromInventory(const Inventory& inventory, Ref<NpcReward>& reward) const;
    /// Applies the server's grant to the account, and gives its abilities. Nothing is charged: the server took the
    /// ad key already.
    bool TryRedeemAdReward(const NpcReward& reward) const;

private:
    Ref<ItemDispenserDataResultInstance> m_AdRewardResultInstance;
    Ref<ItemDispenserSummary> m_AdRewardResultSummary;
};
