/*
 * Runs a timed reward chest from room set-up to payout or expiry. OnInitialize looks up the reward
 * and decides whether the chest waits or has already paid; OnStart opens a waiting chest, and
 * OnUpdate counts down the delay before HandOut pays. OnUpdate also advances the expiry timer,
 * while OnLateUpdate sinks the pedestal with step counters of its own. State changes go through
 * ChangeState, which stores the new state before animators and listeners hear of it.
 */
#include "rooms/puzzles/trap_effect_loot_chest.h"

#include <algorithm>
#include <cmath>

#include "analytics/model/analytics_message.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/so_stat.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/anim/animator.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game_util.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/loot/pickups/spawn_loot.h"
#include "rooms/puzzles/puzzle_timer_hud_widget.h"
#include "run/account_battle.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"
#include "run/ui/battle_hud_menu.h"
#include "run/ui/offscreen_indicator.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "tutorial/canvas/tutorial_canvases.h"
#include "ui/menus/menu_manager.h"

namespace {

constexpr const char* Tag = "[TrapEffectLootChest] ";

// Null without a menu manager, so callers test the result and leave the HUD alone in that case.
Ref<BattleHUDMenu> BattleHud() {
    Ref<BattleHUDMenu> hud;
    if (MenuManager::Exists()) MenuManager::Instance()->TryGetMenu(hud);
    return hud;
}

/// The first entry of the loot that is an item, with its count.
bool TryGetFirstItem(const Inventory& loot, Ref<ItemData>& item, int& count) {
    // The container's own order decides which item wins. On false, item and count keep the
    // caller's values, which is why FindReward clears its members first.
    for (const auto& [key, quantity] : loot) {
        if (Ref<ItemData> found; KeyCatalog::TryGetFromCatalog(key, found)) {
            item = found;
            count = quantity;
            return true;
        }
    }
    return false;
}

} // namespace

// For 65 and 10, six periods fit, so each lasts 65 / 6, about 10.83. For 7 and 10 none fits and
// the result is 7. A period of 0 or less also gives the whole duration.
float TrapEffectLootChest::GetActualPeriod(float duration, float period) {
    const float periods = period > 0 ? std::floor(duration / period) : 0;
    return periods >= 1 ? duration / periods : duration;
}

// Initialisation.

void TrapEffectLootChest::OnInitialize() {
    SOTrapEffect::OnInitialize();
    m_ExpiryTimer = 0;
    m_PreventsRoomCompletion = false;
    m_Triggered = false;
    m_ExpiringStateSet = false;
    // The early returns below leave the chest in Invalid when it has no reward or no parameters,
    // and OnStart refuses to open it from there.
    ChangeState(State::Invalid);
    // Without a stat the limit is 0, which OnUpdate treats as no expiry at all.
    m_TimeLimit = m_TimeLimitStat ? TrapStats()->GetFloat(*m_TimeLimitStat) : 0;
    if (!FindReward()) return;
    if (!m_Parameters) {
        Core::DebugUtil::Error(Tag, "does not have spawn loot parameters");
        return;
    }
    if (WasPaidBefore()) {
        // A resumed room whose chest paid before the run was cut short: it stays open and pays nothing more.
        m_Triggered = true;
        // Needed as well as the Open state: m_OpenTimer starts at -1, so OnUpdate would otherwise
        // call HandOut in its first frame.
        m_LootGiven = true;
        ChangeState(State::Open);
        return;
    }
    // The stat is cut to a whole number before the test, so 0.9 counts as off and 1 as on. A chest
    // that has already paid returns above and takes no lock.
    m_PreventsRoomCompletion =
        m_PreventsRoomCompletionStat && static_cast<int>(TrapStats()->GetFloat(*m_PreventsRoomCompletionStat)) != 0;
    if (m_PreventsRoomCompletion) {
        if (const auto chapter = Director::Get<ChapterDirector>()) chapter->AddCompletionLock(Ref<IRoomLock>(this));
    }
    if (Ref<Tutorial::TutorialMessageCanvas> message;
        Tutorial::TutorialCanvasManager::Instance()->TryGetTutorialCanvas(message))
        message->SetImageTarget(GetTrap()->GetSceneObject());
    // Must come after FindReward, which fills in the item and count shown here.
    ShowOnHud();
    SetUpPedestal();
    SetUpSteps();
    // Comes last, so listeners that react to Closed find the pedestal and steps ready. Closed is
    // also the one state from which OnStart opens the chest.
    ChangeState(State::Closed);
}

