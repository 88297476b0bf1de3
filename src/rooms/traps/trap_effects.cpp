/*
 * Carries out what traps do while triggered: timed pulses, contact hits, spikes, moving hitboxes
 * and a wall that advances through the room. OnInitialize prepares the hitbox evaluator and looks
 * up the child objects, so it must run before the other hooks. OnStart and OnStop mostly switch
 * what the player sees, while OnUpdateEffect decides when a hit is evaluated and whether the
 * effect goes on. The moving hitboxes and the wall also change position in OnUpdate, which checks
 * m_Started itself.
 */
#include "rooms/traps/trap_effects.h"

#include <algorithm>

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/hits/so_hit.h"
#include "core/debug/debug_draw.h"
#include "core/game_util.h"
#include "core/services/director.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "fx/effects/fx_manager.h"
#include "rooms/bounds/room_bounds.h"
#include "run/chapter_director.h"

namespace {

/// Depth-first, below the trap.
Ref<engine::Transform> FindChild(const Ref<engine::Transform>& parent, const std::string& name) {
    // An empty name means that the child is optional; callers then do without it or use a
    // substitute.
    return name.empty() ? nullptr : parent->FindDescendant(name);
}

void StopFX(Ref<Core::FXInstance>& instance, bool kill = false) {
    if (instance) instance->Stop(kill);
    // Dropping the reference makes a second stop harmless and lets a later start spawn a new
    // instance.
    instance = nullptr;
}

} // namespace

// Timed.

float TrapEffectTimed::StartPercent() const {
    // Once applied, m_Timer counts the loop interval and no longer says anything about the start
    // delay. Before that, a delay of 2 with 0.5 left gives 0.75.
    if (m_Applied) return 1;
    if (m_StartDelay <= 0) return 1;
    return std::clamp(1 - m_Timer / m_StartDelay, 0.0f, 1.0f);
}

void TrapEffectTimed::OnStart() {
    m_Applied = false;
    m_Timer = m_StartDelay;
}

// One timer serves both the start delay and the loop interval. With a delay of 1 and m_Looping at
// 2, the effect is applied after about 1, 3 and 5 seconds; with m_Looping at 0 it is applied once
// and reports that it has finished. The timer is set anew, not added to, so the part of a frame
// that overshoots is lost.
bool TrapEffectTimed::OnUpdateEffect() {
    if (m_Timer > 0) {
        m_Timer -= engine::Time::DeltaTime();
        if (m_Timer > 0) return true;
    }
    m_Applied = true;
    ApplyEffect();
    m_Timer = m_Looping;
    return m_Looping > 0;
}

// Touch.

void TrapEffectTouch::OnInitialize() {
    // A parent that is already set is kept; otherwise hits are evaluated from the trap itself.
    if (!m_HitboxParent) m_HitboxParent = GetTransform();
    m_EvaluatingHitbox.emplace(m_HitBox, TrapHitContext());
}

// Never finishes by itself: it evaluates the hitbox on every update until the trap stops it.
bool TrapEffectTouch::OnUpdateEffect() {
    ApplyEffect();
    return true;
}

void TrapEffectTouch::ApplyEffect() {
    if (!m_EvaluatingHitbox || !m_HitboxParent) return;
    m_EvaluatingHitbox->EvaluateFrom(m_Hit, *m_HitboxParent, m_Triggerer);
}

void TrapEffectHitbox::OnStart() {
    if (!m_LoopingHitFXPrefab) return;
    m_LoopingHitFX = Core::FXManager::Spawn(m_LoopingHitFXPrefab, GetTransform()->Position(), Quaternion(), nullptr,
                                            false, Ref<Object>(m_Trap));
    // The looping effect is scaled to the hitbox's extents under the trap's hit context, so what
    // is seen follows the area that hits.
    if (m_LoopingHitFX) m_LoopingHitFX->Scale(FXScaleSource::HitBox, m_HitBox->GetExtents(TrapHitContext()));
}

void TrapEffectHitbox::OnStop() {
    StopFX(m_LoopingHitFX);
}

// Spikes.

