/*
 * Carries out the small effects that an act tree puts on a combat unit: state changes, hidden UI,
 * turning, ignored hits, stat changes, pushed processes, waits and slides. A track finds its
 * component in OnInitialize or OnStart; where OnInitialize returns false for a missing one, the
 * later steps use it unchecked. Scoped tracks keep a handle, an instance id or the component
 * itself so that OnEnd can undo what OnStart did. Turning tracks either set the transform
 * themselves or send requests to a rotate behaviour on the unit.
 */
#include "combat/enemies/ai/behaviour_tracks.h"

#include <algorithm>

#include "combat/act/lambda.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/player/movement_stick.h"
#include "combat/player/rotate_character_behaviour.h"
#include "combat/player/rotate_character_joint_behaviour.h"
#include "combat/player/world_ui/unit_world_ui_behaviour.h"
#include "combat/processes/base_process.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/character_intention.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/health/knockback_behaviour.h"
#include "combat/units/hits/hit_context.h"
#include "combat/units/locators/locators.h"
#include "core/logging/debug_util.h"
#include "core/util/util.h"
#include "core/util/vector_util.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "run/ui/battle_hud_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(ActionIntentionTrack) {}
QUOR_REGISTER(ChangeMovementStateTrack) {
    QUOR_FIELDS(m_NewState);
}
QUOR_REGISTER(DestroyUnitTrack) {}
QUOR_REGISTER(DisableAITrack) {}
QUOR_REGISTER(DisableCollidersTrack) {}
QUOR_REGISTER(DisableHealthbarTrack) {}
QUOR_REGISTER(DisableKnockbackTrack) {}
QUOR_REGISTER(DisablePlayerIndicatorTrack) {}
QUOR_REGISTER(FaceDirectionTrack) {
    QUOR_FIELDS(m_Direction);
}
QUOR_REGISTER(FaceJointDirectionTrack) {
    QUOR_FIELDS(m_Direction, m_JointName, m_DegreesPerSecond);
}
QUOR_REGISTER(LocatorTurnTrack) {
    // Abstract because it never calls BeginTurn itself; FaceJoystickTrack and FaceTargetTrack do
    // so from their own OnStart.
    type.Abstract();
    QUOR_FIELDS(m_Locator, m_MaxDegreesPerSecond);
}
QUOR_REGISTER(FaceJoystickTrack) {}
QUOR_REGISTER(FaceObjectTrack) {
    QUOR_FIELDS(m_TargetObject);
}
QUOR_REGISTER(FaceTargetTrack) {}
QUOR_REGISTER(RotateTrack) {}
QUOR_REGISTER(IgnoreHitsTrack) {
    QUOR_FIELDS(m_Block);
}
QUOR_REGISTER(IgnoreInterruptsTrack) {}
QUOR_REGISTER(InvisibleTrack) {}
QUOR_REGISTER(ModifyStatTrack) {
    QUOR_FIELDS(m_ModifierValue, m_UpdateOnModifierChanges, m_Modification, m_Stat);
}
QUOR_REGISTER(ModifyStatCurveTrack) {
    // Lists the curve alone; the stat, the modifier and the kind of modification are registered
    // with ModifyStatTrack.
    QUOR_FIELDS(m_ModifierCurve);
}
QUOR_REGISTER(PushProcessTrack) {
    QUOR_FIELDS(m_Process);
}
QUOR_REGISTER(RandomWaitTrack) {
    QUOR_FIELDS(m_RandomMin, m_RandomMax);
}
QUOR_REGISTER(RetargetUnitTrack) {
    QUOR_FIELDS(m_TargetPosition, m_TranslateX, m_TranslateY, m_TranslateZ);
}
QUOR_REGISTER(UntargetableTrack) {}

