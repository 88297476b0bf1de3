/*
 * Keeps a stat modifier in step with the unit's health or with its clean rooms and waves, and adds
 * effects to the hits it gives. The conditional kinds own one modifier each, known by m_ModHandle,
 * and replace it instead of piling up more: the old one comes off, then one with the full new
 * value goes on. Health events drive the first kind directly; for the stack kinds they just set
 * wasHit, which is read when a room or wave completes. The stack count lives in m_State under the
 * AbilityID key, so OnInitialize can lay earned stacks on again.
 */
#include "combat/abilities/upgrades/stat_upgrades.h"

#include "combat/processes/so_hit_effect.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "engine/reflect/register.h"

QUOR_ENUM(SOAbilityHitEffect::TakerTeam, Enemy, Ally, Both);

QUOR_REGISTER(SOAbilityModifyStatBelowHealth) {
    QUOR_FIELDS(m_StatToModify, m_ModType, m_ScaleBelowHealthStat, m_ScalePerMissingHealthPercentStat);
}
QUOR_REGISTER(NoDamageStackState) {
    QUOR_FIELDS(StackCount);
}
QUOR_REGISTER(SOAbilityModifyStatIfNoDamage) {
    QUOR_FIELDS(m_ModValue, m_ModType, m_StatToModify, m_MaxStack, m_FXOnStack);
}
QUOR_REGISTER(SOAbilityModifyStatIfNoDamageHP) {}
QUOR_REGISTER(SOAbilityModifyStatIfNoDamageWave) {}
QUOR_REGISTER(SOAbilityModifyStatIfNoDamageWaveHP) {}
QUOR_REGISTER(SOAbilityHitEffect) {
    QUOR_FIELDS(m_HitEffect, m_OnTakerTeam);
}

// Below a share of health.

void SOAbilityModifyStatBelowHealth::OnInitialize() {
    if (const Ref<HealthBehaviour>& health = Unit()->GetHealth())
        health->OnHealthChanged += Bind(this, &SOAbilityModifyStatBelowHealth::OnHealthChanged);
    m_ModHandle.reset();
    // Both scales are read once here, so later stat changes do not move the threshold or the
    // slope.
    m_ScaleBelowHealth = m_ScaleBelowHealthStat.GetValue(Stats());
    m_ScalePerMissingHealthPercent = m_ScalePerMissingHealthPercentStat.GetValue(Stats());
    // Covers a unit that is already below the threshold, without waiting for its next health
    // change; the argument is not used.
    OnHealthChanged(0);
}

void SOAbilityModifyStatBelowHealth::OnTerminate() {
    if (const Ref<HealthBehaviour>& health = Unit()->GetHealth())
        health->OnHealthChanged -= Bind(this, &SOAbilityModifyStatBelowHealth::OnHealthChanged);
    m_ModHandle.reset();
}

void SOAbilityModifyStatBelowHealth::OnHealthChanged(float) {
    const Ref<AppliedStats> stats = Stats();
    // The old modifier goes before any of the early returns below, so a unit healed above the
    // threshold ends up with none. The exchange clears the handle in the same step, so it cannot
    // be removed twice.
    if (m_ModHandle && m_StatToModify) stats->RemoveMod(*m_StatToModify, *std::exchange(m_ModHandle, std::nullopt));
    const Ref<HealthBehaviour>& health = Unit()->GetHealth();
    if (!m_StatToModify || !health || m_ScaleBelowHealth <= 0 || m_ScalePerMissingHealthPercent <= 0) return;
    const float fraction = health->GetPercent();
    if (fraction > m_ScaleBelowHealth) return;
    // The factor 100 turns the missing fraction into percent points. With a threshold of 0.2 and
    // 0.04 per point, health at 0.15 gives 0.05 * 0.04 * 100 = 0.2, and health at 0 gives 0.8.
    const float value = (m_ScaleBelowHealth - fraction) * m_ScalePerMissingHealthPercent * 100;
    if (value <= 0) return;
    m_ModHandle = stats->ModifyStat(*m_StatToModify, m_ModType, value, AppliedStatMod::ModSource::Ability);
}

// Clean rooms and waves.