void TrapEffectSpikes::OnInitialize() {
    TrapEffectTouch::OnInitialize();
    // The rise time picks the mode. When negative, the spikes follow OnStart and OnStop; when
    // positive, they start lowered and change over each time it runs out, so 2 means two seconds
    // down, then two seconds up.
    m_RiseTimer = RiseTime();
    if (RiseTime() <= 0) m_Extended = true;
    m_Object = FindChild(GetTransform(), m_ToggleObjectName);
    if (m_Object) m_Object->GetSceneObject()->SetActive(false);
    m_AnimatorController.OnInitialize(*m_Trap->GetSceneObject());
    m_AnimatorController.OnStop();
}

void TrapEffectSpikes::ExtendSpikes() {
    m_Extended = true;
    if (m_Object) m_Object->GetSceneObject()->SetActive(true);
    m_AnimatorController.OnStart();
}

void TrapEffectSpikes::RecedeSpikes() {
    m_Extended = false;
    if (m_Object) m_Object->GetSceneObject()->SetActive(false);
    m_AnimatorController.OnStop();
}

void TrapEffectSpikes::OnStart() {
    // A negative timer marks the mode without a cycle. In the cycling mode neither start nor stop
    // moves the spikes, and the time left carries over to the next start.
    if (m_RiseTimer < 0) ExtendSpikes();
}

void TrapEffectSpikes::OnStop() {
    if (m_RiseTimer < 0) RecedeSpikes();
}

bool TrapEffectSpikes::OnUpdateEffect() {
    // The hit comes before the timer step: spikes that rise in this update first hit in the next
    // one, and spikes that recede in it have still hit.
    if (m_Extended) ApplyEffect();
    if (m_RiseTimer >= 0 && m_Started) {
        m_RiseTimer -= engine::Time::DeltaTime();
        if (m_RiseTimer <= 0) {
            m_RiseTimer = RiseTime();
            if (m_Extended) {
                RecedeSpikes();
            } else {
                ExtendSpikes();
            }
        }
    }
    return true;
}

void TrapEffectStatus::OnInitialize() {
    TrapEffectSpikes::OnInitialize();
    if (!m_FXPrefab) return;
    const Ref<engine::Transform>& trap = GetTransform();
    // Spawned at initialisation, not at the start, so it shows while the trap waits and lasts
    // until OnTerminate.
    m_FXInstance =
        Core::FXManager::Spawn(m_FXPrefab, trap->Position() + engine::Axis::Up * 0.3f, trap->Rotation(), nullptr, true);
    if (m_FXInstance) m_FXInstance->Scale(FXScaleSource::HitBox, m_HitBox->GetExtents(TrapHitContext()));
}

void TrapEffectStatus::OnTerminate() {
    // Needed here because OnStop leaves cycling spikes as they are; this lowers them in either
    // mode.
    RecedeSpikes();
    StopFX(m_FXInstance);
}

// Moving.

const SODefinableValue TrapEffectMovingHitbox::START_TIME{"StartTime", 0.0f};

void TrapEffectMovingHitbox::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    TrapEffectTouch::AddEditorDefaultValues(list);
    list.push_back(START_TIME);
}

void TrapEffectMovingHitbox::OnInitialize() {
    TrapEffectTouch::OnInitialize();
    const Ref<engine::Transform>& trap = GetTransform();
    // With centred movement and a distance of 4, the path runs from 2 behind the trap to 2 in
    // front of it; otherwise it starts at the trap.
    const float offset = m_CenterMovement ? m_MoveDistance / 2 : 0;
    const Vector3 forward = trap->Forward();
    m_StartingPos = trap->Position() - offset * forward;
    m_EndingPos = m_StartingPos + m_MoveDistance * forward;
    m_MoveTime = m_MoveSpeed > 0 ? m_MoveDistance / m_MoveSpeed : 0;
    // The start time is a share of the whole move, not seconds: at distance 6 and speed 3 the move
    // takes 2 seconds, and 0.5 starts the timer at 1.
    m_MoveTimer = m_Trap->TrapVals().GetFloat(START_TIME, TrapStats()) * m_MoveTime;
    // Replaces the parent chosen by the base method. That could be the trap's own transform, and
    // moving it would drag the whole trap along.
    m_HitboxParent = FindChild(trap, m_HitboxTransformName);
    if (!m_HitboxParent) {
        m_HitboxParent = engine::SceneObject::Create("HitboxLocator", trap)->GetTransform();
    }
    MoveParentGameObject(CurvePoint(0));
    if (m_AttachFXToHitboxPrefab) Instantiate(m_AttachFXToHitboxPrefab, m_HitboxParent);
}