// Succeeds only if the room has puzzle loot with at least one catalog item in it. That first item
// is just for display; HandOut fetches the loot again and goes through all of it.
bool TrapEffectLootChest::FindReward() {
    Ref<ItemDispenserData> dispenser;
    Inventory loot;
    m_LootForTimer = nullptr;
    m_LootQtyForTimer = 0;
    if (GameUtil::TryGetPuzzleLootForCurrentRoom(dispenser, loot) &&
        TryGetFirstItem(loot, m_LootForTimer, m_LootQtyForTimer))
        return true;
    Ref<ChapterRoomListData> row;
    int index = -1;
    GameUtil::TryGetCurrentRoomIndex(index);
    const std::string roomID = GameUtil::TryGetCurrentRoomListData(row) ? row->RoomID() : "unknown";
    Core::DebugUtil::DevException(
        Format("Room contains no puzzle dispenser!room with id: {0} and index: {1} has no puzzle dispenser defined, it "
               "must be defined in order for the trap loot chest to function properly",
               roomID, index));
    return false;
}

// Without a battle or a room index the answer is false, so the chest is set up as unpaid.
bool TrapEffectLootChest::WasPaidBefore() {
    const auto battle = Director::Get<AccountBattle>();
    int room = -1;
    return battle && GameUtil::TryGetCurrentRoomIndex(room) && battle->IsPuzzlePaid(room);
}

void TrapEffectLootChest::ShowOnHud() {
    const auto hud = BattleHud();
    if (!hud) return;
    if (const auto widget = hud->PuzzleTimerWidget())
        widget->SetLootChest(Ref<TrapEffectLootChest>(this), m_LootForTimer, m_LootQtyForTimer);
    if (const auto indicator = hud->OffScreenIndicatorWidget()) {
        const std::string icon = m_LootForTimer ? m_LootForTimer->PrimaryImageRaw() : std::string();
        indicator->Track(m_Trap->GetSceneObject(), New<ObjectIndicationInfo>(icon));
    }
}

// Runs on each change to a state other than Closed and again on termination, so it has to cope
// with a missing HUD, widget or trap.
void TrapEffectLootChest::HideFromHud() const {
    const auto hud = BattleHud();
    if (!hud) return;
    if (const auto indicator = hud->OffScreenIndicatorWidget(); indicator && m_Trap)
        indicator->Untrack(m_Trap->GetSceneObject());
    if (const auto widget = hud->PuzzleTimerWidget()) widget->SetLootChest(nullptr, nullptr, 0);
}

void TrapEffectLootChest::SetUpPedestal() {
    m_Pedestal = m_Trap->GetTransform()->FindDescendant(m_PedestalLocatorName);
    if (m_Pedestal) {
        // Drop targets are fractions of m_EndPosition measured from the local origin, so the
        // pedestal has to begin there.
        m_Pedestal->SetLocalPosition(Vector3{0.0f});
        m_Pedestal->SetLocalRotation(Quaternion{1, 0, 0, 0});
    }
    m_DropCurveTime = m_StepDropCurve.EndTime();
    m_StartingPosition = m_Pedestal ? m_Pedestal->LocalPosition() : Vector3{0.0f};
}

void TrapEffectLootChest::SetUpSteps() {
    // A step time of 0 or less gives no drops, rather than a division by zero.
    const float periods = m_TimePerStep > 0 ? std::trunc(m_TimeLimit / m_TimePerStep) : 0;
    // One period fewer than fits, so the pedestal is down before time runs out. A limit of 60 with
    // 10 per step gives 6 periods and 5 drops of 0.4 each to reach -2; the last ends at about 50
    // seconds.
    m_Steps = std::max(0, static_cast<int>(periods) - 1);
    m_ActualTimePerStep = GetActualPeriod(m_TimeLimit, m_TimePerStep);
    if (m_Steps >= 1) m_TargetPosition = m_EndPosition / static_cast<float>(m_Steps);
}

