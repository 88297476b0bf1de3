/*
 * Shows or hides the navigation bar to suit the menu on top. Awake subscribes to opened menus and
 * finished state changes, and both lead to UpdateButtons, which looks the menu's type up in two
 * sets built from the serialized lists. The subscriptions last until OnDestroy, so a closed bar
 * can still open itself.
 */
#include "hub/bottom_overlay_menu.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "hub/nav_button_widget.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(BottomOverlayMenu::NavButtonSetup) {
    QUOR_FIELDS(Type, Widget);
    QUOR_FIELD(LocName).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(BottomOverlayMenu) {
    QUOR_FIELDS(m_NavButtons, m_ShowNavButtons);
}

void BottomOverlayMenu::Awake() {
    OverlayMenuT::Awake();
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &BottomOverlayMenu::OnStateChangeFinish));
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &BottomOverlayMenu::UpdateButtons));
    for (const SerializedType& type : m_ShowNavButtons) m_ShowMenuTypes.insert(type.Value());
}

void BottomOverlayMenu::OnEnable() {
    for (const NavButtonSetup& setup : m_NavButtons) {
        setup.Widget->Initialize(setup);
        // OnEnable can run more than once; the set ignores repeats.
        m_NavMenuTypes.insert(setup.Type.Value());
    }
}

void BottomOverlayMenu::OnDestroy() {
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &BottomOverlayMenu::OnStateChangeFinish));
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &BottomOverlayMenu::UpdateButtons));
}

void BottomOverlayMenu::UpdateForTopMenu() {
    if (!MenuManager::Exists()) return;
    if (const Ref<GameMenu> top = MenuManager::Instance()->TopMenu()) UpdateButtons(*top);
}

void BottomOverlayMenu::UpdateButtons(const GameMenu& topMenu) {
    const engine::Type* type = &topMenu.GetTypeToRegisterAs();
    // Menus that are not fullscreen leave the bar alone. m_ShowMenuTypes is tested first, so it
    // wins for a type that is in both sets.
    if (!dynamic_cast<const FullscreenMenu*>(&topMenu) || m_ShowMenuTypes.contains(type)) return;

    if (!m_NavMenuTypes.contains(type)) {
        if (IsOpenOrBackgrounded()) CloseMenu();
    } else if (IsOpenOrBackgrounded()) {
        for (const NavButtonSetup& setup : m_NavButtons) setup.Widget->UpdateButtons(topMenu);
    } else {
        // The widgets are not updated here: opening runs OnOpen, which comes back through
        // UpdateForTopMenu to the branch above.
        MenuManager::Instance()->OpenMenu<BottomOverlayMenu>();
    }
}
