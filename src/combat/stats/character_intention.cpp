/*
 * Passes requests for action to a unit's animation tree when the strongest lock held allows them.
 * The player's variant first maps a gesture to an action, then keeps one refused request and
 * offers it again on later updates until it passes or its time runs out. Taking a lock clears
 * weaker requests from both the tree and that queue. `OnInitializeUnit` must come before any
 * allowed `RequestAction`, which dereferences the unit.
 */
#include "combat/stats/character_intention.h"

#include "combat/act/anim_tree_behaviour.h"
#include "combat/act/unit_params.h"
#include "combat/player/hold_input_behaviour.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

QUOR_ENUM(AnimDirection, None, Up, Right, Down, Left);

QUOR_REGISTER(CharacterIntention) {}

QUOR_REGISTER(PlayerCharacterIntention) {
    QUOR_FIELDS(m_QueueDuration, m_Actions);
}

void CharacterIntention::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    m_AnimController = unit.GetAnimController();
}

void CharacterIntention::LogIntention(std::string_view what) const {
    if (!QuorDebugOptions::LogsCharacterIntention.IsSet()) return;
    Core::DebugUtil::Log(Concat(m_Unit ? m_Unit->GetUnitName() : Name(), " ", TypeName(), what, " lock ",
                                m_LockIntention.GetPriority(), " at ", engine::Time::Elapsed()));
}

void CharacterIntention::LockIntention(int handle, LockPriority priority) {
    m_LockIntention.Add(handle, priority);
    // The texts of these lines are made only while they are logged: locks and refusals come many times a frame.
    if (QuorDebugOptions::LogsCharacterIntention.IsSet())
        LogIntention(Concat(".LockIntention() ", engine::EnumName(priority)));
    // The value is read after the new lock is added, so the clear follows the strongest of all
    // locks: a `Hit` lock (400) taken while `Death` (9999) is held still clears against 9999.
    ClearIntention(m_LockIntention.GetPriority());
}

// Unlocking sends nothing by itself; a request that the player has queued goes out at the next
// `Update` that finds it allowed.
void CharacterIntention::UnlockIntention(int handle) {
    m_LockIntention.Remove(handle);
    LogIntention(".UnlockIntention() ");
}

Ref<CombatActionParams> CharacterIntention::RequestAction(const Ref<SOCombatAction>& action,
                                                          LockPriority actionPriority) {
    // An equal priority is refused too: `BasicCombatAction` (100) fails against a lock of its own
    // kind but passes `AutoBlock` (25).
    if (!AllowAction(actionPriority)) {
        if (QuorDebugOptions::LogsCharacterIntention.IsSet()) {
            LogIntention(Concat(".SendParams() Intention locked ", action ? action->Name() : "null", " with priority ",
                                engine::EnumName(actionPriority)));
        }
        return nullptr;
    }
    const Ref<CombatActionParams> params = New<CombatActionParams>(*m_Unit, action, actionPriority);
    if (m_AnimController) m_AnimController->SendParams(params);
    // The params come back even when there is no animation tree, so a non-null result means only
    // that the locks allowed the request.
    return params;
}

bool CharacterIntention::SendParams(const Ref<IntentionParams>& actionParams) {
    if (!AllowAction(actionParams->GetPriority())) {
        if (QuorDebugOptions::LogsCharacterIntention.IsSet())
            LogIntention(Concat(".SendParams() Intention locked ", actionParams->ToString()));
        return false;
    }
    if (m_AnimController) m_AnimController->SendParams(actionParams);
    return true;
}

void CharacterIntention::ClearIntention(int clearPriority) {
    if (m_AnimController) m_AnimController->ClearIntentionParams(clearPriority);
}

void PlayerCharacterIntention::Awake() {
    m_HoldInput = GetComponent<HoldInputBehaviour>();
}

Ref<SOCombatAction> PlayerCharacterIntention::ActionOf(::Gesture gesture) const {
    const auto index = static_cast<size_t>(gesture);
    if (index >= m_Actions.size()) {
        Core::DebugUtil::DevException(Concat(GetSceneObject()->Name(),
                                             " PlayerCharacterIntention.m_Actions has no entry for ",
                                             engine::EnumName(gesture)));
        return nullptr;
    }
    // The entry itself may be null, so a caller that needs an action has to test for it.
    return m_Actions[index];
}

