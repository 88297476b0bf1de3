/*
 * Turns the rows of an ability set into weighted candidates and picks from them without
 * replacement. Building an AbilitySet resolves each row to one candidate, drawing at once inside
 * nested sets, and drops rows whose ability is at its limit. Roll then copies the candidates, lets
 * TryPick remove one per success, and fills gaps with avoided and then default abilities. Nested
 * draws and picks share one random stream, so the order and number of draws affect the offers.
 */
#include "combat/abilities/ability_set.h"

#include <algorithm>

#include "combat/abilities/ability_data.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/util/util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "run/seed_director.h"

QUOR_REGISTER(AbilitySetData) {
    QUOR_FIELDS(m_AbilityID, m_AbilitySetID, m_SetID, m_Weight);
}
QUOR_REGISTER(AbilitySetCollection) {}
QUOR_REGISTER(AbilitySetDB) {}

namespace {

/// Every draw of the ability rolls, nested sets included, comes from this one stream of the run.
float Draw(float sum) {
    return Director::GetOrCreate<SeedDirector>()->Range(0.0f, sum, SeedDirector::SeedSources::NPCRewardChoice);
}

/// A chain of nested sets longer than this is taken for a loop.
constexpr int MAX_NESTING = 11;

// Follows every nested row and gives up by depth, since a loop would never end by itself. A set
// that holds itself is entered at depths 2, 3 and on to 12, where 12 > 11 reports it. A set
// missing from the table ends its branch without a report.
bool NestsTooDeep(std::string_view setID, int depth) {
    if (depth > MAX_NESTING) return true;
    Ref<AbilitySetCollection> set;
    if (!AbilitySetDB::TryGetCollection(setID, set)) return false;
    for (const Ref<AbilitySetData>& row : *set) {
        if (row->HasNestedSet() && NestsTooDeep(row->AbilitySetID(), depth + 1)) return true;
    }
    return false;
}

bool Passes(const AbilitySetData& row, const AbilityRollContext* context) {
    const Ref<AbilityData> ability = row.AbilityData();
    return ability && AbilitySet::CanRollAbility(ability->MaxUses(), ability->ID(), context);
}

} // namespace

int AbilityRollContext::GetAbilityCount(std::string_view id) const {
    const int* count = FindValue(m_AbilityCounts, id);
    return count ? *count : 0;
}

// Rows.

Ref<AbilityData> AbilitySetData::AbilityData() const {
    // The global qualifier is needed because inside this class the plain name means the method.
    // The lookup's result is ignored, and a failed one shows as null.
    Ref<::AbilityData> ability;
    AbilityDB::TryGet(m_AbilityID, ability);
    return ability;
}

Ref<AbilitySetCollection> AbilitySetData::AbilitySet() const {
    Ref<AbilitySetCollection> set;
    AbilitySetDB::TryGetCollection(m_AbilitySetID, set);
    return set;
}

// The tolerance treats tiny weights as zero too. Summing and picking must both use this test, or
// the running total would not match the sum.
bool AbilitySetData::HasWeightToRoll(float weight) {
    return !Core::Util::Approximately(weight, 0);
}

// Ignores weights and limits, and does not remove duplicates; a row whose ability is missing
// contributes a null entry. The recursion keeps no depth count, so it relies on validation having
// refused loops.
std::optional<std::vector<Ref<AbilityData>>> AbilitySetData::GetAllAbilities() const {
    if (!HasNestedSet()) return std::vector<Ref<::AbilityData>>{AbilityData()};
    const Ref<AbilitySetCollection> set = AbilitySet();
    if (!set) {
        Core::DebugUtil::DevException("This shouldn't happen");
        return std::nullopt;
    }
    std::vector<Ref<::AbilityData>> abilities;
    for (const Ref<AbilitySetData>& row : *set) {
        // An inner row that yields nothing is left out, while the rest of the set is still
        // returned.
        if (auto inner = row->GetAllAbilities()) abilities.insert(abilities.end(), inner->begin(), inner->end());
    }
    return abilities;
}

