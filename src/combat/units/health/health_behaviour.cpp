/*
 * Keeps a unit's health and armour in step with its stats and puts each blow or heal through one
 * path. HealthChanged runs the modifier, then the debug cheats, then armour, then health, and
 * tells the listeners last, when the new values are in place. OnInitializeUnit has to come first,
 * as it sets the unit whose stats give the maximum. Once m_Dead is set, neither a heal nor a new
 * maximum brings health back. HealthDirector is separate and only adds up the values that lead to
 * health orbs.
 */
#include "combat/units/health/health_behaviour.h"

#include <cmath>
#include <limits>

#include "combat/space/unit_places.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/hp_change_mods.h"
#include "core/options/quor_debug_options.h"
#include "core/services/director.h"
#include "data/values/global_tunables.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "run/account_battle.h"
#include "run/battle_result.h"

QUOR_REGISTER(HealthBehaviour) {
    QUOR_FIELDS(m_HP, m_HPChangeModifier);
}

QUOR_REGISTER(HealthDirector) {}

// Counts from m_MaxHealth to the end of the first word of OnHealthChanged. A field added between
// the two can push this past 64 bytes and stop the build.
static_assert(offsetof(HealthBehaviour, OnHealthChanged) + sizeof(void*) - HealthBehaviour::InlineLineStart() <= 64,
              "what a hit reads of its taker's health stays in one line");

namespace {

bool NearZero(float value) {
    return std::abs(value) < 1e-5f;
}

/// Whole numbers near the maximum round to the nearest, others up, so that a scratched unit never shows full.
int DisplayRound(float value, float maximum) {
    if (std::abs(value - maximum) < 1e-5f) return static_cast<int>(std::nearbyint(value));
    // Rounding up keeps a unit with 0.3 health left at 1 instead of 0.
    return static_cast<int>(std::ceil(value));
}

} // namespace

void HealthBehaviour::OnDestroy() {
    // A unit whose health is gone is not dead to the move searches, which keep whether each unit is.
    UnitPlaces::MarkDeathsChanged();
}

void HealthBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    float percent = 1;
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    const Ref<BattleResult> result = battle && battle->ContextIsValid() ? battle->Result() : nullptr;
    // The hero carries its health and armour from one room of the run to the next.
    if (result && GameUtil::IsMainPlayer(unit)) {
        // Set without a cap, because UpdateMaxHPInternal below limits it to the new maximum.
        m_Armour = result->PlayerArmour;
        percent = result->PlayerHpPercent;
    }
    UpdateMaxHPInternal(percent);
    // Reads m_MaxHealth, so it has to follow the update above.
    if (result && unit.GetTeam() == Team::TeamB) battle->AddEnemyStartingHealth(m_MaxHealth);
}

float HealthBehaviour::GetHPValue(const Ref<AppliedStats>& stats) const {
    // The minimum of 1 also keeps the divisions by m_MaxHealth away from zero.
    return std::max(m_HP.GetValue(stats), 1.0f);
}

float HealthBehaviour::GetArmourPercent() const {
    // A fraction of the maximum health, not of the maximum armour: with 100 health at most, 25
    // armour gives 0.25 here and 0.5 in GetDisplayArmourPercent.
    return NearZero(m_Armour) ? 0 : m_Armour / m_MaxHealth;
}

float HealthBehaviour::GetDisplayArmourPercent() const {
    // The zero test guards the division too: a maximum health below 2 makes the maximum armour 0.
    return NearZero(m_Armour) ? 0 : m_Armour / m_MaxArmour;
}

int HealthBehaviour::GetDisplayHealth() const {
    int shown = NearZero(m_Health) ? 0 : DisplayRound(m_Health, m_MaxHealth);
    if (m_Armour > 1e-5f) shown += DisplayRound(m_Armour, m_MaxArmour);
    return shown;
}

void HealthBehaviour::UpdateMaxHP() {
    // The fraction is taken with the old maximum before that is replaced: 30 of 60 becomes 50 of
    // 100.
    UpdateMaxHPInternal(m_Health / m_MaxHealth);
}

void HealthBehaviour::UpdateMaxHPInternal(float percent) {
    const float oldHealth = m_Health;
    m_MaxHealth = GetHPValue(m_Unit->Stats());
    m_MaxArmour = std::floor(m_MaxHealth * 0.5f);
    // A unit that has died stays dead, whatever its maximum does afterwards.
    m_Health = m_Dead ? 0 : std::max(m_MaxHealth * percent, 1.0f);
    // Armour is only cut to the new maximum; unlike health, it does not grow with it.
    m_Armour = std::min(m_Armour, m_MaxArmour);
    OnHealthChanged(m_Health - oldHealth);
}

