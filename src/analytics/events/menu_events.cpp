/*
 * Reports button presses, menu openings and closings, and the extra events of the workshop and
 * consumables menus. Menu messages go to member functions because an opening and its closing share
 * state in the manager: the set of displayed UUIDs, the current popup context and a timer keyed by
 * menu UUID. An opening starts the timer, stores the context and sends "popup_displayed"; the
 * closing reads both back for "popup_closed" and then clears the context. System menus follow a
 * shorter path without the UUID set or the opening count.
 */
#include "analytics/events/analytics_button.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_event_records.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "items/consumables/consumables_popup.h"
#include "meta/workshop/workshop_menu.h"
#include "meta/workshop/workshop_message.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_message.h"
#include "ui/popups/system_menu_base.h"

namespace {

using AnalyticsUtil::AddCharCappedProperty;

void OnButtonPressedEvent(const AnalyticsButtonPressMessage& message) {
    // A button without an ID could not be told apart in the data, so its press is not reported.
    if (message.ButtonID.empty()) return;
    Analytics::Events::ButtonPressedEvent analytic(message);
    AnalyticsManager::Instance()->SendEvent(analytic);
}

// A menu can implement the analytics interface itself or carry it as a component; the menu itself
// is tried first. Null means it has neither and sends no popup events.
Ref<IAnalyticsGameMenu> TryGetAnalyticsMenu(GameMenu& gameMenu) {
    const auto menu = Cast<IAnalyticsGameMenu>(&gameMenu);
    return menu ? menu : gameMenu.GetComponent<IAnalyticsGameMenu>();
}

// Checked for both opening and closing, so a menu that keeps its ID is reported for both or for
// neither.
bool IsReported(const IAnalyticsGameMenu& menu) {
    const std::string id = menu.ID();
    return !id.empty() && id != "undefined";
}

/// Gives the menu's own map, or null.
MenuAttributes* AddCustomAttributes(IAnalyticsGameMenu& menu, AnalyticAttributes& attributes) {
    const auto source = Cast<ICustomAnalytics>(&menu);
    MenuAttributes* custom = source ? source->CustomAttributes() : nullptr;
    if (!custom) return nullptr;
    // try_emplace keeps entries that are already there, so a menu's custom key can add to the
    // standard attributes but not replace one such as s__pp_id.
    for (const auto& [key, value] : *custom) attributes.try_emplace(key, AnalyticValue::FromJson(value));
    return custom;
}

std::string OrNa(const std::string& text) {
    return text.empty() ? std::string("na") : text;
}

// Shared by the opened and closed events so that both carry s__cons_uuid and can be matched.
AnalyticAttributes GetConsumablesAttributes(const std::string& uuid, const std::string& trigger,
                                            const std::string& contextUUID) {
    return {{"s__cons_uuid", uuid}, {"s__cons_trigger", trigger}, {"s__context_uuid", OrNa(contextUUID)}};
}

void SendConsumableMenuOpenedEvent(const ConsumablesPopup& popup) {
    const ConsumablesPopupOpenedAnalyticsData& data = popup.OpenedAnalyticsData();
    AnalyticAttributes attributes = GetConsumablesAttributes(data.UUID, data.Trigger, data.ContextUUID);
    AddCharCappedProperty(AnalyticsUtil::GetInventoryStringForConsumablesDisplayed(), "s__inv_consumables", attributes,
                          true);
    AnalyticsManager::Instance()->SendEvent("consumables_displayed", std::move(attributes));
}

void SendConsumableMenuClosedEvent(const ConsumablesPopup& popup) {
    const ConsumablesPopupClosedAnalyticsData& data = popup.ClosedAnalyticsData();
    AnalyticAttributes attributes = GetConsumablesAttributes(data.UUID, data.Trigger, data.ContextUUID);
    // The closing summary is built from the inventory data carried by the popup's closing record
    // and goes under its own key, s__cons_decision.
    AddCharCappedProperty(AnalyticsUtil::GetInventoryStringForConsumablesClosed(data.InventoryData), "s__cons_decision",
                          attributes, true);
    AnalyticsManager::Instance()->SendEvent("consumables_closed", std::move(attributes));
}

// The session UUID is read from the class and not from the given menu, unlike the other values.
// The same set is sent at the start of a session and with each collected reward.
AnalyticAttributes GetWorkshopAttributes(const WorkshopMenu& menu) {
    return {
        {"s__ws_session_uuid", WorkshopMenu::UUID()},
        {"i32__ws_set", menu.Set()},
        {"i32__ws_cycle", menu.Cycle()},
        {"i32__ws_cycle_rate", menu.CycleRate()},
        {"s__ws_gear_type", menu.GearType()},
        {"s__ws_gear_id", menu.GearID()},
    };
}

void SendWorkshopMenuOpenedEvent(const WorkshopMenu& menu) {
    AnalyticsManager::Instance()->SendEvent("workshop_session_started", GetWorkshopAttributes(menu));
}

void OnWorkshopRewardCollected(const WorkshopMenu& menu) {
    AnalyticAttributes attributes = GetWorkshopAttributes(menu);
    attributes["s__ws_rewards"] = AnalyticsUtil::GetInventoryStringFromInventory(menu.Rewards());
    AnalyticsManager::Instance()->SendEvent("workshop_reward_collected", std::move(attributes));
}

} // namespace

