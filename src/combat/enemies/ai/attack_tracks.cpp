/*
 * Turns the tracks of a unit's graphs into action requests, blows, shots and intention locks, and
 * lets a mob's body hurt on contact. A requesting track sends params to the unit's
 * CharacterIntention and then watches their state from update to update. Most striking tracks work
 * out an origin and a direction, then hand them to a hit box with the hit, the unit's context and
 * the params' target. Starts prepare what updates rely on, such as the request or the time
 * slicing, so a start has to come first.
 */
#include "combat/enemies/ai/attack_tracks.h"

#include "act/runtime/act_tree_rt.h"
#include "act/variables/act_var_behaviour.h"
#include "combat/act/lambda.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_context.h"
#include "combat/projectiles/projectile_so.h"
#include "combat/projectiles/shooting/shoot_target.h"
#include "combat/space/hit_box.h"
#include "combat/stats/character_intention.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "core/logging/debug_util.h"
#include "core/util/vector_util.h"
#include "engine/base/exception.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

using Core::DebugUtil::Error;
using Core::DebugUtil::Warning;

QUOR_REGISTER(RequestCombatActionTrack) {
    QUOR_FIELDS(m_Action, m_ActionPriority, m_TryOnce);
}
QUOR_REGISTER(MeleeAttackTrack::AdvancedSettings) {
    QUOR_FIELDS(SkipFrames);
}
// The continuous box and the single-hit flag are left out because OnInitialize derives them from
// these fields and the track's times.
QUOR_REGISTER(MeleeAttackTrack) {
    QUOR_FIELDS(m_Locator, m_HitBox, m_Hit, m_AdvancedSettings);
}
QUOR_REGISTER(MeleeSingleHitTrack) {
    QUOR_FIELDS(m_Locator, m_HitBox, m_Hit);
}
QUOR_REGISTER(HitTrack) {
    QUOR_FIELDS(m_Hit, m_HitBox, m_Locator);
}
QUOR_REGISTER(HitTargetTrack) {
    QUOR_FIELDS(m_Target, m_Hit);
}
QUOR_REGISTER(SpreadShotTrack) {
    QUOR_FIELDS(m_NumShotsVar, m_Locator, m_Hit, m_SpawnSource, m_Projectile, m_Targeting);
}
QUOR_REGISTER(LockIntentionTrack) {
    QUOR_FIELDS(m_Priority);
}
QUOR_REGISTER(EnemyAttackBehaviour) {
    QUOR_FIELDS(HitBoxs, m_Hit);
}

// ---- Asking for an action ----

bool RequestCombatActionTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    m_Intention = m_Unit->GetSharedComponent<CharacterIntention>();
    // The intention has just been looked up again, so what was remembered of an earlier one must
    // go.
    m_SeenIntention.Forget();
    const Ref<ActNodeRT> node = m_Node.Lock();
    const std::string nodeName = node ? std::string(node->GetName()) : std::string();
    if (!m_Action) {
        Error(nodeName, " RequestCombatActionTrack.OnInitialize() Action is null");
        return false;
    }
    // OnUpdate dereferences the intention without a null test, so initialisation has to refuse
    // here.
    if (!m_Intention) {
        Error(nodeName, " RequestCombatActionTrack.RequestCombatActionTrack.OnInitialize() Intention is null");
        return false;
    }
    return true;
}

bool RequestCombatActionTrack::TryStart(const Ref<ActParams>& params) {
    // Without a target the first update would end the track at once, since it treats a missing
    // target as a changed one.
    return UnitTrack::TryStart(params) && m_Unit->GetTarget();
}

void RequestCombatActionTrack::OnStart() {
    m_Target = m_Unit->GetTarget();
    // Resetting the stamp makes the first update check the target.
    m_TargetSeen = BaseTargetingBehaviour::NO_TARGET_STAMP;
    m_Reqested = false;
    m_RequestParams = New<CombatActionParams>(*m_Unit, m_Action, m_ActionPriority);
    m_Request = m_RequestParams.Get();
    // The constructor has read the unit's target for itself; setting it again ties the request to
    // the same reference that the updates compare against.
    m_RequestParams->SetTarget(m_Target);
}