namespace {

Ref<CombatUnit> UnitOf(const Ref<engine::SceneObject>& object) {
    return object ? object->GetComponent<CombatUnit>() : nullptr;
}

/// The share of what is left that this step covers; all of it when no time is left to cover it in.
float ShareOfRest(float step, float left) {
    // Tested before the division, so a zero or negative rest finishes the move instead of dividing
    // by it.
    if (left <= Core::Util::EPSILON) return 1;
    return std::clamp(step / left, 0.0f, 1.0f);
}

} // namespace

// ---- Intention ----

bool ActionIntentionTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    const Ref<UnitParams> params = Cast<UnitParams>(defaultParams);
    const Ref<CombatUnit> unit = params ? Cast<CombatUnit>(params->GetUnit()) : nullptr;
    // A unit without a CharacterIntention makes initialization return false, which is why OnStart
    // can dereference m_Intention unchecked.
    m_Intention = unit ? unit->GetSharedComponent<CharacterIntention>() : nullptr;
    return static_cast<bool>(m_Intention);
}

void ActionIntentionTrack::OnStart() {
    // The instance id names the owner of the lock, and OnEnd must unlock with the same id.
    m_Intention->LockIntention(InstanceId(), m_Params->GetPriority());
}

bool ActionIntentionTrack::OnUpdate(float) {
    // Polled on each update: a missing or inactive process makes the update return false.
    const Ref<ActiveProcess>& process = m_Params->GetActiveProcess();
    return process && process->IsActive();
}

void ActionIntentionTrack::OnEnd() {
    if (m_Intention) m_Intention->UnlockIntention(InstanceId());
}

// ---- States and removal ----

void ChangeMovementStateTrack::OnStart() {
    // None, the field's default, means that no state was chosen, and the unit keeps the one it
    // has.
    if (m_NewState != MovementStateBehaviour::MovementStates::None && m_Unit->MoveState()) {
        m_Unit->MoveState()->ChangeMovementState(m_NewState);
    }
}

void DestroyUnitTrack::OnStart() {
    // Also reached through OnCancelled, where the usual start has not run, hence the check on
    // m_Unit.
    if (m_Unit) m_Unit->SafeDestroy();
}

void DisableAITrack::OnStart() {
    if (!m_AITree) {
        if (const Ref<CombatUnit> unit = UnitOf(m_SceneObject)) m_AITree = unit->GetSharedComponent<AITreeBehaviour>();
    }
    // The handle is the track's own hold on the tree and is needed to release it; the tree's name
    // goes along with both calls.
    if (m_AITree) m_Handle = m_AITree->GetTreeActiveHandle(m_AITree->Name());
}

void DisableAITrack::OnEnd() {
    if (m_AITree && m_Handle >= 0) m_AITree->ReleaseTreeActiveHandle(m_Handle, m_AITree->Name());
    // Back to -1, the value for no hold, so that a second OnEnd releases nothing.
    m_Handle = -1;
}

void DisableCollidersTrack::OnStart() {
    if (m_Unit->MoveState()) m_Unit->MoveState()->ChangeMovementState(MovementStateBehaviour::MovementStates::Death);
}

void DisableHealthbarTrack::OnStart() {
    if (m_Unit->GetWorldUI()) m_Unit->GetWorldUI()->SetVisible(false);
}

void DisableHealthbarTrack::OnEnd() {
    // Unlike OnStart, this checks m_Unit first, since the unit may be gone by the time the track
    // ends or is interrupted.
    if (m_Unit && m_Unit->GetWorldUI()) m_Unit->GetWorldUI()->SetVisible(true);
}

void DisableKnockbackTrack::OnStart() {
    m_KnockbackBehaviour = m_Unit->GetSharedComponent<KnockbackBehaviour>();
    if (m_KnockbackBehaviour) m_KnockbackBehaviour->ToggleKnockback(false);
}

void DisableKnockbackTrack::OnEnd() {
    if (m_KnockbackBehaviour) m_KnockbackBehaviour->ToggleKnockback(true);
    // Dropped after the release, so a repeated OnEnd does not switch knockback on again; the next
    // OnStart looks it up afresh.
    m_KnockbackBehaviour = nullptr;
}

