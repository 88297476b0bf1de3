#pragma once

#include <string>
#include <vector>

#include "account/account_property_context.h"
#include "combat/abilities/ability_data.h"
#include "combat/stats/stat_data.h"
#include "core/messaging/messaging.h"
#include "data/tables/data_source.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/keys/item_data.h"
#include "items/sets/item_set.h"
#include "run/battle_context.h"

class ConsumableAbilityData;

/// The stat modifiers that a consumable's ability lays on the hero for a run.
class ConsumableStatData : public StatData {
    QUOR_TYPE(ConsumableStatData);
};

class ConsumableStatDB : public DataBaseBin<ConsumableStatDB, ConsumableStatData> {};

/// The ability that an active consumable adds to a run. Its stat row has the same ID.
class ConsumableAbilityData : public BaseAbilityData {
    QUOR_TYPE(ConsumableAbilityData);

public:
    /// The stat row of the same ID; a missing one is the table's error.
    Ref<ConsumableStatData> Stats() const;
    std::string LocalizedDescription() const { return BaseAbilityData::LocalizedDescription(Stats()); }
    std::optional<std::vector<std::string>> GetDescriptionArgs() const {
        return BaseAbilityData::GetDescriptionArgs(Stats());
    }

    /// "Must have Stat Data with the same ID", before the checks of every ability.
    std::string OnDataValidate() override;
};

class ConsumableAbilityDB : public AbilityDBBase<ConsumableAbilityDB, ConsumableAbilityData>,
                            public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override { return {}; }
};

/// An item that, switched on before a run, adds an ability and its stats to that run. One of each type at most is
/// switched on at once; its activation dispenser turns one held into its active key.
class ConsumableData : public ItemData,
                       public IMessageData,
                       public IAccountPropertyContext,
                       public virtual IDataPostImport {
    QUOR_TYPE(ConsumableData);

public:
    static constexpr std::string_view ActiveSuffix = "_Active";
    static constexpr std::string_view DispenserSuffix = "_Dispenser";
    static constexpr std::string_view CostSuffix = "_Cost";

    int32_t Duration() const { return m_Duration; }
    const std::string& AbilityID() const { return m_AbilityID; }
    const std::string& ActiveID() const { return m_ActiveID; }
    const std::string& ActivateDispenserID() const { return m_ActivateDispenserID; }
    const std::string& StoreItemID() const { return m_StoreItem; }
    const std::string& ConsumableType() const { return m_ConsumableType; }
    const std::vector<BattleContext::BattleType>& BattleTypes() const { return m_BattleTypes; }
    /// An empty list offers it for every kind of battle.
    bool IsOfferedFor(BattleContext::BattleType type) const;

    /// None when the ability ID names no row.
    Ref<ConsumableAbilityData> GetConsumableAbilityData() const;
    bool TryGetAbility(Ref<ConsumableAbilityData>& ability) const;
    /// A missing row is the table's error.
    Ref<ItemDispenserData> ActivateDispenser() const;
    std::string BuildActivateCostID() const { return m_ID + std::string(CostSuffix); }

    std::string DescriptionLoc() const override;
    /// The ability's description with its stat values.
    std::string LocalizedDescription() const override;
    std::string LocalizedDescription(const TextArguments& arguments) const override;
    /// The ability's stat values, which its description's tooltip is filled with.
    TextArguments DescriptionArguments() const;
    /// Opens its tooltip at `target`, filled with its stat values.
    bool OpenTooltip(const Ref<engine::Transform>& target) const;
    std::string OnDataValidate() override;
    /// Names its active key and its activation dispenser after its own ID.
    void OnDataPostImport() override;

private:
    void ImportBattleType01(BattleContext::BattleType type) { m_BattleTypes.push_back(type); }
    void ImportBattleType02(BattleContext::BattleType type) { m_BattleTypes.push_back(type); }
    void ImportBattleType03(BattleContext::BattleType type) { m_BattleTypes.push_back(type); }

    int32_t m_Duration = 1;
    std::string m_AbilityID;
    std::string m_ActiveID;
    std::string m_ActivateDispenserID;
    std::string m_StoreItem;
    std::string m_ConsumableType;
    std::vector<BattleContext::BattleType> m_BattleTypes;
};

class ConsumableDB : public KeyDBBase<ConsumableDB, ConsumableData> {
public:
    /// False when the consumable or its ability is missing.
    static bool TryGetConsumableAbility(std::string_view consumableID, Ref<ConsumableAbilityData>& ability);

    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The active key of a consumable; its held count is the consumable's remaining active duration.
class ConsumableActiveData : public KeyData {
    QUOR_TYPE(ConsumableActiveData);

public:
    static Ref<ConsumableActiveData> Create(const ConsumableData& consumable);

    const std::string& ConsumableID() const { return m_ConsumableID; }
    /// A missing row is the table's error.
    Ref<ConsumableData> Consumable() const;

private:
    std::string m_ConsumableID;
};

class ConsumableActiveDB : public KeyDBBase<ConsumableActiveDB, ConsumableActiveData> {};

/// The active key of every consumable.
class ConsumableActiveDataSource : public DataSource<ConsumableActiveDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The activation dispenser of every consumable: it takes the activation cost and gives the active key for the
/// consumable's duration.
class ConsumableActivateDispenserDataSource : public DataSource<ItemDispenserDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// The activation cost of every consumable: one of the consumable itself.
class ConsumableActivateCostDataSource : public DataSource<ItemSetDB> {
public:
    void AddDependencies(TypeList& dependencies) override;

private:
    DataStruct OnGenerateData(std::string& error) override;
};

/// What the consumables of an account do.
struct ConsumablesMessage : Messaging<ConsumablesMessage> {
    enum class Type {
        /// The `ConsumableData` whose activation the server confirmed.
        Used = 0,
    };
};