bool RequestCombatActionTrack::OnUpdate(float) {
    // The unit's present target, read in place: the same unit as the one it asked about has the same id. While no
    // unit's target has changed and nothing has been destroyed, the answer of the last look stands.
    const uint64_t stamp = BaseTargetingBehaviour::TargetStamp();
    if (stamp != m_TargetSeen) {
        const Ref<BaseTargetingBehaviour>& targeting = m_Unit->CurrentTargeting();
        const Ref<CombatUnit>* current = targeting ? &targeting->TargetRef() : nullptr;
        if (!m_Target || !current || !*current || (*current != m_Target && m_Target->GetID() != (*current)->GetID())) {
            Warning(m_Unit->Name(), " RequestCombatActionTrack.OnUpdate() Target changed");
            return false;
        }
        m_TargetSeen = stamp;
    }
    // An intention that is destroyed, but not yet released, is still asked through its reference.
    CharacterIntention* const seen = m_SeenIntention.Of(m_Intention);
    CharacterIntention& intention = seen ? *seen : *m_Intention;
    if (!m_Reqested) {
        // A refused send leaves the flag false, so the next update tries again. The state of the
        // params is first looked at on the update after a successful send.
        m_Reqested = intention.SendParams(m_RequestParams);
        return true;
    }
    // Once the params are processed, a try-once track ends; otherwise the same params are reset
    // and the next update sends them again.
    if (m_Request->GetState() == ActParams::State::Processed) {
        if (m_TryOnce) return false;
        m_Reqested = false;
        m_Request->Reset();
        return true;
    }
    // While the params are not yet processed, the track lives as long as the intention refuses
    // actions at this priority, and ends once they are allowed again.
    return !intention.AllowAction(m_ActionPriority);
}

// ---- Blows ----

Ref<CombatUnit> AttackTrackBase::ParamsTarget() const {
    return m_Params ? Cast<CombatUnit>(m_Params->GetTarget()) : nullptr;
}

void AttackTrackBase::Place(const Ref<BaseLocator>& locator, Vector3& origin, Vector3& direction) const {
    if (locator) {
        // A locator that yields no transform falls through to the unit's centre, just like a
        // missing locator.
        if (const Ref<LocatorTransform> at = locator->GetLocator(*m_Unit)) {
            origin = at->Position();
            direction = at->Forward();
            return;
        }
    }
    origin = m_Unit->GetCenter();
    direction = m_Unit->GetRootTransform() ? m_Unit->GetRootTransform()->Forward() : m_Transform->Forward();
}

bool MeleeAttackTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams) || !m_HitBox || !m_Hit) return false;
    // An end time of zero or less becomes -1 and so counts as a single hit. A duration of 1/30
    // leaves about 0 after the subtraction and is single too, while 0.5 leaves about 0.467 and is
    // continuous.
    const float duration = GetEndTime() <= 0 ? -1 : GetEndTime() - GetStartTime();
    m_SingleHit = duration - 1.0f / 30 < 0.00001f;
    if (!m_SingleHit) {
        // After a successful initialisation the box exists exactly when m_SingleHit is false;
        // OnStart and OnUpdate dereference it on that basis.
        m_RealHitbox.emplace(m_HitBox, HitContext(*m_Unit));
        m_RealHitbox->m_TimeSlices = m_AdvancedSettings.SkipFrames;
    }
    return true;
}

void MeleeAttackTrack::OnStart() {
    // The continuous box and its hit history last as long as the track, through all its plays: a unit that it hit is
    // kept out only for the box's cooldown, so one that stays inside is hit again by the next play.
    if (!m_SingleHit) return m_RealHitbox->ResetTimeSlicing();
    Vector3 origin, direction;
    Place(m_Locator, origin, direction);
    m_HitBox->Evaluate(origin, direction, m_Hit, HitContext(*m_Unit), ParamsTarget(), nullptr);
}

bool MeleeAttackTrack::OnUpdate(float) {
    // OnStart has already dealt the blow, so there is nothing left to update.
    if (m_SingleHit) return false;
    Vector3 origin, direction;
    // Placed again on each update so that the box follows a moving locator or unit.
    Place(m_Locator, origin, direction);
    m_RealHitbox->Evaluate(m_Hit, origin, direction, ParamsTarget());
    return true;
}

void MeleeSingleHitTrack::OnStart() {
    // Tested at the start and not at initialisation, so a track without a box or a hit still runs
    // but deals nothing.
    if (!m_HitBox || !m_Hit) return;
    Vector3 origin, direction;
    Place(m_Locator, origin, direction);
    m_HitBox->Evaluate(origin, direction, m_Hit, HitContext(*m_Unit), ParamsTarget(), nullptr);
}

void HitTrack::OnEnd() {
    if (!m_HitBox || !m_Hit) return;
    Vector3 origin, direction;
    // Place and target are read at the end of the track, so the blow falls where the unit stands
    // by then.
    Place(m_Locator, origin, direction);
    m_HitBox->Evaluate(origin, direction, m_Hit, HitContext(*m_Unit), ParamsTarget(), nullptr);
}

