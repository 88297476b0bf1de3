/*
 * Scores mobs against roles and picks the role that a spawner takes. Scoring goes through
 * CanSpawn, which guards the nesting depth and hands over to each type's CanSpawnInternal;
 * composite roles call CanSpawn on their members in turn. Choosing goes through TryChoose, which
 * by default tests the role against the mob set, while a chooser passes its list to
 * ChooseRoleExtensions, which calls TryChoose on the listed roles. The property role tests masks
 * built from its lists, so these must be rebuilt whenever a list changes.
 */
#include "rooms/spawners/so_spawner_mob_role.h"

#include "combat/enemies/mob_data.h"
#include "combat/stats/core_unit_stat.h"
#include "core/logging/debug_util.h"
#include "core/pools/collection_pool.h"
#include "engine/reflect/register.h"
#include "run/seed_director.h"

QUOR_ENUM(MobRoleChoice, Randomly, FirstValid);

QUOR_REGISTER(SOSpawnerMobRole) {
    type.Abstract();
    QUOR_FIELDS(m_Order);
}

QUOR_REGISTER(SOSpawnerMobRoleByProperty) {
    QUOR_FIELDS(m_MustHaveAll, m_MustHaveOneOf, m_CantHaveAny, m_MinRank, m_MaxRank);
}

QUOR_REGISTER(SOSpawnerMobRoleChooser) {
    QUOR_FIELDS(m_ChooseRole, m_Roles);
}

QUOR_REGISTER(SOSpawnerMobRolePreferred) {
    QUOR_FIELDS(m_RequiredMainRole, m_PreferredAdditionalRoles);
}

QUOR_REGISTER(SOSpawnerMobRoleSet) {
    QUOR_FIELDS(m_MustHaveAll, m_MustHaveOneOf, m_CantHaveAny);
}

QUOR_REGISTER(SOSpawnerID) {
    QUOR_FIELDS(m_Role);
}

namespace {

// An empty role scores 0, so a preferred role without a main role rejects every mob.
int ScoreOf(const Ref<SOSpawnerMobRole>& role, const MobData& mob, int depth) {
    return role ? role->CanSpawn(mob, depth) : 0;
}

} // namespace

// The base.

std::string SOSpawnerMobRole::GetShortName() const {
    return Name().substr(0, 6);
}

int SOSpawnerMobRole::CanSpawn(const MobData& mob, int depth) const {
    // Each level hands on depth + 1, and composite roles pass that value to their members
    // unchanged. Starting from 0, depths 0 to 10 are scored; a call at depth 11 is refused, which
    // ends a loop of roles that refer to each other.
    if (depth < MAX_DEPTH) return CanSpawnInternal(mob, depth + 1);
    Core::DebugUtil::DevException(
        Format("{0}.CanSpawn() Recursion reached {1} this is probably an infite loop", GetType().Name(), depth));
    return 0;
}

bool SOSpawnerMobRole::CanSpawnerAny(const std::vector<Ref<MobData>>& mobs) const {
    for (const Ref<MobData>& mob : mobs) {
        if (mob && CanSpawn(*mob, 0) > 0) return true;
    }
    return false;
}

bool SOSpawnerMobRole::TryChoose(const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& chosenRole) {
    // One accepted mob is enough, and its score does not matter here. The wave index is not used.
    chosenRole = CanSpawnerAny(context.MobSet) ? Ref<SOSpawnerMobRole>(this) : nullptr;
    return static_cast<bool>(chosenRole);
}

int SOSpawnerMobRole::CompareTo(const SOSpawnerMobRole& other) const {
    if (m_Order != other.m_Order) return m_Order < other.m_Order ? -1 : 1;
    // Two roles with equal order and name compare as 0, so a container sorted by
    // SpawnerMobRoleLess treats them as the same key.
    return Name().compare(other.Name());
}

// By property.

void SOSpawnerMobRoleByProperty::SetProperties(std::vector<UnitProperty> mustHaveAll,
                                               std::vector<UnitProperty> mustHaveOneOf,
                                               std::vector<UnitProperty> cantHaveAny) {
    m_MustHaveAll = std::move(mustHaveAll);
    m_MustHaveOneOf = std::move(mustHaveOneOf);
    m_CantHaveAny = std::move(cantHaveAny);
    RebuildMasks();
}

void SOSpawnerMobRoleByProperty::OnValidate() {
    SOSpawnerMobRole::OnValidate();
    RebuildMasks();
}

// The lists are what is stored and edited; the masks only fold each list into one value for
// scoring. An empty list gives None.
void SOSpawnerMobRoleByProperty::RebuildMasks() {
    const auto combine = [](const std::vector<UnitProperty>& properties) {
        UnitProperty mask = UnitProperty::None;
        for (const UnitProperty property : properties) mask |= property;
        return mask;
    };
    m_MustHaveAllMask = combine(m_MustHaveAll);
    m_MustHaveOneMask = combine(m_MustHaveOneOf);
    m_CantHaveMask = combine(m_CantHaveAny);
}