// States.

void TrapEffectLootChest::ChangeState(State newState) {
    // Entering the current state again does nothing: no triggers, no log entry and no event.
    if (newState == m_State) return;
    if (newState != State::Closed) HideFromHud();
    const State old = m_State;
    // Stored before the calls below, because UpdateAnimators reads m_State and listeners may ask
    // for CurrentState.
    m_State = newState;
    UpdateAnimators();
    engine::Log::Info(Format("{0}Changing state: {1} -> {2}", Tag, engine::EnumName(old), engine::EnumName(newState)));
    OnStateChanged(old, newState);
}

std::vector<Ref<engine::Animator>>& TrapEffectLootChest::Animators() {
    // Collected once, on the first call that finds a trap. A call before that returns an empty
    // list without setting the flag, so a later one can still collect; animators added afterwards
    // are not picked up.
    if (!m_AnimatorsCollected && m_Trap) {
        m_AnimatorsCollected = true;
        m_Animators = m_Trap->GetSceneObject()->GetComponentsInChildren<engine::Animator>(true);
    }
    return m_Animators;
}

void TrapEffectLootChest::SetTriggerOnAll(const std::string& trigger, bool set) {
    for (const Ref<engine::Animator>& animator : Animators()) {
        if (!animator) continue;
        if (set) {
            animator->SetTrigger(trigger);
        } else {
            animator->ResetTrigger(trigger);
        }
    }
}

// Entries of m_AnimatorTriggers are matched to states by number, so Closed uses entry 2 and Open
// entry 3. The other triggers are reset so that a pending one cannot fire later. Names must differ
// between states: if entries 2 and 4 were equal, entering Closed would set the trigger and then
// reset it at entry 4.
void TrapEffectLootChest::UpdateAnimators() {
    if (Animators().empty()) return;
    const auto current = static_cast<size_t>(m_State);
    if (!m_AnimatorTriggers.empty() && current >= m_AnimatorTriggers.size()) {
        engine::Log::Warning(Format("{0}{1} m_AnimatorTriggers has no entry for state {2}", Tag,
                                    m_Trap ? m_Trap->Name() : std::string(), engine::EnumName(m_State)));
    }
    for (size_t i = 0; i < m_AnimatorTriggers.size(); ++i) {
        if (!m_AnimatorTriggers[i].empty()) SetTriggerOnAll(m_AnimatorTriggers[i], i == current);
    }
}

void TrapEffectLootChest::ReleaseLock() {
    // The same flag guards taking the lock in OnInitialize, so a chest that never took one leaves
    // the chapter alone.
    if (!m_PreventsRoomCompletion) return;
    if (const auto chapter = Director::Get<ChapterDirector>()) chapter->RemoveCompletionLock(Ref<IRoomLock>(this));
}

void TrapEffectLootChest::OnStart() {
    SOTrapEffect::OnStart();
    if (m_Triggered) return;
    m_Triggered = true;
    if (m_State != State::Closed) return;
    if (m_TimeLimit > 0 && m_ExpiryTimer >= m_TimeLimit) return;
    // The room is free to complete from the moment of opening; it does not wait for the loot
    // delay.
    ReleaseLock();
    m_OpenTimer = m_LootDelayTimer;
    ChangeState(State::Open);
}

void TrapEffectLootChest::OnTerminate() {
    HideFromHud();
    SOTrapEffect::OnTerminate();
}

// Frames.