void HealthBehaviour::SetArmour(float armour, float& resultDeltaArmour) {
    const float old = m_Armour;
    // With 30 armour and a maximum of 50, asking for 20 changes nothing, and asking for 80 gives
    // 50 and a delta of 20.
    m_Armour = std::min(std::max(m_Armour, armour), m_MaxArmour);
    resultDeltaArmour = m_Armour - old;
    if (!NearZero(resultDeltaArmour)) m_ArmourChanged = true;
}

void HealthBehaviour::SetArmourPercent(float armourPercent, float& resultDeltaArmour) {
    SetArmour(armourPercent * m_MaxHealth, resultDeltaArmour);
}

float HealthBehaviour::ApplyCheats(float deltaHealth) {
    const Team team = m_Unit ? m_Unit->GetTeam() : Team::None;
    if (team == Team::TeamB && QuorDebugOptions::CheatPlayerOneShotKills.IsSet()) {
        // Larger than any armour and health together, so the clamp in HealthChanged takes health
        // down to its floor. A change that may not be fatal therefore still leaves 1.
        return std::numeric_limits<float>::lowest();
    }
    if (team == Team::TeamA && QuorDebugOptions::CheatPlayerOneShotDeaths.IsSet()) {
        return std::numeric_limits<float>::lowest();
    }
    // The options first: a hit on a mob asks none of the player's state while they are off.
    const bool invincible = (QuorDebugOptions::PlayerInvincible.IsSet() && m_Unit && GameUtil::IsMainPlayer(*m_Unit)) ||
                            (team == Team::TeamB && QuorDebugOptions::EnemyInvincible.IsSet());
    // The blow is not cancelled; health is filled before it lands. With 20 of 100 health, no
    // armour and a blow of 50, the unit ends at 50.
    if (invincible && m_Health + m_Armour + deltaHealth < 1e-5f) {
        m_Health = m_MaxHealth;
    }
    return deltaHealth;
}

void HealthBehaviour::HealthChanged(float deltaHealth, bool canBeFatal, float& resultDeltaHealth, HitInstance* hit) {
    resultDeltaHealth = 0;
    if (m_Dead) {
        Core::DebugUtil::Log(QuorDebugOptions::LogsHealth, Name(), " HealthBehaviour.HealthChanged() Already dead ");
        return;
    }
    // Runs before the sign is looked at, so a modifier may turn damage into a heal or into
    // nothing.
    if (hit && m_HPChangeModifier) deltaHealth = m_HPChangeModifier->Apply(deltaHealth, *hit);
    if (deltaHealth < 0) {
        deltaHealth = ApplyCheats(deltaHealth);
        if (!NearZero(m_Armour)) {
            m_ArmourChanged = true;
            if (m_Armour > -deltaHealth) {
                m_Armour += deltaHealth;
                resultDeltaHealth = deltaHealth;
                deltaHealth = 0;
            } else {
                // Armour that is used up passes the rest on: 30 armour against a blow of 50
                // records -30 here and leaves -20 for health.
                resultDeltaHealth = -m_Armour;
                deltaHealth += m_Armour;
                m_Armour = 0;
            }
        }
    }
    // A change that may not kill stops at 1, or at the present health if that is lower already, so
    // the clamp never raises health.
    const float floor = canBeFatal ? 0 : std::min(m_Health, 1.0f);
    // Read after ApplyCheats, which may have refilled the health.
    const float oldHealth = m_Health;
    const float newHealth = std::clamp(m_Health + deltaHealth, floor, m_MaxHealth);
    // Added to the armour's share. A heal counts only what fits: 30 on 90 of 100 reports 10.
    resultDeltaHealth += newHealth - oldHealth;
    // The texts are only made while the option is on, so that a hit allocates nothing.
    if (QuorDebugOptions::LogsHealth.IsSet()) {
        Core::DebugUtil::Log(Name(), " HealthBehaviour.HealthChangedInternal() Health: ", engine::ToString(newHealth),
                             ", previous: ", engine::ToString(oldHealth));
    }
    m_Health = newHealth;
    const bool dead = NearZero(newHealth);
    // The move searches keep whether each unit is dead.
    if (dead != m_Dead) UnitPlaces::MarkDeathsChanged();
    m_Dead = dead;
    OnHealthChanged(resultDeltaHealth);
}

bool HealthDirector::CanSpawnHealthOrb(int value) {
    m_HealthGlobe += static_cast<float>(value);
    const int threshold = GlobalTunableDB::HealthGlobeThreshold();
    if (m_HealthGlobe < static_cast<float>(threshold)) return false;
    // The rest is kept for the next orb, and a call grants one at most. With a threshold of 10 and
    // an empty sum, a value of 25 answers true and leaves 15, enough for the next call to answer
    // true as well.
    m_HealthGlobe -= static_cast<float>(threshold);
    return true;
}
