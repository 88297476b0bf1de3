/*
 * Runs the timed, stacking, hitting and mine-laying processes of a combat unit. A process reads
 * its numbers when it starts, counts its timers down once per update, and ends by returning false
 * from OnUpdateActive. Whatever it puts on the unit, such as a stat modifier, an ignore-hits entry
 * or a status tree, is kept by a handle or key so that OnDeactivate can take exactly that back.
 * Subclasses build on the base step: OnActivate runs the parent first because the later steps use
 * the timers and stacks it sets. A second push of a process may refresh the running one instead,
 * which lengthens its time, adds a stack or restarts its tick count.
 */
#include "combat/processes/process_kinds.h"

#include <algorithm>
#include <cmath>

#include "act/graph/act_tree.h"
#include "act/hosts/act_tree_behaviour.h"
#include "act/runtime/act_sequence_controller.h"
#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/act/anim_tree_behaviour.h"
#include "combat/act/unit_params.h"
#include "combat/enemies/move_behaviour.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/processes/hp_change_effects.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_location.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/presentation/status_tree_behaviour.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "rooms/bounds/room_bounds.h"
#include "rooms/encounters/wave_controller.h"
#include "rooms/traps/trap.h"
#include "run/chapter_director.h"

// These lists name the configured members only; running state such as timers, stacks and modifier
// handles stays out of them.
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
// m_MaxStats is the stack limit: OnActivate reads it into m_MaxStacks.
QUOR_REGISTER(HitPassive) {
    QUOR_FIELDS(m_Period, m_MaxStats, m_Hit);
}
QUOR_REGISTER(HitOverTimePassive) {
    QUOR_FIELDS(m_Duration, m_Tree);
}
QUOR_REGISTER(InvincibilityOnRoomEndPassive) {
    QUOR_FIELDS(m_OnHitFXPrefab);
}
QUOR_REGISTER(MinesPassive) {
    QUOR_FIELDS(m_IsHostile, m_AllowedByDefault, m_StationaryDuration, m_MaxMineCount, m_MinDistanceBetweenMines,
                m_MineTriggerRadius, m_MultiMineOffsetDist, m_SetupFXPrefab);
}
QUOR_REGISTER(SOAdditiveActTree) {
    QUOR_FIELDS(m_IsHostile, m_AllowedByDefault, m_Tree, m_SecondaryTrees, m_StartNode, m_UpdateMode);
}