Vector3 TrapEffectMovingHitbox::CurvePoint(float t) const {
    // The clamp keeps the hitbox between the two ends even where the curve overshoots 0 or 1.
    return engine::Lerp(m_StartingPos, m_EndingPos, std::clamp(m_MovementCurve.Evaluate(t), 0.0f, 1.0f));
}

void TrapEffectMovingHitbox::OnUpdate(double) {
    Core::DebugUtil::DrawBox(m_StartingPos, Color::Red, 0.2f);
    Core::DebugUtil::DrawBox(m_EndingPos, Color::Magenta, 0.2f);
    // HoldPosition and StopEffect leave the timer at or past the move time, and this test then
    // ends the motion. Loop and PingPong never get that far, as they reset the timer below.
    if (!m_HitboxParent || m_MoveTimer > m_MoveTime || !m_Started) return;
    m_MoveTimer += engine::Time::DeltaTime();
    const float t = m_MoveTime > 0 ? std::min(m_MoveTimer / m_MoveTime, 1.0f) : 1.0f;
    MoveParentGameObject(CurvePoint(t));
    if (m_MoveTimer < m_MoveTime) return;
    if (m_OnMovementEnd == MovingHitboxMovementType::HoldPosition ||
        m_OnMovementEnd == MovingHitboxMovementType::StopEffect)
        return;
    m_MoveTimer = 0;
    // Swapping the ends lets the next pass run the same curve backwards in space; Loop keeps them,
    // so the hitbox jumps back to its start.
    if (m_OnMovementEnd == MovingHitboxMovementType::PingPong) std::swap(m_StartingPos, m_EndingPos);
}

bool TrapEffectMovingHitbox::OnUpdateEffect() {
    ApplyEffect();
    // Only StopEffect ever finishes; the timer it tests is advanced in OnUpdate, not here.
    return !(m_OnMovementEnd == MovingHitboxMovementType::StopEffect && m_MoveTimer >= m_MoveTime);
}

void TrapEffectMovingHitbox::MoveParentGameObject(Vector3 targetPos) {
    m_HitboxParent->SetPosition(targetPos);
}

// Swings the hitbox about its parent instead of moving it. Only the direction to the target
// counts: the hitbox keeps its own distance from the pivot and need not reach the point.
void TrapEffectMovingHitboxRotating::MoveParentGameObject(Vector3 targetPos) {
    const Ref<engine::Transform>& pivot = m_HitboxParent->Parent();
    if (!pivot) {
        TrapEffectMovingHitbox::MoveParentGameObject(targetPos);
        return;
    }
    // The angle from the target to straight down, taken about minus the right axis, equals the
    // angle from down to the target about the right axis. A part that hangs down at zero rotation
    // thus turns towards the target.
    const float angle =
        engine::SignedAngle(targetPos - pivot->Position(), engine::Axis::Down, -GetTransform()->Right());
    pivot->SetLocalRotation(engine::AngleAxis(angle, engine::Axis::Right));
    Core::DebugUtil::DrawCircle(targetPos, 0.5f, Color::Yellow);
}

// Animated.

void TrapEffectAnimatedHitbox::OnInitialize() {
    m_HitTransform = FindChild(GetTransform(), m_HitLocator);
    if (!m_HitTransform) m_HitTransform = GetTransform();
    m_Animator = m_Trap->GetSceneObject()->GetComponentInChildren<engine::Animator>();
    m_PulseController.OnInitialize(*m_Trap->GetSceneObject());
    // Puts the animator in its off state from the beginning, before any trigger.
    m_PulseController.OnStop();
    m_ContinuousHitbox.emplace(m_HitBox, TrapHitContext());
    m_ContinuousHitbox->m_TimeSlices = 1;
}