void SOAbilityModifyStatIfNoDamage::OnInitialize() {
    SOAbilityOnRoomActiveAndComplete::OnInitialize();
    if (const Ref<HealthBehaviour>& health = Unit()->GetHealth())
        health->OnHealthChanged += Bind(this, &SOAbilityModifyStatIfNoDamage::OnHealthChanged);
    m_ModHandle.reset();
    m_State.Initalize(AbilityID());
    if (m_State.Value().StackCount > 0) {
        Apply(false);
        // The flag starts out true, which bars a new upgrade from earning the room or wave it was
        // gained in. One that comes with stored stacks may earn from the current one.
        wasHit = false;
    }
}

void SOAbilityModifyStatIfNoDamage::OnTerminate() {
    SOAbilityOnRoomActiveAndComplete::OnTerminate();
    if (const Ref<HealthBehaviour>& health = Unit()->GetHealth())
        health->OnHealthChanged -= Bind(this, &SOAbilityModifyStatIfNoDamage::OnHealthChanged);
    m_ModHandle.reset();
}

void SOAbilityModifyStatIfNoDamage::OnHealthChanged(float change) {
    // Healing and zero changes leave the flag alone; damage of any size sets it.
    if (change < 0) wasHit = true;
}

bool SOAbilityModifyStatIfNoDamage::TryAddStack() {
    int& stacks = m_State.Value().StackCount;
    // The limit is read afresh each time, so it follows the stats. With a limit of 16, a count of
    // 15 still grows and 16 is refused.
    if (stacks >= m_MaxStack.GetValue(Stats())) return false;
    ++stacks;
    return true;
}

void SOAbilityModifyStatIfNoDamage::OnRoomComplete() {
    if (wasHit || !m_StatToModify) return;
    if (!TryAddStack()) return;
    // Spends the clean room: a second completion earns nothing until OnRoomActive clears the flag
    // again.
    wasHit = true;
    Apply(true);
}

void SOAbilityModifyStatIfNoDamage::Apply(bool withEffect) {
    if (!m_StatToModify) return;
    const Ref<AppliedStats> stats = Stats();
    // Removed before m_ModValue is read, so the old stacks cannot feed into the new value.
    if (m_ModHandle) stats->RemoveMod(*m_StatToModify, *std::exchange(m_ModHandle, std::nullopt));
    // One modifier carries all stacks: 0.25 per stack with 3 stacks gives 0.75.
    const float value = m_ModValue.GetValue(stats) * static_cast<float>(m_State.Value().StackCount);
    m_ModHandle = stats->ModifyStat(*m_StatToModify, m_ModType, value, AppliedStatMod::ModSource::Ability);
    if (withEffect && m_FXOnStack) SpawnEffect(m_FXOnStack);
}

// Being virtual, this also runs when the base's OnInitialize restores stacks, so the maximum
// health is right from the start of a resumed run.
void SOAbilityModifyStatIfNoDamageHP::Apply(bool withEffect) {
    SOAbilityModifyStatIfNoDamage::Apply(withEffect);
    RefreshMaxHealth(*Unit());
}

void SOAbilityModifyStatIfNoDamageWave::OnInitialize() {
    SOAbilityModifyStatIfNoDamage::OnInitialize();
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::WaveComplete,
                                       Bind(this, [this](const BattleMessage::WaveCompleteData&) {
                                           if (!m_StatToModify) return;
                                           // Reads and clears the flag in one step, so the next
                                           // wave starts clean whatever this one earned. Since
                                           // OnRoomActive is empty in this class, later waves
                                           // depend on this reset.
                                           const bool clean = !std::exchange(wasHit, false);
                                           if (clean && TryAddStack()) Apply(true);
                                       }));
}

void SOAbilityModifyStatIfNoDamageWaveHP::Apply(bool withEffect) {
    SOAbilityModifyStatIfNoDamageWave::Apply(withEffect);
    RefreshMaxHealth(*Unit());
}

// Hits given.

void SOAbilityHitEffect::OnModifyHit(HitInstance& hit) {
    if (!m_HitEffect || !hit.Taker() || !Unit()) return;
    // The unit shares its own team, so a hit on itself counts as one on an ally. Both passes the
    // two tests below.
    const bool sameTeam = hit.Taker()->GetTeam() == Unit()->GetTeam();
    if (m_OnTakerTeam == TakerTeam::Enemy && sameTeam) return;
    if (m_OnTakerTeam == TakerTeam::Ally && !sameTeam) return;
    hit.AddEffect(m_HitEffect);
}