namespace {

float Step() {
    return engine::Time::DeltaTime();
}

/// The same source asset, given by a giver whose stats were the same set.
bool SameSourceAndGiver(const BaseProcess& a, const BaseProcess& b) {
    if (a.Source() != b.Source()) return false;
    // Stats are matched by ID because each process keeps its own copy of its giver's stats. If
    // either side has no giver stats the answer is false, so such processes never stack.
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

// Ends on whichever comes first, the base process finishing or the timer running out. Unlike in
// TimedPassive, a zero or negative duration is not endless here: it ends at the first update.
bool TimedActive::OnUpdateActive() {
    if (!ActiveProcess::OnUpdateActive()) return false;
    m_Timer -= Step();
    return m_Timer > 0;
}

// The stun graph is added to the unit's animation controller once, ahead of any activation.
// Without a tree or an animation controller the stun still runs on its timer.
void StunActive::OnInitialize() {
    ActiveProcess::OnInitialize();
    if (!m_StunTree) return;
    if (const Ref<AnimTreeBehaviour> anim = Unit()->GetAnimController()) anim->GetController()->AddTree(m_StunTree);
}

void StunActive::OnActivate() {
    TimedActive::OnActivate();
    // The immunity time is set as the stun starts, and the default of -1 gives none.
    m_ImmuneTimer = m_ImmuneDuration.GetValue(Context().GiverStats());
}

bool StunActive::CanActivate() {
    return m_ImmuneTimer <= 0 && ActiveProcess::CanActivate();
}

// This countdown is kept apart from OnUpdateActive, which deals only with the stun's own duration.
void StunActive::OnFrame() {
    if (m_ImmuneTimer > 0) m_ImmuneTimer -= Step();
}

// Timed passives.

void TimedPassive::OnActivate() {
    m_Timer = m_Duration.GetValue(Context().GiverStats());
}

bool TimedPassive::OnUpdateActive() {
    // A negative timer can only be an endless duration at this point, because a running timer that
    // crosses zero returns false in that same update. A duration of exactly 0 is not endless and
    // ends at the first update.
    if (m_Timer < 0) return true;
    m_Timer -= Step();
    return m_Timer > 0;
}

void TimedPassive::OnRefresh(BaseProcess& process) {
    // The incoming duration is read with this process's own giver, and the longer time wins: with
    // 3 seconds left, a refresh of 5 gives 5; with 5 left, a refresh of 2 leaves 5. A process of
    // another kind changes nothing.
    if (const auto* other = dynamic_cast<TimedPassive*>(&process))
        m_Timer = std::max(m_Timer, other->m_Duration.GetValue(Context().GiverStats()));
}

void TimedStackingPassive::OnActivate() {
    TimedPassive::OnActivate();
    m_Stacks = 1;
    // The limit is read once, so later changes to the giver's stats do not move it while the
    // passive runs.
    m_MaxStacksValue = m_MaxStacks.GetValue(Context().GiverStats());
}

bool TimedStackingPassive::CanRefresh(BaseProcess& process) {
    return SameSourceAndGiver(*this, process);
}

void TimedStackingPassive::OnRefresh(BaseProcess& process) {
    TimedPassive::OnRefresh(process);
    // A limit below 1 turns stacking off and leaves the single stack. At the limit a refresh still
    // extends the time through the call above. With a limit of 3, four refreshes take the stacks
    // from 1 to 3 and no further.
    if (m_MaxStacksValue >= 1 && m_Stacks < m_MaxStacksValue) ++m_Stacks;
}

void ModifyStatPassive::OnActivate() {
    // The base call sets m_Stacks to 1; ApplyMod multiplies by it and would otherwise apply 0 or
    // an old count.
    TimedStackingPassive::OnActivate();
    ApplyMod();
    StartStatus(*this, m_Tree);
}

void ModifyStatPassive::OnRefresh(BaseProcess& process) {
    TimedStackingPassive::OnRefresh(process);
    // The modifier in the stats holds the value for the old stack count, so it has to be put in
    // again after the count changes.
    ApplyMod();
}

void ModifyStatPassive::OnDeactivate() {
    RemoveMod();
    StopStatus(*this, m_Tree);
}

void ModifyStatPassive::RemoveMod() {
    if (!m_Stat || m_ModID == 0 || !Unit()) return;
    // An ID of 0 means no modifier is applied. Clearing it along with the removal makes a second
    // call do nothing.
    Unit()->Stats()->RemoveMod(*m_Stat, std::exchange(m_ModID, 0));
}

void ModifyStatPassive::ApplyMod() {
    if (!m_Stat || !Unit()) return;
    // The old modifier goes first, so one modifier carries all the stacks. With a value of 10, the
    // third stack leaves a single modifier of 30; without the removal, 10, 20 and 30 would all
    // stay applied, and only the last ID would be known for taking back.
    RemoveMod();
    const float value = m_ModValue.GetValue(Context().GiverStats()) * static_cast<float>(m_Stacks);
    m_ModID = Unit()->Stats()->ModifyStat(*m_Stat, m_ModType, value, AppliedStatMod::ModSource::Passive);
}

// Reads the modifier back from the unit's stats by its ID, so the result includes the stacks,
// unlike FloatTickValue.
float ModifyStatPassive::GetStatModValue() const {
    AppliedStatMod mod;
    if (!m_Stat || m_ModID == 0 || !Unit() || !Unit()->Stats()->TryGetModValue(*m_Stat, m_ModID, mod)) return 0;
    return mod.Value();
}

float ModifyStatPassive::FloatTickValue() const {
    // This is the value of one stack, whatever the current count: 0.25 gives 25.
    return m_ModValue.GetValue(Context().GiverStats()) * 100;
}

void HPChangePassive::OnInitialize() {
    ModifyStatPassive::OnInitialize();
    m_HealthBehaviour = Unit()->GetHealth();
    m_UnitWorldUIBehaviour = Unit()->GetSharedComponent<UnitWorldUIBehaviour>();
}

// The base class calls this virtual method both on activation and on refresh, so the health
// follows in either case without overriding those two.
void HPChangePassive::ApplyMod() {
    ModifyStatPassive::ApplyMod();
    RefreshHealth();
}

void HPChangePassive::OnDeactivate() {
    ModifyStatPassive::OnDeactivate();
    // Removal goes through RemoveMod, which is not virtual and does not touch health, so the
    // refresh is repeated here. It must come after the modifier is gone, or the maximum would
    // still include it.
    RefreshHealth();
}

void HPChangePassive::RefreshHealth() {
    // The maximum is updated before the bar is redrawn, so that the bar shows the new value.
    // Either component may be absent.
    if (m_HealthBehaviour) m_HealthBehaviour->UpdateMaxHP();
    if (m_UnitWorldUIBehaviour) m_UnitWorldUIBehaviour->ForceUpdateHealth();
}

void ModifyArmourPassive::OnActivate() {
    TimedPassive::OnActivate();
    // The value is a plain number, the same for every giver. A refresh only changes the time, so
    // the modifier is added once per activation and m_ModID holds the one to remove.
    m_ModID = Unit()->Stats()->ModifyStat(CoreUnitStat::ResistAll, AppliedStatMod::ModType::Add, m_ModifyValue,
                                          AppliedStatMod::ModSource::Passive);
}

void ModifyArmourPassive::OnDeactivate() {
    if (m_ModID != 0) Unit()->Stats()->RemoveMod(CoreUnitStat::ResistAll, std::exchange(m_ModID, 0));
}

void IgnoreHitsPassive::OnActivate() {
    TimedPassive::OnActivate();
    if (!m_HitReactionBehaviour) m_HitReactionBehaviour = Unit()->GetHitReaction();
    // The entry is keyed by this process's instance ID, so several such passives can sit on one
    // unit and each removes only its own.
    if (m_HitReactionBehaviour) m_HitReactionBehaviour->AddIgnoreHit(InstanceId(), m_Block);
    StartStatus(*this, m_Tree);
}

void IgnoreHitsPassive::OnDeactivate() {
    if (m_HitReactionBehaviour) m_HitReactionBehaviour->RemoveIgnoreHit(InstanceId());
    StopStatus(*this, m_Tree);
}

bool IgnoreHitsPassive::CanRefresh(BaseProcess& process) {
    const auto* other = dynamic_cast<IgnoreHitsPassive*>(&process);
    // Passives showing the same status tree refresh each other whoever gave them; two without a
    // tree match as well.
    return other && other->m_Tree == m_Tree;
}

// Hit passives.

bool HitPassive::IsHostile() const {
    // Hostility follows the hit that is dealt, so a passive with a healing hit can count as
    // friendly. Without a hit it is not hostile.
    return m_Hit && m_Hit->IsHostile();
}

void HitPassive::OnActivate() {
    const Ref<AppliedStats> giver = Context().GiverStats();
    // The timer starts at a full period, so the first hit comes one period after the start and not
    // at once.
    m_ActualPeriod = m_Timer = m_Period.GetValue(giver);
    m_Stacks = 1;
    m_MaxStacks = m_MaxStats.GetValue(giver);
}

bool HitPassive::OnUpdateActive() {
    m_Timer -= Step();
    if (m_Timer <= 0) {
        ApplyHit();
        // At most one hit lands per update, and the time by which the timer overshot is dropped. A
        // frame three periods long therefore deals one hit, not three.
        m_Timer = m_ActualPeriod;
    }
    return true;
}

bool HitPassive::CanRefresh(BaseProcess& process) {
    return SameSourceAndGiver(*this, process);
}

void HitPassive::OnRefresh(BaseProcess&) {
    // The period timer is left alone, so refreshing often cannot delay the next hit. A limit below
    // 1 keeps the single stack.
    if (m_MaxStacks >= 1 && m_Stacks < m_MaxStacks) ++m_Stacks;
}

void HitPassive::ApplyHit() {
    if (!m_Hit || !Unit()) return;
    CombatUnit& carrier = *Unit();
    const Vector3 position = carrier.GetRootPosition();
    // The carrier is the target, hit at its own root position, while the context still names the
    // original giver.
    HitInstance::Apply(
        Context(), carrier, m_Hit, HitLocation(position, {0, 0, 0}, {0, 0, 0}), [this](HitInstance& hit) {
            // Each stack past the first deals the damage once more.
            Ref<SOHitEffectDamage> damage;
            // Only an effect of type SOHitEffectDamage is scaled; other effects of the hit ignore
            // the stacks. The change is made on this hit's own instance of the effect, since the
            // hit asset is shared. Three stacks add a percent modifier of 2 on top of the base
            // damage.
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
        // The duration is split into a whole number of ticks and the period is then stretched or
        // shrunk to fit. A duration of 5 with a period of 1.5 gives 3.33, rounded to 3 ticks, so
        // the period becomes about 1.67 and the last tick falls at the end.
        ticks = engine::RoundToInt(duration / m_ActualPeriod);
    } else {
        // A period of nothing would tick for ever; it hits once, at the end.
        Core::DebugUtil::Warning(
            Concat(Name(), " HitOverTimePassive period ", m_ActualPeriod, " is too short, one tick"));
    }
    m_Ticks = m_TickCount = ticks;
    // This replaces the period and timer that the base call set. The test on ticks avoids a
    // division by zero when the duration rounds down to no ticks.
    m_ActualPeriod = m_Timer = ticks > 0 ? duration / static_cast<float>(ticks) : duration;
    StartStatus(*this, m_Tree);
}

bool HitOverTimePassive::OnUpdateActive() {
    HitPassive::OnUpdateActive();
    // The count of ticks ends the passive, not the elapsed time, so slow frames can make it last
    // longer but do not cost it any hits.
    return m_TickCount > 0;
}

void HitOverTimePassive::OnRefresh(BaseProcess& process) {
    HitPassive::OnRefresh(process);
    // A refresh restores the full number of ticks and adds a stack, but keeps the time already
    // counted towards the next tick. With 5 ticks and 2 left, it goes back to 5.
    m_TickCount = m_Ticks;
}

void HitOverTimePassive::OnDeactivate() {
    StopStatus(*this, m_Tree);
}

void HitOverTimePassive::ApplyHit() {
    HitPassive::ApplyHit();
    // The count goes down even when the base call returned early without a hit, so the passive
    // still comes to an end.
    --m_TickCount;
}

// Room-end invincibility.

namespace {

/// An enemy that is alive, or dead with a spawn still to come, holds the room open.
bool AnyEnemyLeft() {
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    // Without a unit manager no enemy can be found, so the room counts as cleared.
    if (!units) return false;
    for (const Ref<CombatUnit>& unit : units->GetUnitList()) {
        if (!unit || unit->GetTeam() != Team::TeamB) continue;
        const Ref<HealthBehaviour>& health = unit->GetHealth();
        // An enemy without a health component can't be shown to be dead, so it counts as left.
        if (!health || !health->IsDead()) return true;
        std::string spawn;
        if (unit->Stats() && unit->Stats()->TryGetString(CoreUnitStat::SpawnEnemy, spawn)) return true;
    }
    return false;
}

int CurrentRoomIndex() {
    // The -1 stands for having no chapter director.
    const auto director = Director::Get<ChapterDirector>();
    return director ? director->CurrentRoomIndex() : -1;
}

} // namespace

void InvincibilityOnRoomEndPassive::OnInitialize() {
    m_ChapterDirector = Director::Get<ChapterDirector>();
}

bool InvincibilityOnRoomEndPassive::CanActivate() {
    // The directors may not exist yet when the process is set up, so each is looked up again until
    // it is found.
    if (!m_ChapterDirector) m_ChapterDirector = Director::Get<ChapterDirector>();
    if (!m_ChapterDirector) return false;
    // The states are compared by their order in the enum, so any state before Active is refused.
    // Reordering RoomStates would change this test.
    if (static_cast<int>(m_ChapterDirector->RoomState()) < static_cast<int>(RoomStates::Active)) return false;
    // The room it last ran in is remembered, so it starts no more than once in the same room even
    // if its time runs out there.
    if (m_RoomIndex == m_ChapterDirector->CurrentRoomIndex()) return false;
    if (!m_WaveController) m_WaveController = Director::Get<Rooms::WaveController>();
    if (!m_WaveController || m_WaveController->TotalWaves() <= 0) return false;
    // The current wave must have reached the total; an empty floor between two earlier waves does
    // not count as the end. The walk over all units comes last, after the cheaper tests.
    if (m_WaveController->CurrentWave() < m_WaveController->TotalWaves()) return false;
    return !AnyEnemyLeft();
}

void InvincibilityOnRoomEndPassive::OnActivate() {
    TimedPassive::OnActivate();
    m_RoomIndex = CurrentRoomIndex();
    m_Handle = Unit()->Stats()->ModifyStat(CoreUnitStat::ResistAll, AppliedStatMod::ModType::Add, 1,
                                           AppliedStatMod::ModSource::Passive);
}

bool InvincibilityOnRoomEndPassive::OnUpdateActive() {
    // The room is checked before the timer because an endless duration makes the base return true
    // every time; without this test the protection would carry over into the next room.
    if (CurrentRoomIndex() != m_RoomIndex) return false;
    return TimedPassive::OnUpdateActive();
}

void InvincibilityOnRoomEndPassive::OnDeactivate() {
    if (m_Handle != 0 && Unit()) Unit()->Stats()->RemoveMod(CoreUnitStat::ResistAll, std::exchange(m_Handle, 0));
    m_FXInstance = nullptr;
}

void InvincibilityOnRoomEndPassive::OnHit(HitInstance&) {
    // One effect plays at a time: while the last one is active, further hits spawn nothing, so
    // rapid hits don't pile up effects.
    if (!m_OnHitFXPrefab || !Unit() || (m_FXInstance && m_FXInstance->IsActive())) return;
    CombatUnit& carrier = *Unit();
    m_FXInstance =
        Core::FXManager::Spawn(m_OnHitFXPrefab, GameUtil::GetMotionRoot(carrier.GetTransform()), true, true, Unit());
    if (m_FXInstance) m_FXInstance->Scale(FXScaleSource::Unit, carrier.GetExtents3());
}

// The mine layer.

bool MinesPassive::Join(CombatUnit& unit, const HitContext& context, const Ref<MinesPassive>& layer,
                        const Ref<IMine>& mine, bool runningOnly, std::string_view who) {
    const Ref<::Processor>& processor = unit.Processor();
    Ref<MinesPassive> found;
    // The push is tried only when the unit has no fitting layer yet, so several sources share one
    // layer and its slots. A refused push leaves `found` empty.
    if (processor && !processor->TryGetProcess(found, runningOnly) && layer)
        found = Cast<MinesPassive>(processor->PushProcess(context, layer));
    if (!found) {
        // Say, a lock of the unit refuses the layer: this source lays nothing.
        Core::DebugUtil::Warning(
            Concat(who, " MinesPassive: ", unit.Name(), " has no mine layer, no mines will be laid"));
        return false;
    }
    found->AddMine(mine);
    return true;
}

float MinesPassive::TimeToDeploy() const {
    const Ref<AppliedStats> stats = Unit() ? Unit()->Stats() : nullptr;
    return std::max(0.0f, m_StationaryDuration.GetValue(stats) - m_StationaryTimer);
}

void MinesPassive::OnInitialize() {
    // The number of slots is fixed here from the live stats; a later change of the stat has no
    // effect on it. Clamping at 0 matters because a negative count would become a huge size in the
    // cast.
    const int slots = std::max(0, m_MaxMineCount.GetValue(Unit()->Stats()));
    m_MineInstances.assign(static_cast<size_t>(slots), {});
}

void MinesPassive::OnActivate() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged, Bind(this, &MinesPassive::OnRoomState));
    // The message only reports changes, so the present state is read once by hand. A layer pushed
    // into a room that is already running would otherwise miss it.
    if (const auto director = Director::Get<ChapterDirector>()) HandleRoomState(director->RoomState());
}

void MinesPassive::OnDeactivate() {
    m_Subscriptions.Clear();
}

void MinesPassive::OnRoomState(const BattleMessage::RoomStateChangedData& data) {
    HandleRoomState(data.State);
}

void MinesPassive::HandleRoomState(RoomStates state) {
    if (state == RoomStates::Active) {
        m_IsActive = true;
        return;
    }
    // Mines are cleared before the m_IsActive test below, since the layer may already have been
    // switched off by an earlier state. Emptying each entry also frees its slot for the next room.
    if (state == RoomStates::Teardown) {
        for (std::vector<Ref<engine::SceneObject>>& cluster : m_MineInstances) {
            for (Ref<engine::SceneObject>& trap : cluster) {
                if (trap) Destroy(trap);
                trap = nullptr;
            }
        }
    }
    if (!m_IsActive) return;
    StopSetupFX();
    m_StationaryTimer = 0;
    // Forgetting the last position lifts the spacing rule, so the first mine of the next room can
    // lie anywhere.
    m_LastSpawnPosition.reset();
    m_IsActive = false;
}

void MinesPassive::StopSetupFX() {
    if (m_SetupFXInstance && m_SetupFXInstance->IsActive()) m_SetupFXInstance->Stop();
    m_SetupFXInstance = nullptr;
}

bool MinesPassive::IsStandingStill() const {
    const CombatUnit& carrier = *Unit();
    using States = MovementStateBehaviour::MovementStates;
    const Ref<MovementStateBehaviour>& move = carrier.MoveState();
    // A unit without a movement state reads as None, which is neither Grounded nor Flying, so it
    // never counts as standing still.
    const States state = move ? move->CurrentState() : States::None;
    if (state != States::Grounded && state != States::Flying) return false;
    // The small threshold lets a speed that is zero but for rounding pass as standing.
    if (const Ref<MoveBehaviour>& movement = carrier.GetMovement(); movement && movement->CurrentSpeed() > 1e-5f) {
        return false;
    }
    if (const auto director = Director::Get<ChapterDirector>()) {
        const Ref<RoomBounds> bounds = director->Bounds();
        const Vector3 at = carrier.GetRootPosition();
        // The room test uses the ground plane only, x and z, and is skipped when no bounds are
        // known.
        if (bounds && !bounds->IsPointInRoom({at.x, at.z}, 0)) return false;
    }
    return true;
}

bool MinesPassive::OnUpdateActive() {
    if (!m_IsActive || m_MineAbilities.empty()) return true;
    // A slot is free when none of its traps is left. One remaining trap keeps the whole slot
    // taken, however many it was laid with.
    const auto free = std::ranges::find_if(m_MineInstances, [](const std::vector<Ref<engine::SceneObject>>& cluster) {
        return std::ranges::none_of(cluster, [](const Ref<engine::SceneObject>& trap) { return bool(trap); });
    });
    if (free == m_MineInstances.end()) return true;
    const Ref<AppliedStats> stats = Unit()->Stats();
    const Vector3 at = Unit()->GetRootPosition();
    if (m_LastSpawnPosition) {
        const float dx = at.x - m_LastSpawnPosition->x;
        const float dz = at.z - m_LastSpawnPosition->z;
        const float spacing = m_MinDistanceBetweenMines.GetValue(stats);
        // Squares are compared to avoid a root, and height is ignored. With a spacing of 0.5, a
        // move of 0.3 on both axes gives 0.18, below 0.25, so it is still too close.
        if (dx * dx + dz * dz < spacing * spacing) return true;
    }
    if (!IsStandingStill()) {
        StopSetupFX();
        // Moving throws away the time gathered so far: the unit must stand for the whole duration
        // in one go.
        m_StationaryTimer = 0;
        return true;
    }
    // The effect is spawned again if the previous one has ended while the unit is still waiting.
    if (m_SetupFXPrefab && !(m_SetupFXInstance && m_SetupFXInstance->IsActive())) {
        m_SetupFXInstance = Core::FXManager::Spawn(m_SetupFXPrefab, GameUtil::GetMotionRoot(Unit()->GetTransform()),
                                                   false, false, Ref<Object>(this));
        if (m_SetupFXInstance)
            m_SetupFXInstance->Scale(FXScaleSource::HitBox, Vector3(m_MineTriggerRadius.GetValue(stats)));
    }
    m_StationaryTimer += Step();
    if (m_StationaryTimer < m_StationaryDuration.GetValue(stats)) return true;
    // The slot found above is still valid here, since nothing in between changes the list of
    // slots.
    Deploy(*free);
    return true;
}

void MinesPassive::Deploy(std::vector<Ref<engine::SceneObject>>& cluster) {
    StopSetupFX();
    CombatUnit& carrier = *Unit();
    const Vector3 at = carrier.GetRootPosition();
    // The unit's own position is kept, not that of a mine, so the spacing is measured between
    // laying places.
    m_LastSpawnPosition = at;
    const size_t count = m_MineAbilities.size();
    const float offset = m_MultiMineOffsetDist.GetValue(carrier.Stats());
    for (size_t j = 0; j < count; ++j) {
        const Ref<engine::SceneObject> prefab = m_MineAbilities[j]->TrapPrefab();
        if (!prefab) continue;
        Vector3 position = at;
        if (count > 1) {
            // Several mines are spread evenly on a circle: three give 0, 120 and 240 degrees, each
            // moved out by the offset. A single mine lies at the unit's position. A source without
            // a prefab is skipped but keeps its angle, leaving a gap.
            const float angle = 360.0f / static_cast<float>(count) * static_cast<float>(j);
            position += engine::AngleAxis(angle, engine::Axis::Up) * engine::Axis::Forward * offset;
        }
        const Ref<engine::SceneObject> trap = Instantiate(prefab);
        trap->GetTransform()->SetPositionAndRotation(position, Quaternion());
        if (const Ref<Trap> mine = trap->GetComponent<Trap>()) mine->InitializeFromUnit(carrier, Quaternion());
        // Emptied places are reused before the list grows, so a slot used many times does not fill
        // up with empty entries.
        const auto place = std::ranges::find_if(cluster, [](const Ref<engine::SceneObject>& t) { return !t; });
        if (place != cluster.end()) {
            *place = trap;
        } else {
            cluster.push_back(trap);
        }
    }
}

// The additive act graph.

void SOAdditiveActTree::SafeDestroy(const Ref<engine::SceneObject>& object) {
    ActTreeBehaviour::SafeDestroy(object);
}

void SOAdditiveActTree::OnInitialize() {
    // The unit's ID in the name tells apart the instances of one graph on different units.
    SetName(Format("{0}.{1}", Name(), Unit()->GetID()));
    m_Controller =
        New<ActSequenceController>(m_Tree, m_SecondaryTrees, Ref<IActSequenceControllerOwner>(this), m_UpdateMode);
    m_Controller->SetStartNodeName(m_StartNode);
}

void SOAdditiveActTree::OnActivate() {
    m_Controller->Start(false);
}

bool SOAdditiveActTree::OnUpdateActive() {
    m_Controller->Update();
    // The graph never ends the process by itself; it runs until something else stops it.
    return true;
}

void SOAdditiveActTree::OnReset() {
    if (m_Controller) m_Controller->Reset();
}

void SOAdditiveActTree::OnDeactivate() {
    // Ending without SafeDestroy having been called first gives a warning, because the controller
    // is then not stopped by OnLateFrame.
    if (!m_SafeDestroy)
        Core::DebugUtil::Warning(Concat(GetType().Name(), ".OnDisable() Avoid disabling this behaviour"));
}

void SOAdditiveActTree::OnLateFrame() {
    // SafeDestroy only sets a flag, and the stop waits for the late frame. The graph can thus ask
    // for its own end from within its update without being stopped halfway through it.
    if (m_SafeDestroy && m_Controller) m_Controller->Stop();
}

void SOAdditiveActTree::SendParams(const Ref<ActParams>& params) {
    if (m_Controller) m_Controller->SendParams(params);
}

Ref<ActParams> SOAdditiveActTree::CreateParams() {
    return New<UnitParams>(*Unit());
}
