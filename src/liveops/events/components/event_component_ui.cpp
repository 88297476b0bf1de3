/*
 * Connects an event to its menu and decides which of its controllers a piece of event UI works
 * with. Up to three filter entries on a row are expanded into component IDs after import, and
 * FilteredControllers later keeps the controllers whose rows carry the IDs it is given. To open a
 * menu, OpenPrimaryMainMenu picks one UI controller of the event, whose OpenMenu finds the menu by
 * its prefab name and passes itself along as the menu's data.
 */
#include "liveops/events/components/event_component_ui.h"

#include <algorithm>

#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "liveops/events/event_state.h"
#include "liveops/events/event_util.h"
#include "liveops/events/ui/event_base_menu.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(EventComponentUIBaseData) {
    type.Abstract();
    QUOR_FIELDS(m_VisDataType, m_FilteredComponent01, m_FilteredComponent02, m_FilteredComponent03,
                m_FilteredComponentIds);
}
QUOR_REGISTER(EventComponentUIData) {
    QUOR_FIELDS(m_ShowInEventList, m_ListWidgetPrefabName, m_MainMenuPrefabName);
}
QUOR_REGISTER(EventComponentUIDB) {}

void IEventUIController::ThrowNoController(const std::string& typeName) {
    throw engine::ArgumentException(
        Concat("EventComponentUIController.GetController() Could not find Controller of Type ", typeName));
}

void EventComponentUIBaseData::OnDataPostImport() {
    EventComponentData::OnDataPostImport();
    // Expanded once at import and stored in a registered field of its own, so a change to any of
    // the three entries takes effect through a new import.
    m_FilteredComponentIds =
        EventUtil::ExpandComponentEntries(m_FilteredComponent01, m_FilteredComponent02, m_FilteredComponent03);
}

std::string EventComponentUIBaseData::ValidateFilteredComponents() const {
    return EventUtil::ValidateComponentEntries({{"m_FilteredComponent01", &m_FilteredComponent01},
                                                {"m_FilteredComponent02", &m_FilteredComponent02},
                                                {"m_FilteredComponent03", &m_FilteredComponent03}});
}

Ref<EventControllerBase> EventComponentUIData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentUIController::TryCreate(this, eventState, serverComponent);
}

std::string EventComponentUIData::OnDataValidate() {
    // A blank list prefab is accepted as long as the row stays out of the event list. This error
    // is returned before the filter entries are looked at.
    if (m_ShowInEventList && m_ListWidgetPrefabName.empty()) return "ListWidgetPrefabName is empty";
    return ValidateFilteredComponents();
}

namespace EventUIDetail {

std::vector<Ref<EventControllerBase>> FilteredControllers(const Ref<EventState>& event,
                                                          const std::vector<std::string>& filter) {
    if (!event) return {};
    std::vector<Ref<EventControllerBase>> controllers = event->GetControllers<EventControllerBase>();
    // An empty filter means no restriction, so controllers without a row are kept here, while the
    // filtering below drops them.
    if (filter.empty()) return controllers;
    // Works on a local copy of the list, so the event keeps all its controllers. With the filter
    // {A}, controllers for rows A and B and one without a row leave just A, in the original order.
    std::erase_if(controllers, [&filter](const Ref<EventControllerBase>& controller) {
        const Ref<EventComponentData> row = controller->ComponentData();
        return !row || std::find(filter.begin(), filter.end(), row->ID()) == filter.end();
    });
    return controllers;
}

Ref<EventVisData> VisData(const Ref<EventState>& event, EventVisType visType) {
    return event ? event->GetEventVisData(visType) : nullptr;
}

} // namespace EventUIDetail

void EventComponentUIController::OpenMenu() {
    const Ref<EventComponentUIData> row = Data();
    const std::string menuName = row ? row->MainMenuPrefabName() : std::string();
    if (MenuManager::Exists()) {
        const Ref<MenuManager> menus = MenuManager::Instance();
        for (const Ref<EventBaseMenu>& menu : menus->GetMenus<EventBaseMenu>()) {
            // The name serves to find the menu, which is then opened by its type. The first menu
            // with a matching name wins.
            if (menu->Name() != menuName) continue;
            // Cleared only once a menu has been found, so an event whose menu is missing keeps its
            // new mark.
            if (const Ref<EventState> event = Event()) event->ClearIsNewBreadcrumb();
            menus->OpenMenu(menu->GetType(), Ref<IMenuData>(this));
            return;
        }
    }
    // Reached when no menu manager exists as well as when no menu matches.
    Core::DebugUtil::DevException(Concat("EventComponentUIController.OpenMenu() Event ", EventID(),
                                         " could not find any event menu named ", menuName));
}

void EventComponentUIController::OpenPrimaryMainMenu(const Ref<EventState>& eventState) {
    if (!eventState) return;
    const std::vector<Ref<EventComponentUIController>> controllers =
        eventState->GetControllers<EventComponentUIController>();
    if (controllers.empty()) {
        Core::DebugUtil::Error("EventBaseMenu.OpenMenu() Event ", eventState->EventID(),
                               " has no EventComponentListWidgetController");
        return;
    }
    // A controller marked primary wins wherever it stands in the list; without one, the first
    // controller is used. The list is known not to be empty at this point, which front() depends
    // on.
    const auto primary = std::find_if(controllers.begin(), controllers.end(), [](const auto& controller) {
        const Ref<EventComponentUIData> row = controller->Data();
        return row && row->VisDataType() == EventVisType::Primary;
    });
    (primary != controllers.end() ? *primary : controllers.front())->OpenMenu();
}
