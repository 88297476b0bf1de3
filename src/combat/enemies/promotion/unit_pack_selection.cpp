/*
 * Picks which units of a wave form promoted packs and which affixes a pack receives.
 * RandomUnitPackSelector turns a flat unit list into packs of one mob type, and
 * RandomAffixSelector fills its pool for one unit at a time. Both draw from the random source they
 * are given, so adding, dropping or reordering a draw changes all later results of a seeded
 * source.
 */
#include "combat/enemies/promotion/unit_pack_selection.h"

#include <algorithm>

#include "combat/abilities/affix_data.h"
#include "combat/enemies/mob_data.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/promotion_random.h"
#include "combat/units/combat_unit.h"
#include "engine/base/exception.h"

UnitPack::UnitPack(std::string mobTypeID, std::vector<Ref<CombatUnit>> units)
    : MobTypeID(std::move(mobTypeID)), Units(std::move(units)) {
    // Tests the member, because the parameter has already been moved from. Code that takes the
    // first unit of a pack relies on this check.
    if (Units.empty()) throw engine::OutOfRangeException("Units pack can not be empty! (Parameter 'units')");
}

RandomUnitPackSelector::RandomUnitPackSelector(const std::vector<Ref<UnitPackSelectionData>>& packs,
                                               const Ref<ChapterUnitPromotionData>& promotionData,
                                               const Ref<IRandom>& random)
    : m_PromotionData(promotionData), m_Random(random) {
    if (!m_Random) throw engine::ArgumentNullException("random");
    for (const Ref<UnitPackSelectionData>& pack : packs) {
        // emplace leaves the earlier row in place and reports false, so a repeated unit type is
        // caught here instead of being silently ignored.
        if (!PacksData.emplace(pack->UnitType(), pack).second)
            throw engine::ArgumentException("An item with the same key has already been added. Key: " +
                                            pack->UnitType());
    }
}

std::string RandomUnitPackSelector::UnitType(const CombatUnit& unit) {
    const Ref<MobData> mob = Cast<MobData>(unit.Data());
    return mob ? mob->MobType() : std::string();
}

// A row for the type takes precedence over the chapter's general pack size. Either way exactly one
// draw is made.
int RandomUnitPackSelector::DrawPopulation(const std::string& type) {
    const auto found = PacksData.find(type);
    return m_Random->GetRange(found != PacksData.end() ? found->second->Population()
                                                       : m_PromotionData->PackPopulation());
}

// The units must not be null, as each is dereferenced to find its type.
std::vector<UnitPack> RandomUnitPackSelector::Select(const std::vector<Ref<CombatUnit>>& units) {
    const int count = m_Random->GetRange(m_PromotionData->PacksPerWave());
    // Groups in the order of their first unit.
    std::vector<std::pair<std::string, std::vector<Ref<CombatUnit>>>> groups;
    for (const Ref<CombatUnit>& unit : units) {
        std::string type = UnitType(*unit);
        const auto group = std::ranges::find(groups, type, &decltype(groups)::value_type::first);
        if (group != groups.end())
            group->second.push_back(unit);
        else
            groups.emplace_back(std::move(type), std::vector<Ref<CombatUnit>>{unit});
    }
    std::vector<UnitPack> packs;
    for (auto& [type, members] : groups) {
        // Units without a mob type were gathered under the empty name. They are passed over before
        // the size is drawn, so they use up no random number.
        if (type.empty()) continue;
        const int size = DrawPopulation(type);
        if (size <= 0) continue;
        // Keeps the units that come first in the wave. A group smaller than the drawn size stays
        // whole, and a size of zero or less has already dropped the group.
        if (static_cast<int>(members.size()) > size) members.resize(static_cast<size_t>(size));
        packs.emplace_back(type, std::move(members));
    }
    std::vector<std::pair<float, size_t>> keys;
    // Shuffles by giving each pack a random key and sorting by it. Keys 0.7, 0.2 and 0.5 with a
    // count of 2 choose the second pack, then the third. The stable sort keeps equal keys in group
    // order, so the same draws give the same result.
    for (size_t i = 0; i < packs.size(); ++i) keys.emplace_back(m_Random->Value(), i);
    std::ranges::stable_sort(keys, {}, &std::pair<float, size_t>::first);
    std::vector<UnitPack> chosen;
    for (const auto& [key, index] : keys) {
        if (static_cast<int>(chosen.size()) >= count) break;
        chosen.push_back(std::move(packs[index]));
    }
    return chosen;
}

RandomAffixSelector::RandomAffixSelector(const Ref<ChapterUnitPromotionData>& promotionData,
                                         const Ref<IRequirementChecker>& requirementChecker, const Ref<IRandom>& random)
    : m_PromotionData(promotionData), m_RequirementChecker(requirementChecker), m_Random(random) {
    if (!m_PromotionData) throw engine::ArgumentNullException("promotionData");
    m_SelectedAffixesPool.reserve(static_cast<size_t>(std::max(0, m_PromotionData->AffixPerPack().Max)));
}

const std::vector<Ref<AffixData>>& RandomAffixSelector::GetAffixesForUnit(const Ref<CombatUnit>& unit) {
    m_SelectedAffixesPool.clear();
    WeightedRandomList<AffixSetData> rows(m_PromotionData->Affixes()->List(), m_Random);
    const Range perPack = m_PromotionData->AffixPerPack();
    // The upper bound is passed as Max + 1, so a range of 1 to 3 asks for GetRange(1, 4).
    const int wanted = m_Random->GetRange(perPack.Min, perPack.Max + 1);
    while (rows.Count() > 0 && static_cast<int>(m_SelectedAffixesPool.size()) < wanted) {
        const Ref<AffixSetData> row = rows.Get();
        // Removed before the requirements are tested, so a row that fails is not drawn again and
        // the loop is sure to end. The result can therefore be shorter than wanted, or empty.
        rows.Remove(row);
        const Ref<AffixData> affix = row->Affix();
        // The context points at the pool itself, so each test sees the affixes accepted so far.
        const RequirementArgs args{New<AffixSelectionContext>(&m_SelectedAffixesPool, unit)};
        if (m_RequirementChecker->MeetsRequirements(affix, args)) m_SelectedAffixesPool.push_back(affix);
    }
    return m_SelectedAffixesPool;
}
