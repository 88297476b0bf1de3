#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "account/account_property_context.h"
#include "core/messaging/messaging.h"
#include "ui/menus/menu_data.h"

class AbilityData;
class AppliedStats;
class BaseOutfitData;
class IOutfitRankSetData;
class IOutfitUpgradeData;
class ItemDispenserResult;
class OutfitPerkSetData;
class ProgressionStatsInstance;

/// What an outfit page needs of an outfit: its row, level item and rank.
class IOutfitInstance : public virtual Object {
public:
    virtual const Ref<BaseOutfitData>& Data() const = 0;
    /// None at level 1.
    virtual const Ref<IOutfitUpgradeData>& UpgradeData() const = 0;
    virtual int Level() const = 0;
};

/// One outfit at one level and rank, as the menus, the perks and the loadout see it. It never changes: a new level or
/// rank is a new instance. The outfit menu opens with one.
class OutfitInstance : public IOutfitInstance, public IMessageData, public IAccountPropertyContext, public IMenuData {
    QUOR_TYPE(OutfitInstance);

public:
    /// `upgrade` is none at level 1; `rank` is none only for an outfit without ranks.
    OutfitInstance(const Ref<BaseOutfitData>& outfit, const Ref<IOutfitUpgradeData>& upgrade,
                   const Ref<IOutfitRankSetData>& rank);

    const Ref<BaseOutfitData>& Data() const override { return m_Data; }
    const Ref<IOutfitUpgradeData>& UpgradeData() const override { return m_Upgrade; }
    const Ref<IOutfitRankSetData>& RankData() const { return m_Rank; }
    int Level() const override;
    int Rank() const;
    /// The level after this one: the outfit's first upgrade at level 1; none at the last level.
    Ref<IOutfitUpgradeData> NextUpgrade() const;

    /// Copies that the reader owns; none for an outfit without a stat row.
    Ref<AppliedStats> FinalStats() const;
    Ref<AppliedStats> UpgradeStats() const;
    void SetFinalStats(const Ref<AppliedStats>& stats) { m_Stats = stats; }
    void SetUpgradeStats(const Ref<AppliedStats>& stats) { m_UpgradeStats = stats; }

    /// The perks of ranks 1 to this rank, in rank order.
    std::vector<Ref<OutfitPerkSetData>> AllPerks() const;
    /// Those whose key the account holds.
    std::vector<Ref<OutfitPerkSetData>> AllUnlockedPerks() const;
    /// The outfit's ability, when it has one.
    std::vector<Ref<AbilityData>> GetAbilities() const;

    bool IsEquipped() const;
    bool IsUnlocked() const;
    bool IsMaxLevel() const;

    bool Equals(const OutfitInstance& other) const;
    size_t Hash() const;

private:
    Ref<BaseOutfitData> m_Data;
    Ref<IOutfitUpgradeData> m_Upgrade;
    Ref<ProgressionStatsInstance> m_ProgressionStats;
    Ref<ProgressionStatsInstance> m_UpgradeProgression;
    Ref<IOutfitRankSetData> m_Rank;
    Ref<AppliedStats> m_BaseStats;
    Ref<AppliedStats> m_UpgradeStats;
    Ref<AppliedStats> m_Stats;
};

/// What one unlock, upgrade or rank-up came to.
template <class TTag>
class OutfitOperationResult : public virtual Object {
public:
    OutfitOperationResult(const Ref<ItemDispenserResult>& result, const Ref<OutfitInstance>& instance)
        : m_Success(true), m_Result(result), m_Instance(instance) {}
    explicit OutfitOperationResult(std::string errorMessage)
        : m_Success(false), m_ErrorMessage(std::move(errorMessage)) {}

    bool Success() const { return m_Success; }
    const std::string& ErrorMessage() const { return m_ErrorMessage; }
    const Ref<ItemDispenserResult>& Result() const { return m_Result; }
    const Ref<OutfitInstance>& Instance() const { return m_Instance; }

private:
    bool m_Success;
    std::string m_ErrorMessage;
    Ref<ItemDispenserResult> m_Result;
    Ref<OutfitInstance> m_Instance;
};

struct OutfitUnlockTag {};
struct OutfitUpgradeTag {};
struct OutfitRankUpTag {};
using OutfitUnlockResult = OutfitOperationResult<OutfitUnlockTag>;
using OutfitUpgradeResult = OutfitOperationResult<OutfitUpgradeTag>;
using OutfitRankUpResult = OutfitOperationResult<OutfitRankUpTag>;

/// What an outfit page is shown for.
class OutfitDisplayContext : public virtual Object {
public:
    OutfitDisplayContext(const Ref<OutfitInstance>& instance, bool isOutfitUnlocked)
        : Instance(instance), IsOutfitUnlocked(isOutfitUnlocked) {}

    const Ref<OutfitInstance> Instance;
    const bool IsOutfitUnlocked;
};

/// What happened to an outfit; each carries its `OutfitInstance` after the change.
struct OutfitMessage : Messaging<OutfitMessage> {
    enum class Type { Unlock = 0, Upgrade = 1, Equip = 2, RankUp = 3 };
};
