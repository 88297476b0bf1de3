#pragma once

#include <string>
#include <vector>

#include "account/account_property_context.h"
#include "core/messaging/messaging.h"
#include "engine/base/ref.h"

class AppliedStats;
class BaseAbilityData;
class GearData;
class GearKitData;
class GearRarityData;
class GearSlotData;
class GearUpgradeData;
class ItemAbility;
class ProgressionStatsInstance;
enum class GearSlot;

enum class GearFusionIngredientType { Gear = 0, Kit = 1 };

/// What a fusion consumes: a piece or a kit.
class IGearFusionIngredient : public virtual Object {
public:
    /// The item that the server takes for it.
    virtual std::string ID() const = 0;
    virtual Ref<GearRarityData> Rarity() const = 0;
    virtual GearFusionIngredientType Type() const = 0;
};

/// Something held that stands for a row of gear of kind `T`.
template <class T>
class IGearData : public virtual Object {
public:
    virtual Ref<T> GearData() const = 0;
};

/// One piece of gear at a level, perhaps worn in a slot. A persistent piece (id 1 and up) belongs to the account's
/// gear record; a temporary one (-1) serves previews and loadouts. Rows are looked up by ID on each access, and the
/// stats are made when they are first asked for at a level.
class GearInstance : public IGearFusionIngredient,
                     public IGearData<GearData>,
                     public IAccountPropertyContext,
                     public IMessageData {
    QUOR_TYPE(GearInstance);

public:
    static constexpr int32_t TemporaryID = -1;

    GearInstance() = default;
    GearInstance(std::string dataID, std::string upgradeDataID, std::string equippedSlotDataID, int32_t instanceID);
    GearInstance(const ::GearData& gear, const GearUpgradeData* upgrade);

    static Ref<GearInstance> CreateTemp(const ::GearData& gear);
    static Ref<GearInstance> CreateTemp(const ::GearData& gear, const GearUpgradeData& upgrade);
    /// False, with 0, for an ID that is not a gear marker's. Only IDs whose text before the last underscore names a
    /// gear row read as gear markers, so outfit and perk markers that end in digits are never mistaken for them.
    static bool TryGetInstanceIDFromBreadcrumbID(std::string_view breadcrumbID, int32_t& instanceID);

    const std::string& DataID() const { return m_DataID; }
    /// The row must exist.
    Ref<::GearData> GearData() const override;
    /// None for an empty or unknown ID.
    Ref<GearUpgradeData> UpgradeData() const;
    const std::string& RawUpgradeDataID() const { return m_UpgradeDataID; }
    /// The item under which the server knows the piece.
    const std::string& UpgradeDataID() const { return m_UpgradeDataID.empty() ? m_DataID : m_UpgradeDataID; }
    int Level() const;
    int MaxLevel() const;
    bool IsMaxLevel() const { return Level() >= MaxLevel(); }
    GearSlot Slot() const;
    Ref<GearSlotData> EquippedSlot() const;
    const std::string& EquippedSlotID() const { return m_EquippedSlotDataID; }
    bool IsEquipped() const { return static_cast<bool>(EquippedSlot()); }
    int32_t InstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t id) { m_InstanceID = id; }
    bool IsPersistent() const { return m_InstanceID >= 0; }
    std::string BreadcrumbID() const;

    std::string ID() const override { return UpgradeDataID(); }
    Ref<GearRarityData> Rarity() const override;
    GearFusionIngredientType Type() const override { return GearFusionIngredientType::Gear; }

    /// Only into a slot row of the gear's own kind; anything else changes nothing.
    void EquipToSlot(const GearSlotData* slot);
    void Unequip() { m_EquippedSlotDataID.clear(); }
    /// One level up, when the rarity allows it and the next upgrade row exists.
    bool IncrementLevel();
    /// Points the piece at another upgrade item of its gear (none for level 1).
    void SetUpgradeDataID(std::string upgradeDataID);

    /// Makes the stats of the piece's level and of the level above it. The stats are kept until the level changes.
    void UpdateStats() const;
    Ref<AppliedStats> GetStats() const;
    /// None at the maximum level.
    Ref<AppliedStats> GetUpgradeStats() const;
    std::vector<Ref<BaseAbilityData>> GetAbilities() const;
    std::vector<ItemAbility> GetItemAbilities() const;

    std::string ToString() const;

private:
    Ref<ProgressionStatsInstance> StatsAt(int level) const;

    std::string m_DataID;
    std::string m_UpgradeDataID;
    std::string m_EquippedSlotDataID;
    int32_t m_InstanceID = TemporaryID;

    mutable Ref<ProgressionStatsInstance> m_CachedStats;
    mutable Ref<ProgressionStatsInstance> m_CachedUpgradedStats;
    mutable int m_CachedLevel = 0;
};

/// One held gear kit.
class GearKitInstance : public IGearFusionIngredient, public IGearData<GearKitData> {
public:
    explicit GearKitInstance(const Ref<GearKitData>& kit) : m_GearData(kit) {}

    Ref<GearKitData> GearData() const override { return m_GearData; }
    void SetGearData(const Ref<GearKitData>& kit) { m_GearData = kit; }

    std::string ID() const override;
    Ref<GearRarityData> Rarity() const override;
    GearFusionIngredientType Type() const override { return GearFusionIngredientType::Kit; }

private:
    Ref<GearKitData> m_GearData;
};