void HitTargetTrack::OnStart() {
    Ref<CombatUnit> taker;
    if (m_Target) taker = Cast<CombatUnit>(m_Target->Evaluate(*m_Params));
    // The params' target steps in when no provider is set, and also when the provider gives
    // nothing or a unit that is no CombatUnit.
    if (!taker) taker = ParamsTarget();
    if (!taker || !m_Hit) return;
    // With no hit box there is no contact point, so the location is made from the attacking unit.
    HitInstance::Apply(HitContext(*m_Unit), *taker, m_Hit, HitLocation(*m_Unit));
}

int SpreadShotTrack::ShotCount(float value, int rules) {
    // Indices run from 0 up to and including the value, so a value of n fires up to n + 1 shots.
    return std::clamp(engine::RoundToInt(value) + 1, 0, std::max(rules, 0));
}

bool SpreadShotTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    m_Vars = ActVarBehaviour::Get(*m_SceneObject);
    return true;
}

void SpreadShotTrack::OnStart() {
    const Ref<LocatorTransform> locator =
        m_Locator ? m_Locator->GetLocator(*m_Unit) : New<LocatorTransform>(nullptr, m_Transform);
    if (!locator || !m_Projectile) return;
    const Quaternion base = Core::Util::SafeLookRotation(locator->Forward());
    const Ref<CombatUnit> target = ParamsTarget();
    const int shots =
        ShotCount(m_NumShotsVar ? m_Vars->GetVarFloat(m_NumShotsVar) : 0, static_cast<int>(m_Targeting.size()));
    for (int i = 0; i < shots; ++i) {
        const Ref<SOShootTarget>& rule = m_Targeting[static_cast<size_t>(i)];
        // An empty rule uses up its index and nothing replaces it: a count of 3 with one empty
        // rule among the first three fires two shots.
        if (!rule) continue;
        // The product acts from right to left: the forward axis is first turned to the locator's
        // facing, then by the rule's rotation.
        const Vector3 direction = rule->GetShootTargetDir(*locator, target.Get()) * base * engine::Axis::Forward;
        Projectile2::Create(m_Projectile, ProjectileContext(*m_Unit), m_SpawnSource, direction, locator->Position(),
                            m_Hit, target);
    }
}

// ---- The intention lock ----

void LockIntentionTrack::OnStart() {
    // The intention is kept once found; until then each start looks for it again.
    if (!m_Intention && m_SceneObject) {
        if (const Ref<CombatUnit> unit = m_SceneObject->GetComponent<CombatUnit>()) {
            m_Intention = unit->GetSharedComponent<CharacterIntention>();
        }
    }
    if (m_Intention) m_Intention->LockIntention(InstanceId(), m_Priority);
}

void LockIntentionTrack::OnEnd() {
    // Uses the same InstanceId as the lock in OnStart. Interruption also comes through here, so a
    // track cut short still releases its lock.
    if (m_Intention) m_Intention->UnlockIntention(InstanceId());
}

// ---- Contact ----

void EnemyAttackBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    // Emptied first so that a second initialisation does not double the boxes. If the missing hit
    // then throws, Update finds no boxes and does nothing.
    m_Hitboxes.clear();
    if (!m_Hit) {
        throw engine::InvalidOperationException(unit.Name() +
                                                " Does not have a hit assigned on its _unit. this is incorrect");
    }
    for (const Ref<HitBox>& box : HitBoxs) {
        if (box) m_Hitboxes.emplace_back(box, HitContext(unit));
    }
}

void EnemyAttackBehaviour::Update() {
    if (!m_Unit || m_Hitboxes.empty()) return;
    if (m_Unit->GetHealth() && m_Unit->GetHealth()->IsDead()) return;
    if (const Ref<MovementStateBehaviour>& state = m_Unit->MoveState()) {
        using States = MovementStateBehaviour::MovementStates;
        const States now = state->CurrentState();
        // A mob in a state that takes no hits deals none by contact either.
        if (MovementStateBehaviour::TakesNoHits(now)) return;
    }
    const Vector3 origin = GetTransform()->Position();
    const Vector3 forward = GetTransform()->Forward();
    const Ref<CombatUnit> target = m_Unit->GetTarget();
    // The boxes share one origin, direction and target per update, but each keeps its own hit
    // history.
    for (ContinuousHitbox& box : m_Hitboxes) box.Evaluate(m_Hit, origin, forward, target);
}