void DisablePlayerIndicatorTrack::OnStart() {
    if (m_Unit->GetWorldUI()) m_Unit->GetWorldUI()->ForceOnTargetIndicator(false);
}

void DisablePlayerIndicatorTrack::OnEnd() {
    if (m_Unit && m_Unit->GetWorldUI()) m_Unit->GetWorldUI()->ForceOnTargetIndicator(true);
}

void InvisibleTrack::OnStart() {
    m_Unit->SetModelVisible(false);
}

void InvisibleTrack::OnEnd() {
    if (m_Unit) m_Unit->SetModelVisible(true);
}

bool UntargetableTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    m_Behaviour = m_Unit->GetSharedComponent<TargetingBehaviour>();
    // A unit without a TargetingBehaviour still initializes; the start and the end then do
    // nothing.
    return true;
}

void UntargetableTrack::OnStart() {
    if (m_Behaviour) m_Behaviour->SetTargetable(false);
}

void UntargetableTrack::OnEnd() {
    if (m_Behaviour) m_Behaviour->SetTargetable(true);
}

// ---- Turning ----

float FaceDirectionTrack::RemainingShare(float delta, float duration, float elapsed) {
    return ShareOfRest(delta, duration - elapsed);
}

bool FaceDirectionTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    return m_Direction && UnitTrack::OnInitialize(defaultParams);
}

Vector3 FaceDirectionTrack::Direction() const {
    return m_Direction->Evaluate(*m_Params);
}

bool FaceDirectionTrack::OnUpdate(float time) {
    // The slerp starts from the present rotation, so the step must be a share of what is left, not
    // of the whole. With 0.1 s of step and 0.5 s of a 1 s track gone, it covers 0.1 / 0.5, a fifth
    // of the remaining angle.
    const float share = RemainingShare(DeltaTime(), GetScaledDuration(), time);
    const Quaternion toward = Core::Util::SafeLookRotation(Direction());
    m_Transform->SetRotation(Core::Util::XZRotation(engine::Slerp(m_Transform->Rotation(), toward, share)));
    return true;
}

void FaceDirectionTrack::OnEnd() {
    // Evaluates the direction once more and sets it outright, so the unit ends on the direction as
    // it is now, whatever the frame steps left over.
    if (m_Params && m_Transform) m_Transform->SetRotation(Core::Util::SafeLookRotation(Direction()));
}

namespace {

/// A joint by its path under the transform, or else the first of that name, depth first.
Ref<engine::Transform> FindJoint(const engine::Transform& root, const std::string& name) {
    // The recursion repeats this path lookup under each child, so a relative path can match below
    // a deeper transform too, not just below the first root.
    if (const Ref<engine::Transform> direct = root.Find(name)) return direct;
    for (int i = 0; i < root.ChildCount(); ++i) {
        const Ref<engine::Transform> child = root.GetChild(i);
        if (child->GetSceneObject()->Name() == name) return child;
        if (const Ref<engine::Transform> found = FindJoint(*child, name)) return found;
    }
    return nullptr;
}

} // namespace

bool FaceJointDirectionTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!m_Direction || !UnitTrack::OnInitialize(defaultParams)) return false;
    m_RotateBehaviour = m_Unit->GetSharedComponent<RotateCharacterJointBehaviour>();
    if (!m_RotateBehaviour) return false;
    // The search through the hierarchy is skipped once a joint is known. An empty name finds
    // nothing, and the track then fails to initialize.
    if (!m_TargetTransform && !m_JointName.empty()) m_TargetTransform = FindJoint(*m_Transform, m_JointName);
    return static_cast<bool>(m_TargetTransform);
}

void FaceJointDirectionTrack::OnStart() {
    m_Duration = GetEndTime() - GetStartTime();
    // The timed turn is measured from this fixed start, so it must be taken before the first
    // update moves the joint.
    m_FromRotation = m_TargetTransform->Rotation();
}

