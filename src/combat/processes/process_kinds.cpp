#include "combat/processes/process_kinds.h"

#include <algorithm>
#include <cmath>

#include "act/graph/act_tree.h"
#include "act/hosts/anim_tree_behaviour.h"
#include "act/runtime/act_sequence_controller.h"
#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/processes/hp_change_effects.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/presentation/status_tree_behaviour.h"
#include "core/logging/debug_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(TimedActive) {
    type.Abstract();
    QUOR_FIELDS(m_Duration);
}
QUOR_REGISTER(StunActive) {
    QUOR_FIELDS(m_StunTree, m_ImmuneDuration);
}
QUOR_REGISTER(TeleportActive) {}
QUOR_REGISTER(TimedPassive) {
    type.Abstract();
    QUOR_FIELDS(m_Duration);
}
QUOR_REGISTER(TimedStackingPassive) {
    type.Abstract();
    QUOR_FIELDS(m_MaxStacks);
}
QUOR_REGISTER(ModifyStatPassive) {
    QUOR_FIELDS(m_Stat, m_ModType, m_ModValue, m_Hostile, m_Tree);
}
QUOR_REGISTER(HPChangePassive) {}
QUOR_REGISTER(ModifyArmourPassive) {
    QUOR_FIELDS(m_ModifyValue);
}
QUOR_REGISTER(IgnoreHitsPassive) {
    QUOR_FIELDS(m_Block, m_Tree);
}
QUOR_REGISTER(HitPassive) {
    QUOR_FIELDS(m_Period, m_MaxStats, m_Hit);
}
QUOR_REGISTER(HitOverTimePassive) {
    QUOR_FIELDS(m_Duration, m_Tree);
}

namespace {

float Step() {
    return engine::Time::DeltaTime();
}

/// The same source asset, given by a giver whose stats were the same set.
bool SameSourceAndGiver(const BaseProcess& a, const BaseProcess& b) {
    if (a.Source() != b.Source()) return false;
    const Ref<AppliedStats> mine = a.Context().GiverStats();
    const Ref<AppliedStats> theirs = b.Context().GiverStats();
    return mine && theirs && mine->ID() == theirs->ID();
}

void StartStatus(const BaseProcess& process, const Ref<StatusTree>& tree) {
    if (tree && process.Unit()) StatusTreeBehaviour::Start(*process.Unit(), process, tree);
}

void StopStatus(const BaseProcess& process, const Ref<StatusTree>& tree) {
    if (tree && process.Unit()) StatusTreeBehaviour::Stop(*process.Unit(), process, tree);
}

} // namespace

// Actives.

void TimedActive::OnActivate() {
    ActiveProcess::OnActivate();
    m_Timer = m_Duration.GetValue(Context().GiverStats());
}

bool TimedActive::OnUpdateActive() {
    if (!ActiveProcess::OnUpdateActive()) return false;
    m_Timer -= Step();
    return m_Timer > 0;
}

void StunActive::OnInitialize() {
    ActiveProcess::OnInitialize();
    if (!m_StunTree) return;
    if (const Ref<AnimTreeBehaviour> anim = Unit()->GetAnimController()) anim->GetController()->AddTree(m_StunTree);
}

void StunActive::OnActivate() {
    TimedActive::OnActivate();
    m_ImmuneTimer = m_ImmuneDuration.GetValue(Context().GiverStats());
}

bool StunActive::CanActivate() {
    return m_ImmuneTimer <= 0 && ActiveProcess::CanActivate();
}

void StunActive::OnFrame() {
    if (m_ImmuneTimer > 0) m_ImmuneTimer -= Step();
}

// Timed passives.

void TimedPassive::OnActivate() {
    m_Timer = m_Duration.GetValue(Context().GiverStats());
}

bool TimedPassive::OnUpdateActive() {
    if (m_Timer < 0) return true;
    m_Timer -= Step();
    return m_Timer > 0;
}

void TimedPassive::OnRefresh(BaseProcess& process) {
    if (const auto* other = dynamic_cast<TimedPassive*>(&process))
        m_Timer = std::max(m_Timer, other->m_Duration.GetValue(Context().GiverStats()));
}

void TimedStackingPassive::OnActivate() {
    TimedPassive::OnActivate();
    m_Stacks = 1;
    m_MaxStacksValue = m_MaxStacks.GetValue(Context().GiverStats());
}

bool TimedStackingPassive::CanRefresh(BaseProcess& process) {
    return SameSourceAndGiver(*this, process);
}

void TimedStackingPassive::OnRefresh(BaseProcess& process) {
    TimedPassive::OnRefresh(process);
    if (m_MaxStacksValue >= 1 && m_Stacks < m_MaxStacksValue) ++m_Stacks;
}

void ModifyStatPassive::OnActivate() {
    TimedStackingPassive::OnActivate();
    ApplyMod();
    StartStatus(*this, m_Tree);
}

void ModifyStatPassive::OnRefresh(BaseProcess& process) {
    TimedStackingPassive::OnRefresh(process);
    ApplyMod();
}

void ModifyStatPassive::OnDeactivate() {
    RemoveMod();
    StopStatus(*this, m_Tree);
}

void ModifyStatPassive::RemoveMod() {
    if (!m_Stat || m_ModID == 0 || !Unit()) return;
    Unit()->Stats()->RemoveMod(*m_Stat, std::exchange(m_ModID, 0));
}

