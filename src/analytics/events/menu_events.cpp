#include "analytics/events/analytics_button.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytic_event.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "items/consumables/consumables_popup.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/menu_interfaces.h"
#include "ui/menus/menu_message.h"
#include "ui/popups/system_menu_base.h"

namespace {

class ButtonPressedEvent : public Analytics::Core::AnalyticEvent {
public:
    explicit ButtonPressedEvent(const AnalyticsButtonPressMessage& message) : AnalyticEvent("button_clicked") {
        AddString("button_id", message.ButtonID);
    }
};

void OnButtonPressedEvent(const AnalyticsButtonPressMessage& message) {
    if (message.ButtonID.empty()) return;
    ButtonPressedEvent analytic(message);
    AnalyticsManager::Instance()->SendEvent(analytic);
}

Ref<IAnalyticsGameMenu> FindAnalyticsMenu(GameMenu& gameMenu) {
    const auto menu = Cast<IAnalyticsGameMenu>(&gameMenu);
    return menu ? menu : gameMenu.GetComponent<IAnalyticsGameMenu>();
}

bool IsReported(const IAnalyticsGameMenu& menu) {
    const std::string id = menu.ID();
    return !id.empty() && id != "undefined";
}

/// Gives the menu's own map, or null.
MenuAttributes* AddCustomAttributes(IAnalyticsGameMenu& menu, AnalyticAttributes& attributes) {
    const auto source = Cast<ICustomAnalytics>(&menu);
    MenuAttributes* custom = source ? source->CustomAttributes() : nullptr;
    if (!custom) return nullptr;
    for (const auto& [key, value] : *custom) attributes.try_emplace(key, AnalyticValue::FromJson(value));
    return custom;
}

std::string OrNa(const std::string& text) {
    return text.empty() ? std::string("na") : text;
}

/// The consumables popup reports its own events, with what was held and what was chosen.
bool TrySendConsumablesEvent(GameMenu& gameMenu, bool opened) {
    const auto popup = Cast<ConsumablesPopup>(&gameMenu);
    if (!popup) return false;
    if (opened) {
        const ConsumablesPopupOpenedAnalyticsData& data = popup->OpenedAnalyticsData();
        AnalyticsManager::Instance()->SendEvent(
            "consumables_displayed", {{"s__cons_uuid", data.UUID},
                                      {"s__cons_trigger", data.Trigger},
                                      {"s__context_uuid", OrNa(data.ContextUUID)},
                                      {"s__inv_consumables", ConsumablesPopup::CapForAnalytics(
                                                                 ConsumablesInventoryRecord::Take(nullptr).ToJson())}});
    } else {
        const ConsumablesPopupClosedAnalyticsData& data = popup->ClosedAnalyticsData();
        AnalyticsManager::Instance()->SendEvent(
            "consumables_closed",
            {{"s__cons_uuid", data.UUID},
             {"s__cons_trigger", data.Trigger},
             {"s__context_uuid", OrNa(data.ContextUUID)},
             {"s__cons_decision", ConsumablesPopup::CapForAnalytics(data.InventoryData.ToJson())}});
    }
    return true;
}

} // namespace

void AnalyticsManager::SubscribeMenuEvents() {
    using Kind = MenuMessage::Type;
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::ButtonPressed, &OnButtonPressedEvent);
    m_Subscriptions.Add<MenuMessage>(Kind::Opened, Bind(this, &AnalyticsManager::OnMenuOpened));
    m_Subscriptions.Add<MenuMessage>(Kind::Closed, Bind(this, &AnalyticsManager::OnMenuClosed));
    m_Subscriptions.Add<MenuMessage>(Kind::Backgrounded, Bind(this, &AnalyticsManager::OnMenuClosed));
    m_Subscriptions.Add<MenuMessage>(Kind::SystemOpened, Bind(this, &AnalyticsManager::OnSystemMenuOpened));
    m_Subscriptions.Add<MenuMessage>(Kind::SystemClosed, Bind(this, &AnalyticsManager::OnSystemMenuClosed));
}

// TODO(meta): the workshop has events of its own when it opens and closes.
void AnalyticsManager::OnMenuOpened(GameMenu& gameMenu) {
    if (TrySendConsumablesEvent(gameMenu, true)) return;
    const auto menu = FindAnalyticsMenu(gameMenu);
    if (!menu) return;
    m_CurrentPopupContextUUID = AnalyticsUtil::GetMenuContextUUID(*menu);
    AnalyticsUtil::IncrementMenuOpenedCount(*menu);
    SendMenuOpenedEvent(*menu);
}

void AnalyticsManager::OnMenuClosed(GameMenu& gameMenu) {
    if (TrySendConsumablesEvent(gameMenu, false)) return;
    const auto menu = FindAnalyticsMenu(gameMenu);
    if (!menu) return;
    SendMenuClosedEvent(*menu);
    m_CurrentPopupContextUUID.clear();
}

void AnalyticsManager::OnSystemMenuOpened(SystemMenuBase& systemMenu) {
    if (const auto menu = Cast<IAnalyticsGameMenu>(&systemMenu)) SendMenuOpenedEvent(*menu);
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
    AddCustomAttributes(menu, attributes);
    SendEvent("popup_displayed", std::move(attributes));
}

void AnalyticsManager::SendMenuClosedEvent(IAnalyticsGameMenu& menu) {
    if (!IsReported(menu)) return;
    const bool hasContext = !m_CurrentPopupContextUUID.empty();
    AnalyticAttributes attributes{
        {"s__pp_id", menu.ID()},
        {"s__pp_uuid", menu.UUID()},
        {"s__context_uuid", hasContext ? m_CurrentPopupContextUUID : AnalyticsUtil::GetMenuContextUUID(menu)},
        {"s__pp_action_done", menu.ActionDone()},
        {"s__pp_language", menu.Language()},
        {"f__pp_duration", static_cast<float>(EndTimedEvent(menu.UUID())) * 0.001f},
        {"i32__pp_id_number", AnalyticsUtil::GetMenuOpenedCount(menu)},
    };
    if (MenuAttributes* custom = AddCustomAttributes(menu, attributes)) custom->clear();
    SendEvent("popup_closed", std::move(attributes));
}