void TrapEffectLootChest::OnUpdate(double) {
    // The step comes from the engine's clock, and the argument is ignored.
    const float step = engine::Time::DeltaTime();
    // With a limit of 60 and a threshold of 9 this fires once 51 seconds have passed. The flag
    // keeps the trigger from being set again in each later frame.
    if (TimeRemaining() <= m_ShowTimerThreshold && !m_ExpiringStateSet) {
        SetTriggerOnAll(m_ExpiringTrigger, true);
        m_ExpiringStateSet = true;
    }
    if (m_State == State::Open && !m_LootGiven) {
        m_OpenTimer -= step;
        if (m_OpenTimer <= 0) {
            HandOut();
            SetTriggerOnAll(m_ExpiringTrigger, false);
        }
    }
    if (m_TimeLimit > 0 && m_ExpiryTimer < m_TimeLimit) {
        // The clamp lands the timer exactly on the limit, which makes the outer condition false
        // from the next frame on, so expiry is handled once.
        m_ExpiryTimer = std::clamp(m_ExpiryTimer + step, 0.0f, m_TimeLimit);
        if (m_ExpiryTimer >= m_TimeLimit) {
            ReleaseLock();
            ChangeState(State::Expired);
            SetTriggerOnAll(m_ExpiringTrigger, false);
            AnalyticsMessage::Route(AnalyticsMessage::Type::PuzzleExpired, NullMessageData::Empty);
        }
    }
}

void TrapEffectLootChest::HandOut() {
    // Set before anything can fail, so a failed lookup or a missing player is not retried in every
    // frame.
    m_LootGiven = true;
    BattleMessage::LootChestData data;
    if (!GameUtil::TryGetPuzzleLootForCurrentRoom(data.Dispenser, data.Result)) return;
    // Sent before the player is looked up, so the message goes out even when no globes are
    // spawned.
    BattleMessage::Route(BattleMessage::Type::LootChestOpened, data);
    if (Ref<CombatUnit> player; !GameUtil::TryGetMainPlayer(player)) return;
    for (const auto& [key, count] : data.Result) {
        if (Ref<ItemData> item; KeyCatalog::TryGetFromCatalog(key, item))
            m_Parameters->SpawnItemGlobe(*m_Trap, item, count);
    }
}

void TrapEffectLootChest::OnLateUpdate(double) {
    // m_StepsTaken starts at 1 and names the drop in progress. With 0 steps this returns at once
    // and the pedestal never moves.
    if (m_State != State::Closed || m_StepsTaken > m_Steps) return;
    const float step = engine::Time::DeltaTime();
    if (m_StepTimeCounter >= m_ActualTimePerStep) CloseStep();
    m_StepTimeCounter += step;
    // The drop fills the end of the period: with a period of 10 and a curve of 1 second, the
    // pedestal rests until 9 and then follows the curve.
    if (m_StepTimeCounter >= m_ActualTimePerStep - m_DropCurveTime) {
        m_DropTimeCounter += step;
        const float progress = m_StepDropCurve.Evaluate(m_DropTimeCounter);
        if (m_Pedestal)
            m_Pedestal->SetLocalPosition(m_StartingPosition + (m_TargetPosition - m_StartingPosition) * progress);
    }
}

// Ends one period and aims at the next depth. With 5 steps and an end of -2, the first call raises
// m_StepsTaken to 2 and sets the target to -2 × 2 / 5 = -0.8.
void TrapEffectLootChest::CloseStep() {
    SetTriggerOnAll(m_DropStepTrigger, true);
    m_ActualTimePerStep = GetActualPeriod(m_TimeLimit, m_TimePerStep);
    if (m_State != State::Expired) ++m_StepsTaken;
    m_StepTimeCounter = 0;
    m_DropTimeCounter = 0;
    // In floats: a whole-number share would leave every drop but the last at the start.
    m_TargetPosition = m_EndPosition * (static_cast<float>(m_StepsTaken) / static_cast<float>(std::max(1, m_Steps)));
    // The next drop starts from where the pedestal really is, so a curve that stopped slightly
    // short causes no jump.
    m_StartingPosition = m_Pedestal ? m_Pedestal->LocalPosition() : Vector3{0.0f};
}

QUOR_ENUM(TrapEffectLootChestState, None, Invalid, Closed, Open, Expired);

// Lists the tuning fields; running state such as m_State and the timers is not among them.
QUOR_REGISTER(TrapEffectLootChest) {
    QUOR_FIELDS(m_TimeLimitStat, m_PreventsRoomCompletionStat, m_Parameters, m_AnimatorTriggers, m_DropStepTrigger,
                m_ExpiringTrigger, m_PedestalLocatorName, m_LootDelayTimer, m_ShowTimerThreshold, m_EndPosition,
                m_TimePerStep, m_StepDropCurve);
}