void ModifyStatPassive::ApplyMod() {
    if (!m_Stat || !Unit()) return;
    RemoveMod();
    const float value = m_ModValue.GetValue(Context().GiverStats()) * static_cast<float>(m_Stacks);
    m_ModID = Unit()->Stats()->ModifyStat(*m_Stat, m_ModType, value, AppliedStatMod::ModSource::Passive);
}

float ModifyStatPassive::GetStatModValue() const {
    AppliedStatMod mod;
    if (!m_Stat || m_ModID == 0 || !Unit() || !Unit()->Stats()->TryGetModValue(*m_Stat, m_ModID, mod)) return 0;
    return mod.Value();
}

float ModifyStatPassive::FloatTickValue() const {
    return m_ModValue.GetValue(Context().GiverStats()) * 100;
}

void HPChangePassive::ApplyMod() {
    ModifyStatPassive::ApplyMod();
    if (Unit()) RefreshMaxHealth(*Unit());
}

void HPChangePassive::OnDeactivate() {
    ModifyStatPassive::OnDeactivate();
    if (Unit()) RefreshMaxHealth(*Unit());
}

void ModifyArmourPassive::OnActivate() {
    TimedPassive::OnActivate();
    m_ModID = Unit()->Stats()->ModifyStat(CoreUnitStat::ResistAll, AppliedStatMod::ModType::Add, m_ModifyValue,
                                          AppliedStatMod::ModSource::Passive);
}

void ModifyArmourPassive::OnDeactivate() {
    if (m_ModID != 0) Unit()->Stats()->RemoveMod(CoreUnitStat::ResistAll, std::exchange(m_ModID, 0));
}

void IgnoreHitsPassive::OnActivate() {
    TimedPassive::OnActivate();
    if (!m_HitReactionBehaviour) m_HitReactionBehaviour = Unit()->GetHitReaction();
    if (m_HitReactionBehaviour) m_HitReactionBehaviour->AddIgnoreHit(InstanceId(), m_Block);
    StartStatus(*this, m_Tree);
}

void IgnoreHitsPassive::OnDeactivate() {
    if (m_HitReactionBehaviour) m_HitReactionBehaviour->RemoveIgnoreHit(InstanceId());
    StopStatus(*this, m_Tree);
}

bool IgnoreHitsPassive::CanRefresh(BaseProcess& process) {
    const auto* other = dynamic_cast<IgnoreHitsPassive*>(&process);
    return other && other->m_Tree == m_Tree;
}

// Hit passives.

bool HitPassive::IsHostile() const {
    return m_Hit && m_Hit->IsHostile();
}

void HitPassive::OnActivate() {
    const Ref<AppliedStats> giver = Context().GiverStats();
    m_ActualPeriod = m_Timer = m_Period.GetValue(giver);
    m_Stacks = 1;
    m_MaxStacks = m_MaxStats.GetValue(giver);
}

bool HitPassive::OnUpdateActive() {
    m_Timer -= Step();
    if (m_Timer <= 0) {
        ApplyHit();
        m_Timer = m_ActualPeriod;
    }
    return true;
}

bool HitPassive::CanRefresh(BaseProcess& process) {
    return SameSourceAndGiver(*this, process);
}

void HitPassive::OnRefresh(BaseProcess&) {
    if (m_MaxStacks >= 1 && m_Stacks < m_MaxStacks) ++m_Stacks;
}

void HitPassive::ApplyHit() {
    if (!m_Hit || !Unit()) return;
    CombatUnit& carrier = *Unit();
    const Vector3 position = carrier.GetRootPosition();
    HitInstance::Apply(
        Context(), carrier, m_Hit, HitLocation(position, {0, 0, 0}, {0, 0, 0}), [this](HitInstance& hit) {
            // Each stack past the first deals the damage once more.
            Ref<SOHitEffectDamage> damage;
            if (m_Stacks > 1 && hit.TryInstantiateEffect(damage)) {
                damage->ModifyDamage(StatValue::Unit::FloatMod(
                    StatValue::FloatModifierTypes::ModifierType::PercentDelta, static_cast<float>(m_Stacks - 1)));
            }
        });
}

void HitOverTimePassive::OnActivate() {
    HitPassive::OnActivate();
    const float duration = m_Duration.GetValue(Context().GiverStats());
    int ticks = 1;
    if (m_ActualPeriod > MIN_PERIOD) {
        ticks = engine::RoundToInt(duration / m_ActualPeriod);
    } else {
        // A period of nothing would tick for ever; it hits once, at the end.
        Core::DebugUtil::Warning(
            Concat(Name(), " HitOverTimePassive period ", m_ActualPeriod, " is too short, one tick"));
    }
    m_Ticks = m_TickCount = ticks;
    m_ActualPeriod = m_Timer = ticks > 0 ? duration / static_cast<float>(ticks) : duration;
    StartStatus(*this, m_Tree);
}

bool HitOverTimePassive::OnUpdateActive() {
    HitPassive::OnUpdateActive();
    return m_TickCount > 0;
}

void HitOverTimePassive::OnRefresh(BaseProcess& process) {
    HitPassive::OnRefresh(process);
    m_TickCount = m_Ticks;
}

void HitOverTimePassive::OnDeactivate() {
    StopStatus(*this, m_Tree);
}

void HitOverTimePassive::ApplyHit() {
    HitPassive::ApplyHit();
    --m_TickCount;
}