bool FaceJointDirectionTrack::OnUpdate(float time) {
    // Evaluated on each update, so a moving direction is followed; OnEnd reuses the last result.
    m_ToRotation = Core::Util::SafeLookRotation(m_Direction->Evaluate(*m_Params));
    // With a duration, the share is of the whole turn: 0.5 s into 2 s gives a quarter of the way
    // from m_FromRotation. Without one, the joint moves on from where it is by a bounded angle, at
    // 360 degrees per second and a 0.02 s frame at most 7.2 degrees.
    const Quaternion turned =
        m_Duration > 0
            ? engine::Slerp(m_FromRotation, m_ToRotation, std::clamp(time / m_Duration, 0.0f, 1.0f))
            : engine::RotateTowards(m_TargetTransform->Rotation(), m_ToRotation, m_DegreesPerSecond * DeltaTime());
    // The joint is not written here; the behaviour receives the rotation, and OnEnd hands it the
    // final one the same way.
    m_RotateBehaviour->SetJointToRotate(m_TargetTransform, turned);
    return true;
}

void FaceJointDirectionTrack::OnEnd() {
    if (m_RotateBehaviour && m_TargetTransform) m_RotateBehaviour->SetJointToRotate(m_TargetTransform, m_ToRotation);
}

bool FaceJoystickTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    Ref<BattleHUDMenu> hud;
    // The stick belongs to the battle HUD, so the track cannot initialize unless that menu is
    // open.
    if (!MenuManager::Exists() || !MenuManager::Instance()->TryGetOpenMenu(hud)) return false;
    m_VStick = hud->VStick();
    return m_VStick && RotateTrackBase::OnInitialize(defaultParams);
}

void LocatorTurnTrack::BeginTurn() {
    // Cleared first, so that a locator that yields nothing this time does not leave the transform
    // of an earlier run in use.
    m_LocatorTransform = nullptr;
    if (m_Locator) {
        if (const Ref<LocatorTransform> at = m_Locator->GetLocator(*m_Unit))
            m_LocatorTransform = at->TopLevelTransform();
    }
    if (m_MaxDegreesPerSecond > 0) m_RotateBehaviour->SetOverrideSpeed(m_MaxDegreesPerSecond);
}

void LocatorTurnTrack::OnEnd() {
    // Gives up the speed override before the turn is stopped; -1 is also the field's default, for
    // which BeginTurn sets no override.
    if (m_RotateBehaviour) m_RotateBehaviour->SetOverrideSpeed(-1);
    StopTurning();
}

bool FaceJoystickTrack::OnUpdate(float) {
    if (!m_VStick->IsMouseDown()) {
        // Letting go stops the turn but returns true, so the track goes on running and a new press
        // turns the unit again.
        StopTurning();
        return true;
    }
    const Vector2 stick = m_VStick->MovementVector();
    // The stick's y becomes the world's z, which keeps the direction level: a stick at (0, 1)
    // gives (0, 0, 1).
    m_RotateBehaviour->SetAllowed(true, Vector3{stick.x, 0, stick.y}, GetScaledDuration(), m_LocatorTransform);
    return true;
}

bool RotateTrackBase::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    m_RotateBehaviour = m_Unit->GetSharedComponent<RotateCharacterBehaviour>();
    // Failing here for a unit without the behaviour lets the derived tracks call it unchecked in
    // OnStart and OnUpdate.
    return static_cast<bool>(m_RotateBehaviour);
}

void RotateTrackBase::StopTurning() {
    if (m_RotateBehaviour) m_RotateBehaviour->SetAllowed(false, -1, nullptr, nullptr);
}

void FaceObjectTrack::OnStart() {
    // The object is looked up once, at the start; if there is none, no turn is requested.
    const Ref<engine::SceneObject> object = m_TargetObject ? m_TargetObject->Evaluate(*m_Params) : nullptr;
    if (object) m_RotateBehaviour->SetAllowed(true, GetScaledDuration(), nullptr, object->GetTransform());
}