void AnalyticsManager::SubscribeMenuEvents() {
    using Kind = MenuMessage::Type;
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::ButtonPressed, &OnButtonPressedEvent);
    m_Subscriptions.Add<MenuMessage>(Kind::Opened, Bind(this, &AnalyticsManager::OnMenuOpened));
    m_Subscriptions.Add<MenuMessage>(Kind::Closed, Bind(this, &AnalyticsManager::OnMenuClosed));
    // Backgrounding shares the closing handler, which tells the two cases apart by the menu's
    // state.
    m_Subscriptions.Add<MenuMessage>(Kind::Backgrounded, Bind(this, &AnalyticsManager::OnMenuClosed));
    m_Subscriptions.Add<MenuMessage>(Kind::SystemOpened, Bind(this, &AnalyticsManager::OnSystemMenuOpened));
    m_Subscriptions.Add<MenuMessage>(Kind::SystemClosed, Bind(this, &AnalyticsManager::OnSystemMenuClosed));
    m_Subscriptions.Add<WorkshopMessage>(WorkshopMessage::Type::Collected, &OnWorkshopRewardCollected);
}

void AnalyticsManager::OnMenuOpened(GameMenu& gameMenu) {
    // Back on top after another menu covered it, a menu goes on with the opening that was reported, timed from its
    // start.
    const auto menu = TryGetAnalyticsMenu(gameMenu);
    // insert reports true only for a UUID not yet in the set. A menu "a" that opens, goes to the
    // background and returns is therefore announced once. A menu with an empty UUID cannot be
    // tracked and is announced every time.
    if (menu && (menu->UUID().empty() || m_DisplayedMenuUUIDs.insert(menu->UUID()).second)) {
        BeginTimedEvent(menu->UUID());
        m_CurrentPopupContextUUID = AnalyticsUtil::GetMenuContextUUID(*menu);
        // Must come before the send, which reads the count, so that i32__pp_id_number includes
        // this opening.
        AnalyticsUtil::IncrementMenuOpenedCount(*menu);
        SendMenuOpenedEvent(*menu);
    }
    // These two checks are outside the UUID test, so they run on every Opened message, even when
    // "popup_displayed" is held back.
    if (const auto workshop = Cast<WorkshopMenu>(&gameMenu)) SendWorkshopMenuOpenedEvent(*workshop);
    if (const auto consumables = Cast<ConsumablesPopup>(&gameMenu)) SendConsumableMenuOpenedEvent(*consumables);
}

void AnalyticsManager::OnMenuClosed(GameMenu& gameMenu) {
    // A real close removes the UUID from the set, so a later opening with the same UUID is
    // announced again.
    if (const auto menu = TryGetAnalyticsMenu(gameMenu)) {
        // One sent to the background is reported closed, but its return to the front is no new opening.
        if (gameMenu.MenuState() != GameMenu::State::Background) m_DisplayedMenuUUIDs.erase(menu->UUID());
        // Sent before the context is cleared, because the event reads it.
        SendMenuClosedEvent(*menu);
        m_CurrentPopupContextUUID.clear();
    }
    if (const auto consumables = Cast<ConsumablesPopup>(&gameMenu)) SendConsumableMenuClosedEvent(*consumables);
}

// Only a system menu that implements the interface itself is reported; components are not
// searched. No UUID is remembered, so each opening is announced.
void AnalyticsManager::OnSystemMenuOpened(SystemMenuBase& systemMenu) {
    const auto menu = Cast<IAnalyticsGameMenu>(&systemMenu);
    if (!menu) return;
    BeginTimedEvent(menu->UUID());
    SendMenuOpenedEvent(*menu);
}

void AnalyticsManager::OnSystemMenuClosed(SystemMenuBase& systemMenu) {
    const auto menu = Cast<IAnalyticsGameMenu>(&systemMenu);
    if (!menu) return;
    SendMenuClosedEvent(*menu);
    m_CurrentPopupContextUUID.clear();
}

void AnalyticsManager::SendMenuOpenedEvent(IAnalyticsGameMenu& menu) {
    if (!IsReported(menu)) return;
    AnalyticAttributes attributes{
        {"s__pp_id", menu.ID()},
        {"s__pp_uuid", menu.UUID()},
        {"s__context_uuid", AnalyticsUtil::GetMenuContextUUID(menu)},
        {"s__pp_language", menu.Language()},
        {"i32__pp_id_number", AnalyticsUtil::GetMenuOpenedCount(menu)},
    };
    BeginTimedEvent(menu.UUID());
    // The returned map is ignored and left filled, so the menu's own attributes are still there
    // for the closing event.
    AddCustomAttributes(menu, attributes);
    SendEvent("popup_displayed", std::move(attributes));
}

void AnalyticsManager::SendMenuClosedEvent(IAnalyticsGameMenu& menu) {
    if (!IsReported(menu)) return;
    // Prefers the context stored at opening and asks the menu only when none is stored, as when a
    // system menu opens and closes by itself.
    const bool hasContext = !m_CurrentPopupContextUUID.empty();
    // The elapsed time is scaled by 0.001, so 2500 is reported as 2.5. Reading it also ends the
    // timer, so it should be read once per closing.
    AnalyticAttributes attributes{
        {"s__pp_id", menu.ID()},
        {"s__pp_uuid", menu.UUID()},
        {"s__context_uuid", hasContext ? m_CurrentPopupContextUUID : AnalyticsUtil::GetMenuContextUUID(menu)},
        {"s__pp_action_done", menu.ActionDone()},
        {"s__pp_language", menu.Language()},
        {"f__pp_duration", static_cast<float>(EndTimedEvent(menu.UUID())) * 0.001f},
        {"i32__pp_id_number", AnalyticsUtil::GetMenuOpenedCount(menu)},
    };
    // Emptied only after its entries have been added above, so the next opening does not repeat
    // attributes from this one.
    if (MenuAttributes* custom = AddCustomAttributes(menu, attributes)) custom->clear();
    SendEvent("popup_closed", std::move(attributes));
}