// Hold and release gestures go to the hold component and return without a lock check here; the
// others become params that are sent at once or queued.
void PlayerCharacterIntention::Gesture(::Gesture gesture, Vector2) {
    using G = ::Gesture;
    const auto hold = [&](G holdGesture, G releaseGesture, LockPriority priority) {
        if (m_HoldInput) m_HoldInput->Hold(ActionOf(holdGesture), ActionOf(releaseGesture), priority);
    };
    const auto release = [&](G releaseGesture) {
        if (m_HoldInput) m_HoldInput->Release(ActionOf(releaseGesture));
    };
    switch (gesture) {
        case G::HoldStart: return hold(G::HoldStart, G::HoldEnd, LockPriority::BasicCombatAction);
        case G::HoldEnd: return release(G::HoldEnd);
        case G::Button1Hold: return hold(G::Button1Hold, G::Button1Release, LockPriority::BasicCombatAction);
        case G::Button1Release: return release(G::Button1Release);
        // `Move` (150) outranks a basic action's lock (100), but not that of an important action
        // (200).
        case G::MoveDown: return hold(G::MoveDown, G::MoveUp, LockPriority::Move);
        case G::MoveUp: return release(G::MoveUp);
        default: break;
    }
    const Ref<SOCombatAction> action = ActionOf(gesture);
    if (!action || !m_Unit) return;
    // At 500 an ultimate passes a `Hit` lock (400), which refuses a basic action.
    const LockPriority priority =
        gesture == G::Ultimate ? LockPriority::UltimateCombatAction : LockPriority::BasicCombatAction;
    const Ref<CombatActionParams> params = New<CombatActionParams>(*m_Unit, action, priority);
    if (!SendParams(params)) MissedInput(params);
}

void PlayerCharacterIntention::MissedInput(const Ref<IntentionParams>& queuedParams) {
    m_QueuedParams = queuedParams;
    // With a duration of zero or less, `Update` never sends the request.
    m_QueuedTimer = m_QueueDuration;
}

void PlayerCharacterIntention::DropQueue() {
    m_QueuedParams = nullptr;
    m_QueuedTimer = -1;
}

void PlayerCharacterIntention::ClearIntention(int clearPriority) {
    CharacterIntention::ClearIntention(clearPriority);
    // The queue is tested against the value given, not the locks now held: 400 drops a basic
    // action (100) and keeps an ultimate (500), while `PRIORITY_NONE` drops nothing.
    if (m_QueuedParams && !AllowAction(m_QueuedParams->GetPriority(), clearPriority)) DropQueue();
}

void PlayerCharacterIntention::Update() {
    if (!m_QueuedParams || m_QueuedTimer <= 0) return;
    if (AllowAction(m_QueuedParams->GetPriority())) {
        Core::DebugUtil::Log("PlayerCharacterIntention.Update() Handling queued input... ", m_QueuedParams->ToString());
        // The local reference keeps the params alive once the queue is emptied. Emptying it before
        // sending means that a request queued during the send is not wiped.
        const Ref<IntentionParams> queued = m_QueuedParams;
        DropQueue();
        SendParams(queued);
    } else {
        m_QueuedTimer -= engine::Time::DeltaTime();
    }
}

AnimDirection PlayerCharacterIntention::GetScreenDirection(Vector2 dir) {
    // Gives the turn from straight down as a fraction of a circle, counter-clockwise: (1, 0) gives
    // 0.25 and `Right`, (0, 1) gives 0.5 and `Up`, (-1, 0) gives 0.75 and `Left`. `Down` lies on
    // both sides of the wrap from 1 to 0, hence its two returns. `None` is never returned.
    const double t = (M_PI - std::atan2(dir.x, dir.y)) / (2 * M_PI);
    if (t < 0.0625) return AnimDirection::Down;
    if (t < 0.3125) return AnimDirection::Right;
    if (t < 0.5625) return AnimDirection::Up;
    if (t < 0.8125) return AnimDirection::Left;
    return AnimDirection::Down;
}