void FaceTargetTrack::OnStart() {
    const Ref<CombatUnit> target = Cast<CombatUnit>(m_Params->GetTarget());
    // Leaves before BeginTurn, so that without a target no speed override is set either.
    if (!target) return;
    BeginTurn();
    m_RotateBehaviour->SetAllowed(true, GetScaledDuration(), m_LocatorTransform, target->GetRootTransform());
}

void RotateTrack::OnStart() {
    const Ref<CombatUnit> target = Cast<CombatUnit>(m_Params->GetTarget());
    // Passes -1 where the timed tracks pass their scaled duration; the turn is called off by
    // StopTurning when the track ends or is interrupted.
    if (target) m_RotateBehaviour->SetAllowed(true, -1, nullptr, target->GetRootTransform());
}

// ---- Hits ----

void IgnoreHitsTrack::OnStart() {
    if (!m_HitReactionBehaviour) {
        if (const Ref<CombatUnit> unit = UnitOf(m_SceneObject)) m_HitReactionBehaviour = unit->GetHitReaction();
    }
    // Hold and Release are the virtual pair that decides what is ignored, while the lookup and the
    // timing stay shared. A derived track must override both, or it would remove a different kind
    // of hold from the one it added.
    if (m_HitReactionBehaviour) Hold(*m_HitReactionBehaviour);
}

void IgnoreHitsTrack::OnEnd() {
    if (m_HitReactionBehaviour) Release(*m_HitReactionBehaviour);
}

void IgnoreHitsTrack::Hold(HitReactionBehaviour& reaction) {
    // Keyed by the track's instance id, so that Release takes back this track's entry.
    reaction.AddIgnoreHit(InstanceId(), m_Block);
}

void IgnoreHitsTrack::Release(HitReactionBehaviour& reaction) {
    reaction.RemoveIgnoreHit(InstanceId());
}

void IgnoreInterruptsTrack::Hold(HitReactionBehaviour& reaction) {
    reaction.AddIgnoreInterrupt(InstanceId(), m_Block);
}

void IgnoreInterruptsTrack::Release(HitReactionBehaviour& reaction) {
    reaction.RemoveIgnoreInterrupt(InstanceId());
}

// ---- Stats ----

bool ModifyStatTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    return m_Stat && UnitTrack::OnInitialize(defaultParams);
}

void ModifyStatTrack::Apply() {
    // CurrentValue is virtual: the plain track gives m_ModValue, the curve track scales it by its
    // curve. The handle returned is what Remove needs.
    m_Handle = m_Unit->Stats()->ModifyStat(*m_Stat, m_Modification, CurrentValue(), AppliedStatMod::ModSource::Track);
    m_Applied = true;
}

void ModifyStatTrack::Remove() {
    // Clears the flag before anything else, so a second call does nothing and a modifier is
    // removed at most once for each Apply.
    if (!std::exchange(m_Applied, false) || !m_Unit) return;
    m_Unit->Stats()->RemoveMod(*m_Stat, m_Handle);
}

void ModifyStatTrack::OnStart() {
    m_ModValue = m_ModifierValue.GetValue(m_Unit->Stats());
    Apply();
    if (m_UpdateOnModifierChanges && m_ModifierValue.Assigned()) {
        // Done only for a modifier bound to a stat, since a constant has nothing to watch. The
        // bound method is virtual, so a curve track gets its own OnModifierChanged.
        m_Unit->Stats()->RegisterStatChangedHandler(*m_ModifierValue.Stat(),
                                                    Bind(this, &ModifyStatTrack::OnModifierChanged));
        m_Subscribed = true;
    }
}

void ModifyStatTrack::OnModifierChanged() {
    // m_Applied is false from the start of Remove until Apply has finished, so a change notice
    // raised in between stops here instead of recursing.
    if (!m_Applied) return;
    // Removed before the value is read again, so the track's own modifier cannot feed into the new
    // value when the two stats depend on each other.
    Remove();
    m_ModValue = m_ModifierValue.GetValue(m_Unit->Stats());
    Apply();
}