void TrapEffectAnimatedHitbox::OnStart() {
    TrapEffectTimed::OnStart();
    m_PulseController.OnStart();
}

// Does not hit yet: it starts the animation and sets the two timers that OnUpdateEffect counts
// down to place the hits. m_HitFrame is a time, since the frame time is subtracted from it.
void TrapEffectAnimatedHitbox::ApplyEffect() {
    m_HitStartTimer = m_HitFrame;
    m_HitDurationTimer = m_HitDuration;
    if (m_ContinuousHitbox) m_ContinuousHitbox->ResetTimeSlicing();
    if (m_Animator) m_Animator->SetTrigger(m_AnimatorTrigger);
}

bool TrapEffectAnimatedHitbox::OnUpdateEffect() {
    const float step = engine::Time::DeltaTime();
    // With m_HitFrame at 0.3 and m_HitDuration at 0.2, the first hit falls when 0.3 has run out,
    // and further ones follow on each update for another 0.2. The base update comes last, so a
    // pulse it begins is first counted down in the next update.
    if (m_HitStartTimer > 0) {
        m_HitStartTimer -= step;
        if (m_HitStartTimer <= 0) Hit();
    } else if (m_HitDurationTimer > 0) {
        m_HitDurationTimer -= step;
        Hit();
    }
    return TrapEffectTimed::OnUpdateEffect();
}

void TrapEffectAnimatedHitbox::Hit() {
    if (m_ContinuousHitbox && m_HitTransform) m_ContinuousHitbox->EvaluateFrom(m_Hit, *m_HitTransform, nullptr);
}

// The rolling wall.

void TrapEffectExtendingHitbox::OnInitialize() {
    m_RoomItem = m_Trap->GetComponent<RoomItemTrapExtendingHitbox>();
    // The hitbox is made here, not taken from the data, because its width comes from the room and
    // its length changes every frame.
    m_HitBox = New<ModifyableSquareHitbox>();
    using States = MovementStateBehaviour::MovementStates;
    for (const States state : {States::Burrowing, States::Jumping, States::Flying, States::Grounded, States::Swimming})
        m_HitBox->AddAllowedState(state);
    m_Length = 0;
    m_HitBox->SetLength(0);
    m_EvaluatingHitbox.emplace(m_HitBox, TrapHitContext());
    m_EvaluatingHitbox->m_TimeSlices = 1;
    m_Collider = engine::SceneObject::Create("Collider", GetTransform());
    if (const auto director = Director::Get<ChapterDirector>(); director && director->Bounds()) {
        const float width = static_cast<float>(director->Bounds()->Width());
        m_HitBox->SetWidth(width);
        const Ref<engine::BoxCollider> box = m_Collider->AddComponent<engine::BoxCollider>();
        box->SetSize({width, 5, 5});
        // The box is 5 deep and centred 4 behind the front, so it covers 1.5 to 6.5 behind it; it
        // blocks the ground already passed and not the front itself.
        box->SetCenter({0, 2.5f, -4});
        m_Collider->SetLayer(GameUtil::LAYER_INDEX_ROOMITEMS);
        Vector3 position = m_Collider->GetTransform()->Position();
        position.y = 0;
        m_Collider->GetTransform()->SetPosition(position);
    }
    // Collider and quad stay hidden until the first started update has given them a place.
    m_Collider->SetActive(false);
    if (m_RoomItem && m_RoomItem->Quad()) m_RoomItem->Quad()->GetSceneObject()->SetActive(false);
}

