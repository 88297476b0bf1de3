#pragma once

#include <string>

#include "account/account_tokens.h"
#include "data/tables/key_table.h"

class AbilityData;
class OutfitRankSetData;

/// A perk of an outfit's rank: an ability that the hero takes into every run once the perk is unlocked, or only while
/// its outfit is worn when it is equip-only. Its ID is also its key, a token the account holds once it is unlocked.
class OutfitPerkSetData : public AccountTokenData, public virtual IDataCollectionItem {
    QUOR_TYPE(OutfitPerkSetData);

public:
    /// A lookup of an ID that names no ability is the table's error.
    Ref<AbilityData> Ability() const;
    const std::string& AbilityDataID() const { return m_AbilityDataID; }
    const std::string& CollectionID() const override { return m_GroupID; }
    bool EquipOnly() const { return m_EquipOnly; }
    const std::string& RequirementID() const { return m_RequirementID; }
    /// Whether the account holds the perk's key.
    bool IsUnlocked() const;
    /// A blank requirement, or one that names no group, is met.
    bool MeetsRequirement() const;
    /// The texts of the requirement's rows; empty without one.
    std::string RequirementText() const;

private:
    std::string m_GroupID;
    std::string m_AbilityDataID;
    bool m_EquipOnly = false;
    std::string m_RequirementID;
};

/// The perks, grouped by the ranks that name them.
class OutfitPerkSetDB : public KeyDBBaseWithCollectionAndDictionary<OutfitPerkSetDB, OutfitPerkSetData>,
                        public virtual IDataValidate {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override { return {}; }
};

/// One line of the rank-up page's perk list: a rank from 2 on, and whether the outfit has reached it.
class RankPerkEntryData : public virtual Object {
public:
    /// An empty rank throws `ArgumentNullException`.
    RankPerkEntryData(const Ref<OutfitRankSetData>& rank, bool unlocked);

    const Ref<OutfitRankSetData>& Rank() const { return m_Rank; }
    bool Unlocked() const { return m_Unlocked; }
    const std::string& ID() const;
    const engine::Type& Type() const;

private:
    Ref<OutfitRankSetData> m_Rank;
    bool m_Unlocked;
};