void ModifyStatTrack::OnEnd() {
    Remove();
    // The flag remembers that OnStart subscribed, so the handler is deregistered once, and not at
    // all for a constant modifier.
    if (std::exchange(m_Subscribed, false) && m_Unit) {
        m_Unit->Stats()->DeregisterStatChangedHandler(*m_ModifierValue.Stat(),
                                                      Bind(this, &ModifyStatTrack::OnModifierChanged));
    }
}

void ModifyStatCurveTrack::OnStart() {
    // Must come before the base start, which applies the modifier at once and reads the curve at
    // this time.
    m_CurveTime = 0;
    ModifyStatTrack::OnStart();
}

bool ModifyStatCurveTrack::OnUpdate(float time) {
    const float duration = GetEndTime() - GetStartTime();
    // The curve runs over 0 to 1: 0.5 s of a 2 s track reads it at 0.25, and a value of 0.8 there
    // turns a modifier of 10 into 8. A track of no length reads the end of the curve.
    m_CurveTime = duration > Core::Util::EPSILON ? time / duration : 1;
    // The old modifier goes before the new one is added, so the values do not pile up from frame
    // to frame.
    Remove();
    Apply();
    return true;
}

void ModifyStatCurveTrack::OnModifierChanged() {
    // Only stores the value, as the next update applies it anyway.
    m_ModValue = m_ModifierValue.GetValue(m_Unit->Stats());
}

// ---- Processes and waits ----

bool PushProcessTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    return m_Process && UnitTrack::OnInitialize(defaultParams);
}

void PushProcessTrack::OnStart() {
    const Ref<BaseProcess> process = m_Unit->Processor()->AddProcess(HitContext(*m_Unit), m_Process);
    // The process must be added before it can be requested. If either step fails, the track only
    // logs a warning.
    if (!process || !m_Unit->Processor()->RequestProcess(process)) {
        Core::DebugUtil::Warning("[PUSHPROCESSTRACK] Failed to push process onto unit ", m_Unit->Name());
    }
}

void RandomWaitTrack::OnStart() {
    const auto seconds = [this](const StatValue::Unit::Float& frames) {
        // Frames are rounded down and counted at 30 to the second: 45.7 frames become 45, or 1.5
        // s. Both bounds are converted before the draw, and the default of 30 for each gives 1 s.
        return std::floor(frames.GetValue(m_Unit->Stats())) / 30.0f;
    };
    m_Duration = engine::Random::Range(seconds(m_RandomMin), seconds(m_RandomMax));
}

// ---- Sliding ----

Vector3 RetargetUnitTrack::Mix(Vector3 position, Vector3 target, float share) const {
    // An axis that is not chosen keeps its present value, so other movement along it is left
    // alone; a share of 1 lands on the target.
    if (m_TranslateX) position.x += (target.x - position.x) * share;
    if (m_TranslateY) position.y += (target.y - position.y) * share;
    if (m_TranslateZ) position.z += (target.z - position.z) * share;
    return position;
}

bool RetargetUnitTrack::OnUpdate(float time) {
    if (!m_TargetPosition) return true;
    // Each step is a share of the rest, because the position has already moved. In a 1 s slide
    // with 0.25 s steps, the first covers 0.25 and the second 0.25 / 0.75, a third of what
    // remains, which makes half the way.
    const float share = ShareOfRest(time - m_LastTime, GetScaledDuration() - m_LastTime);
    m_LastTime = time;
    m_Transform->SetPosition(Mix(m_Transform->Position(), m_TargetPosition->Evaluate(*m_Params), share));
    return true;
}

void RetargetUnitTrack::OnEnd() {
    if (!m_TargetPosition || !m_Params || !m_Transform) return;
    // Closes whatever gap is left on the chosen axes, using the target position as it is at the
    // end.
    m_Transform->SetPosition(Mix(m_Transform->Position(), m_TargetPosition->Evaluate(*m_Params), 1));
}