void TrapEffectExtendingHitbox::OnUpdate(double) {
    if (!m_HitBox || !m_Started) return;
    const auto director = Director::Get<ChapterDirector>();
    const Ref<RoomBounds> bounds = director ? director->Bounds() : nullptr;
    if (!bounds) return;
    if (!m_RollerInstance && m_RoomItem && m_RoomItem->RollerObject())
        m_RollerInstance = Instantiate(m_RoomItem->RollerObject(), m_RoomItem->GetTransform());
    const float roomLength = static_cast<float>(bounds->Length());
    // The room is taken as centred on z 0, so a length of 20 puts its back at -10.
    const float back = -roomLength / 2;
    float reach = roomLength;
    const auto manager = CombatUnitManager::Get();
    if (Ref<CombatUnit> player; manager && manager->TryGetMainPlayer(player))
        reach = std::min(player->GetTransform()->Position().z - back, roomLength);
    // The wall advances up to the player's depth and never shrinks. With a length of 8 and a
    // player at 5 the inner maximum is 8, so it stays; once the player is at 13 it grows again by
    // m_TilesPerSecond.
    m_Length = std::min(m_Length + m_TilesPerSecond * engine::Time::DeltaTime(), std::max(m_Length, reach));
    m_HitBox->SetLength(m_Length);
    const Vector3 front{0, 0, back + m_Length};
    if (m_RollerInstance) m_RollerInstance->GetTransform()->SetPosition(front);
    m_Collider->GetTransform()->SetPosition(front);
    m_Collider->SetActive(true);
    // The quad and the hitbox are both placed by their middle: a back of -10 and a length of 8 put
    // the front at -2 and the middle at -6.
    const Vector3 middle{0, 0, back + m_Length / 2};
    if (m_RoomItem && m_RoomItem->Quad()) {
        const Ref<engine::Transform>& quad = m_RoomItem->Quad();
        quad->GetSceneObject()->SetActive(true);
        quad->SetLocalScale({static_cast<float>(bounds->Width()), 1, m_Length});
        quad->SetPosition(middle);
    }
    m_EvaluatingHitbox->Evaluate(m_Hit, middle, engine::Axis::Forward, m_Triggerer);
}

void TrapEffectExtendingHitbox::OnTerminate() {
    // OnUpdate returns at once without a hitbox, so this ends both the advance and the hits even
    // if m_Started is still true.
    m_HitBox = nullptr;
}

QUOR_REGISTER(TrapEffectTimed) {
    type.Abstract();
    QUOR_FIELDS(m_StartDelay, m_Looping);
}

QUOR_REGISTER(TrapEffectTouch) {
    QUOR_FIELDS(m_HitBox, m_Hit);
}

QUOR_REGISTER(TrapEffectHitbox) {
    QUOR_FIELDS(m_LoopingHitFXPrefab);
}

QUOR_REGISTER(TrapEffectSpikes) {
    QUOR_FIELDS(m_ToggleObjectName, m_AnimatorController, m_RiseTime);
}

QUOR_REGISTER(TrapEffectStatus) {
    QUOR_FIELDS(m_FXPrefab);
}

QUOR_ENUM(TrapEffectMovingHitbox::MovingHitboxMovementType, PingPong, Loop, HoldPosition, StopEffect);

QUOR_REGISTER(TrapEffectMovingHitbox) {
    QUOR_FIELDS(m_MoveSpeed, m_MoveDistance, m_MovementCurve, m_OnMovementEnd, m_CenterMovement, m_HitboxTransformName,
                m_AttachFXToHitboxPrefab);
}

QUOR_REGISTER(TrapEffectMovingHitboxRotating) {}

QUOR_REGISTER(TrapEffectAnimatedHitbox) {
    // This effect builds on the timed one, not on the touch one, so it registers a hit and a
    // hitbox of its own.
    QUOR_FIELDS(m_HitLocator, m_Hit, m_HitBox, m_AnimatorTrigger, m_HitFrame, m_HitDuration, m_PulseController);
}

QUOR_REGISTER(TrapEffectExtendingHitbox) {
    QUOR_FIELDS(m_TilesPerSecond, m_Hit);
}

QUOR_REGISTER(RoomItemTrapExtendingHitbox) {
    QUOR_FIELDS(m_Quad, m_RollerObject);
}

QUOR_REGISTER(RoomItemExtendingHitboxDataRef) {}

QUOR_REGISTER(RoomItemHitboxDataRef) {
    QUOR_FIELDS(m_Direction, m_MoveDistance);
}