// Callers must go by the return value: an ability at its limit leaves the candidate filled in
// although the result is false. For a nested set, this row's weight only decides whether it takes
// part. A row of weight 10 whose inner rows weigh 1 and 3 gives a candidate of weight 1 or 3.
bool AbilitySetData::TryGetWeightedAbilityData(const AbilitySetData& row, const AbilityRollContext* context,
                                               WheightedAbilityData& candidate) {
    candidate = {};
    if (!HasWeightToRoll(row.Weight())) return false;
    if (!row.HasNestedSet()) {
        // A row without its ability is refused by validation; in play it offers nothing.
        candidate = {row.ID(), row.AbilityData(), row.Weight()};
        return candidate.AbilityData && AbilitySet::CanRollAbility(candidate, context);
    }
    if (const Ref<AbilitySetCollection> set = row.AbilitySet()) {
        float sum = 0;
        for (const Ref<AbilitySetData>& inner : *set) {
            if (HasWeightToRoll(inner->Weight()) && Passes(*inner, context)) sum += inner->Weight();
        }
        // Every inner row is weightless or at its limit. This is a normal outcome late in a run,
        // so it returns quietly and spends no draw.
        if (Core::Util::Approximately(sum, 0)) return false;
        const float r = Draw(sum);
        float total = 0;
        for (const Ref<AbilitySetData>& inner : *set) {
            // Must skip the same rows as the sum above. With weights 2, 3 and 5 and the second at
            // its limit, the sum is 7; a draw of 4 passes 2 and stops at 7, on the third row.
            if (!HasWeightToRoll(inner->Weight()) || !Passes(*inner, context)) continue;
            total += inner->Weight();
            if (r <= total) return TryGetWeightedAbilityData(*inner, context, candidate);
        }
    }
    // Reached when the nested set is missing from the table, or when no running total reached the
    // draw.
    Core::DebugUtil::DevException("This shouldn't happen");
    return false;
}

std::string AbilitySetData::OnDataValidate() {
    if (m_AbilityID.empty() && m_AbilitySetID.empty())
        return "You have to configure the Ability ID or Ability Set ID at the same time";
    if (!m_AbilityID.empty() && !m_AbilitySetID.empty()) {
        const Ref<::AbilityData> ability = AbilityData();
        return Concat("Cannot have an Ability ID ", ability ? ability->ID() : std::string(), " and an Ability Set ID ",
                      m_AbilitySetID,
                      ". Set the Ability Id if it`s a ability or the AbilitySetId if you want to make this a nested "
                      "ability set");
    }
    if (!m_AbilityID.empty() && !AbilityData()) return Concat("Ability ID ", m_AbilityID, " is not in the AbilityDB");
    // Counting starts at 2 because the set that holds this row is the first of the chain. Eleven
    // sets in a row pass and a twelfth is refused.
    if (HasNestedSet() && NestsTooDeep(m_AbilitySetID, 2)) {
        return Concat("You have a infinite loop. Your AbilitySet ID[", m_SetID, "] ended up pointing to it self");
    }
    return {};
}

void AbilitySetDB::AddValidationDependencies(TypeList& dependencies) {
    // Row validation looks abilities up in AbilityDB, so that table is a dependency.
    dependencies.push_back(&TypeOf<AbilityDB>());
}

// Rolls.

AbilitySet::AbilitySet(const std::vector<Ref<AbilitySetData>>& rows, const AbilityRollContext* context) {
    for (const Ref<AbilitySetData>& row : rows) {
        Candidate candidate;
        if (!AbilitySetData::TryGetWeightedAbilityData(*row, context, candidate)) continue;
        // Two nested rows that point to the same set can draw the same inner row; the second copy
        // would double its chance. Equality covers row ID, ability and weight, so a difference in
        // one of them keeps both.
        if (std::ranges::find(m_AllAbilities, candidate) == m_AllAbilities.end()) m_AllAbilities.push_back(candidate);
    }
}

bool AbilitySet::CanRollAbility(const Candidate& candidate, const AbilityRollContext* context) {
    return candidate.AbilityData &&
           CanRollAbility(candidate.AbilityData->MaxUses(), candidate.AbilityData->ID(), context);
}

bool AbilitySet::CanRollAbility(int abilityMaxUses, std::string_view abilityDataId, const AbilityRollContext* context) {
    if (abilityMaxUses == 0) return false;
    if (abilityMaxUses < 0) return true;
    // With a limit of 3, a count of 2 passes and a count of 3 does not. Without a context the
    // count is taken as 0, so every positive limit passes.
    return (context ? context->GetAbilityCount(abilityDataId) : 0) < abilityMaxUses;
}

