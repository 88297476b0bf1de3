#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/ref.h"

class AffixData;
class ChapterUnitPromotionData;
class CombatUnit;
class IRandom;
class IRequirementChecker;
class UnitPackSelectionData;

/// Units of one mob type that are promoted together and share one bar.
class UnitPack {
public:
    /// Refuses an empty list of units.
    UnitPack(std::string mobTypeID, std::vector<Ref<CombatUnit>> units);

    std::string MobTypeID;
    std::vector<Ref<CombatUnit>> Units;
};

namespace UnitPromotion {

/// A promoted unit and its affixes.
struct UnitPromotion {
    Ref<CombatUnit> Unit;
    std::vector<Ref<AffixData>> Affixes;
};

} // namespace UnitPromotion

/// Chooses the packs of a wave that are promoted.
class IUnitPackSelector : public virtual Object {
public:
    virtual std::vector<UnitPack> Select(const std::vector<Ref<CombatUnit>>& units) = 0;
};

/// Chooses the affixes of a pack.
class IAffixSelector : public virtual Object {
public:
    /// The selector's own list, which the next call clears: copy it before calling again.
    virtual const std::vector<Ref<AffixData>>& GetAffixesForUnit(const Ref<CombatUnit>& unit) = 0;
};

/// Groups a wave's units by mob type, cuts each group to a drawn pack size, and keeps a drawn number of packs in a
/// drawn order. The draws: the pack count, one size per typed group, one key per pack.
class RandomUnitPackSelector : public IUnitPackSelector {
public:
    /// Refuses a missing random source and two rows of one unit type.
    RandomUnitPackSelector(const std::vector<Ref<UnitPackSelectionData>>& packs,
                           const Ref<ChapterUnitPromotionData>& promotionData, const Ref<IRandom>& random);

    std::vector<UnitPack> Select(const std::vector<Ref<CombatUnit>>& units) override;

    std::map<std::string, Ref<UnitPackSelectionData>> PacksData;

private:
    /// The mob type of a mob row; empty for any other unit.
    static std::string UnitType(const CombatUnit& unit);
    int DrawPopulation(const std::string& type);

    Ref<ChapterUnitPromotionData> m_PromotionData;
    Ref<IRandom> m_Random;
};

/// Draws affixes by weight, each row at most once, keeping those whose requirements pass next to the affixes chosen
/// so far, until the drawn number is reached or the rows run out.
class RandomAffixSelector : public IAffixSelector {
public:
    /// Refuses missing promotion data.
    RandomAffixSelector(const Ref<ChapterUnitPromotionData>& promotionData,
                        const Ref<IRequirementChecker>& requirementChecker, const Ref<IRandom>& random);

    const std::vector<Ref<AffixData>>& GetAffixesForUnit(const Ref<CombatUnit>& unit) override;

private:
    Ref<ChapterUnitPromotionData> m_PromotionData;
    Ref<IRequirementChecker> m_RequirementChecker;
    Ref<IRandom> m_Random;
    std::vector<Ref<AffixData>> m_SelectedAffixesPool;
};
