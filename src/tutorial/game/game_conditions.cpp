/*
 * Answers yes-or-no questions about the running game, so that tutorial stages can be gated on game
 * state, menus, account progress, gear and events. The registrations expose the settings of each
 * condition to reflection, and Evaluate compares those settings with what the managers and the
 * account report at that moment. Nothing is remembered between calls, so an answer can change from
 * one call to the next. Where the menu manager, gear, dash or events are absent, the answer is
 * false.
 */
#include "tutorial/game/game_conditions.h"

#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "liveops/dash/account_dash.h"
#include "liveops/events/account_events.h"
#include "liveops/events/event_state.h"
#include "liveops/features/feature_manager.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_instance.h"
#include "network/network_overlays.h"
#include "run/chapters/dungeon_utils.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

QUOR_REGISTER(GameStateTutorialCondition) {
    QUOR_FIELDS(m_State);
}
QUOR_REGISTER(MenuOpenTutorialCondition) {
    QUOR_FIELDS(m_MenuType);
}
QUOR_REGISTER(ChapterCompleteTutorialCondition) {
    QUOR_FIELDS(m_ChapterID);
}
QUOR_REGISTER(DungeonAvailableTutorialCondition) {}
QUOR_REGISTER(MenuQueueEmptyTutorialCondition) {}
QUOR_ENUM(ComparisonOperator, Equal, Greater, GreaterOrEqual, Less, LessOrEqual);
QUOR_REGISTER(InventoryHasKeyTutorialCondition) {
    QUOR_FIELDS(m_Key, m_Quantity, m_Operator);
}
QUOR_REGISTER(ContainsGearSlotTutorialCondition) {
    QUOR_FIELDS(m_GearSlot);
}
QUOR_REGISTER(FeatureUnlockedTutorialCondition) {
    QUOR_FIELDS(m_Feature);
}
QUOR_REGISTER(HasDashInfoTutorialCondition) {}
QUOR_REGISTER(EventIsActiveTutorialCondition) {
    QUOR_FIELDS(m_RequiredSecondsRemainingInEvent);
}

bool GameStateTutorialCondition::Evaluate() {
    return HasFlag(GameStateManager::GetGameState(), m_State);
}

bool MenuOpenTutorialCondition::Evaluate() {
    // The type is null when the setting resolves to none, so it is tested before it is
    // dereferenced; Exists likewise comes before Instance.
    const engine::Type* type = m_MenuType.Value();
    return type && MenuManager::Exists() && MenuManager::Instance()->IsMenuOpen(*type);
}

bool ChapterCompleteTutorialCondition::Evaluate() {
    return QuorAccount::Progress()->IsChapterComplete(m_ChapterID);
}

bool DungeonAvailableTutorialCondition::Evaluate() {
    return DungeonUtils::IsAnyDungeonAvailable();
}

bool MenuQueueEmptyTutorialCondition::Evaluate() {
    // Without a menu manager the queue counts as not empty, so whatever waits on this condition
    // stays held.
    if (!MenuManager::Exists()) return false;
    const Ref<MenuManager> menus = MenuManager::Instance();
    // An empty queue is not enough: these three menus may be up with nothing queued behind them.
    return menus->IsMenuQueueEmpty() && !menus->IsMenuOpen<NetworkRPCOverlayMenu>() &&
           !menus->IsMenuOpen<NetworkOverlayMenu>() && !menus->IsMenuOpen<GenericConfirmMenu>();
}

bool InventoryHasKeyTutorialCondition::Evaluate() {
    // With the defaults, a quantity of 1 and Equal, a count of 1 holds but 2 does not; "at least
    // one" needs GreaterOrEqual.
    const int32_t quantity = QuorAccount::Inventory()->GetKeyQuantity(m_Key);
    switch (m_Operator) {
        case ComparisonOperator::Equal: return quantity == m_Quantity;
        case ComparisonOperator::Greater: return quantity > m_Quantity;
        case ComparisonOperator::GreaterOrEqual: return quantity >= m_Quantity;
        case ComparisonOperator::Less: return quantity < m_Quantity;
        case ComparisonOperator::LessOrEqual: return quantity <= m_Quantity;
    }
    // Reached only by an operator value outside the enum; such a condition never holds.
    return false;
}

bool ContainsGearSlotTutorialCondition::Evaluate() {
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    if (!gear) return false;
    for (const Ref<GearInstance>& instance : gear->GetGearInstances()) {
        if (instance->Slot() == m_GearSlot) return true;
    }
    return false;
}

bool FeatureUnlockedTutorialCondition::Evaluate() {
    // None is the fallback for a feature without a status, so an unknown name reads as not
    // unlocked.
    return FeatureManager::Instance()->GetCurStatus(m_Feature, FeatureManager::FeatureStatus::None) ==
           FeatureManager::FeatureStatus::Unlocked;
}

bool HasDashInfoTutorialCondition::Evaluate() {
    const Ref<AccountDash> dash = Director::Get<AccountDash>();
    return dash && dash->HasInfo();
}

bool EventIsActiveTutorialCondition::Evaluate() {
    const Ref<AccountEvents> events = Director::Get<AccountEvents>();
    if (!events) return false;
    for (const Ref<EventState>& event : events->GetEvents(EventPhase::Main)) {
        const EventTiming timing = event->Timing();
        // The phase is checked again on the event's own timing; a mismatch skips this event but
        // lets the search go on.
        if (timing.CurrentPhase() != EventPhase::Main) continue;
        // The limit itself is too little: with 600 required, 600 seconds left fails and 601
        // passes.
        if (timing.TimeUntilPost() <= static_cast<float>(m_RequiredSecondsRemainingInEvent)) continue;
        const Ref<EventVisData>& looks = event->PrimaryVisData();
        if (looks && looks->EventType() == EventVisData::EventTypeEvent) return true;
    }
    return false;
}