std::vector<Ref<AbilityData>> AbilitySet::Roll(int count, const AbilityRollContext* context,
                                               const OrderedSet<std::string>* abilitiesToAvoid) {
    // TryPick removes what it picks, so each roll starts from a full copy and the set can be
    // rolled again.
    m_AvailableAbilitiesToRoll = m_AllAbilities;
    if (CountOf(m_AvailableAbilitiesToRoll) < count) {
        // Late in a run the limits leave fewer candidates than a menu has slots; the menu still needs its cards.
        Core::DebugUtil::Warning(Format("Tried rolling {0} Abilities but there are only {1} available.", count,
                                        m_AvailableAbilitiesToRoll.size()));
    }
    std::vector<Ref<AbilityData>> result;
    std::vector<Ref<AbilityData>> avoided;
    int tries = 0;
    int rolled = 0;
    // A failed pick removes nothing. When only abilities at their limit remain, the list never
    // empties and the try limit is what ends the loop.
    while (rolled < count && !m_AvailableAbilitiesToRoll.empty() && tries < MAX_ROLLS) {
        Ref<AbilityData> picked;
        const bool ok = TryPick(context, picked);
        ++tries;
        if (!ok) continue;
        // TryPick has already removed this candidate, so it is set aside rather than tried again.
        // It uses up a try but fills no slot.
        if (abilitiesToAvoid && abilitiesToAvoid->contains(picked->ID())) {
            if (std::ranges::find(avoided, picked) == avoided.end()) avoided.push_back(picked);
            continue;
        }
        result.push_back(picked);
        ++rolled;
    }
    if (rolled == count) return result;
    // For a count of 4 with two picked and three avoided, min(3, 2) adds two. With only one
    // avoided, the total is 3 and the default ability takes the last slot.
    const int fromAvoided = std::min(CountOf(avoided), count - rolled);
    result.insert(result.end(), avoided.begin(), avoided.begin() + fromAvoided);
    rolled += fromAvoided;
    if (rolled == count) return result;

    Core::DebugUtil::Warning(Format("Unable to successfully roll {0} time(s). Successful roll(s): {1}", count, rolled));
    if (tries >= MAX_ROLLS)
        Core::DebugUtil::Warning(Format("AbilitySet.Roll() tries exceed maximum try count if {0}", MAX_ROLLS));
    const Ref<AbilityData> fallback = AbilityData::DefaultAbility();
    while (CountOf(result) < count) result.push_back(fallback);
    return result;
}

bool AbilitySet::TryPick(const AbilityRollContext* context, Ref<AbilityData>& picked) {
    // A lone candidate needs no draw, so the random stream does not advance.
    if (m_AvailableAbilitiesToRoll.size() == 1) {
        if (!CanRollAbility(m_AvailableAbilitiesToRoll.front(), context)) return false;
        picked = m_AvailableAbilitiesToRoll.front().AbilityData;
        m_AvailableAbilitiesToRoll.clear();
        return true;
    }
    const auto eligible = [context](const Candidate& candidate) {
        return AbilitySetData::HasWeightToRoll(candidate.Wheight) && (!context || CanRollAbility(candidate, context));
    };
    float sum = 0;
    for (const Candidate& candidate : m_AvailableAbilitiesToRoll) {
        if (eligible(candidate)) sum += candidate.Wheight;
    }
    // Nothing left is eligible. Returning before the draw means that repeated failures in Roll do
    // not advance the stream.
    if (Core::Util::Approximately(sum, 0)) return false;
    const float r = Draw(sum);
    float total = 0;
    for (auto it = m_AvailableAbilitiesToRoll.begin(); it != m_AvailableAbilitiesToRoll.end(); ++it) {
        if (!eligible(*it)) continue;
        total += it->Wheight;
        // For weights 1, 3 and 6 the sum is 10; a draw of 3.5 passes 1 and stops at 4, on the
        // second candidate. A draw of 0 gives the first eligible one.
        if (r > total) continue;
        picked = it->AbilityData;
        // The ability is copied out first, and the loop is left at once, because erasing
        // invalidates the iterator.
        m_AvailableAbilitiesToRoll.erase(it);
        return true;
    }
    // Both passes use the same filter and order, so the last total equals the sum. Only a draw
    // above the sum could lead here.
    throw engine::InvalidOperationException(
        "Somehow didn't choose an ability during AbilitySet.Roll(). This shouldn't be possible.");
}