int SOSpawnerMobRoleByProperty::CanSpawnInternal(const MobData& mob, int) const {
    const UnitProperty properties = mob.Properties();
    // A None mask means that the list asks for nothing, so this test and the next are skipped for
    // it.
    if (m_MustHaveAllMask != UnitProperty::None && !HasEveryProperty(properties, m_MustHaveAllMask)) return 0;
    if (m_MustHaveOneMask != UnitProperty::None && !HasAnyProperty(properties, m_MustHaveOneMask)) return 0;
    if (HasAnyProperty(properties, m_CantHaveMask)) return 0;
    const int rank = mob.Stats()->GetRawValue(CoreUnitStat::MobRank).IntValue();
    // Both rank limits are inclusive, and a match scores 1 whatever the number of properties that
    // fit.
    return m_MinRank <= rank && rank <= m_MaxRank ? 1 : 0;
}

// Chooser.

bool SOSpawnerMobRoleChooser::TryChoose(const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& chosenRole) {
    return ChooseRoleExtensions::TryChoose(m_ChooseRole, m_Roles, context, chosenRole);
}

// Preferred.

int SOSpawnerMobRolePreferred::CanSpawnInternal(const MobData& mob, int depth) const {
    if (ScoreOf(m_RequiredMainRole, mob, depth) < 1) return 0;
    const int count = static_cast<int>(m_PreferredAdditionalRoles.size());
    for (int i = 0; i < count; ++i) {
        const auto& role = m_PreferredAdditionalRoles[i];
        // The first match wins and earlier places score higher: with 3 preferred roles, a match at
        // index 0 gives 4 and one at index 2 gives 2. An empty entry never matches but still
        // counts, so it raises the scores of the entries before it.
        if (role && role->CanSpawn(mob, depth) > 0) return count - i + 1;
    }
    return 1;
}

// Set.

int SOSpawnerMobRoleSet::CanSpawnInternal(const MobData& mob, int depth) const {
    int result = 0;
    if (!m_MustHaveOneOf.empty()) {
        for (const auto& role : m_MustHaveOneOf) {
            if (!role) continue;
            // The search stops at the first member that accepts the mob, even if a later one would
            // score higher, so the order of this list affects the result.
            if (const int score = role->CanSpawn(mob, depth); score > 0) {
                result = score;
                break;
            }
        }
        if (result == 0) return 0;
    }
    for (const auto& role : m_MustHaveAll) {
        if (!role) continue;
        const int score = role->CanSpawn(mob, depth);
        if (score < 1) return 0;
        // For example, 2 from the list above and then 1 and 3 from this one give 3. A single
        // member scoring 0 rejects the mob whatever the others gave.
        result = std::max(result, score);
    }
    for (const auto& role : m_CantHaveAny) {
        if (role && role->CanSpawn(mob, depth) > 0) return 0;
    }
    return result;
}

// Choosing among roles.

bool ChooseRoleExtensions::TryChoose(MobRoleChoice choice, const std::vector<Ref<SOSpawnerMobRole>>& possibleRoles,
                                     const MobRoleChoiceContext& context, Ref<SOSpawnerMobRole>& chosenRole) {
    chosenRole = nullptr;
    if (choice == MobRoleChoice::FirstValid) {
        for (const auto& role : possibleRoles) {
            // An empty entry ends the search with no role, so the roles listed after it are never
            // tried.
            if (!role) return false;
            if (role->TryChoose(context, chosenRole)) return true;
        }
        return false;
    }
    ListPool<Ref<SOSpawnerMobRole>>::Lease candidates;
    for (const auto& role : possibleRoles) {
        Ref<SOSpawnerMobRole> chosen;
        if (!role) {
            // Empty entries stay in the draw as a chance of no role. With a fitting role, an empty
            // entry and a role that does not fit, the draw is between the first two.
            candidates->push_back(nullptr);
        } else if (role->TryChoose(context, chosen)) {
            // The role that was resolved is stored, not the listed one, so a nested chooser enters
            // the draw as the role it picked.
            candidates->push_back(chosen);
        }
    }
    if (candidates->empty()) return false;
    const auto seeds = Director::GetOrCreate<SeedDirector>();
    // The draw uses the MobSelect source of the seed director, and is made even for a single
    // candidate. Drawing an empty entry makes the method return false.
    chosenRole = At(*candidates, seeds->Range(0, CountOf(*candidates), SeedDirector::SeedSources::MobSelect));
    return static_cast<bool>(chosenRole);
}
