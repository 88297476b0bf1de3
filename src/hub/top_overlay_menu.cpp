/*
 * Decides which readouts are open over the menu on top. Awake turns the serialized lists into a
 * dictionary from menu type to readout mask and into one widget per pair. After that, an opened
 * menu, a change of events and this menu's own opening lead through ForceUpdate to Show, which
 * opens or closes the widgets.
 */
#include "hub/top_overlay_menu.h"

#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "liveops/events/account_events.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/queue_callback_popup.h"

QUOR_ENUM(ReadoutAnchor, Left, Right, Center);

QUOR_REGISTER(MenuReadouts) {
    QUOR_FIELDS(MenuType, Readouts);
}

QUOR_REGISTER(ReadoutPair) {
    QUOR_FIELDS(m_Template, m_Type, m_Anchor);
}

QUOR_REGISTER(TopOverlayMenu) {
    QUOR_FIELDS(m_LeftAnchor, m_RightAnchor, m_CenterAnchor, m_MenuReadouts, m_ReadoutPairs);
}

void TopOverlayMenu::ForceUpdate(const GameMenu& menu) {
    // Overlays and queue callback popups leave the readouts as they are, so those of the menu
    // beneath stay up.
    if (dynamic_cast<const OverlayMenu*>(&menu) || dynamic_cast<const QueueCallbackPopup*>(&menu)) return;
    Show(ReadoutsOf(menu));
}

bool TopOverlayMenu::ExistsOnHUD(const ItemData& itemData, Ref<engine::Transform>& target) const {
    // Widgets stand in the order of m_ReadoutPairs, so the first pair that takes the item wins.
    // Without a match, `target` is set to null.
    const auto found =
        std::ranges::find_if(m_ReadoutWidgets, [&](const auto& readout) { return readout->CanItemFlyTo(itemData); });
    target = found == m_ReadoutWidgets.end() ? nullptr : (*found)->TopHudTarget();
    return found != m_ReadoutWidgets.end();
}

void TopOverlayMenu::Awake() {
    OverlayMenuT::Awake();
    for (const MenuReadouts& entry : m_MenuReadouts) {
        // emplace keeps the first entry and reports false on a repeated type, which becomes an
        // error instead of a silently ignored row.
        if (!m_MenuReadoutDict.emplace(entry.MenuType.Value(), entry.Readouts).second)
            throw engine::ArgumentException("The readouts of " + entry.MenuType.Name() + " are listed twice");
    }
    for (const ReadoutPair& pair : m_ReadoutPairs) {
        pair.m_Template->GetSceneObject()->SetActive(false);
        const Ref<ReadoutBase> readout = Instantiate(pair.m_Template, GetAnchor(pair.m_Anchor));
        readout->Initialize(pair.m_Type);
        readout->SetName(Format("Readout({0})", engine::ToString(pair.m_Type)));
        m_ReadoutWidgets.push_back(readout);
    }
}

void TopOverlayMenu::OnEnable() {
    MenuMessage::RegisterAction(MenuMessage::Type::Opened, Bind(this, &TopOverlayMenu::ForceUpdate));
    m_Events = Director::Get<AccountEvents>();
    if (const Ref<AccountEvents> events = m_Events.Lock())
        events->EventsChanged += Bind(this, &TopOverlayMenu::Refresh);
}

void TopOverlayMenu::OnDisable() {
    MenuMessage::DeregisterAction(MenuMessage::Type::Opened, Bind(this, &TopOverlayMenu::ForceUpdate));
    // Unsubscribes from the instance that OnEnable stored, and skips this if that instance is
    // gone.
    if (const Ref<AccountEvents> events = m_Events.Lock())
        events->EventsChanged -= Bind(this, &TopOverlayMenu::Refresh);
    m_Events = nullptr;
}

void TopOverlayMenu::Refresh() {
    // While it is still opening too: its opening showed the readouts before the events came.
    if (MenuState() == State::Closed || MenuState() == State::Closing) return;
    if (const Ref<GameMenu> top = MenuManager::Instance()->TopMenu()) ForceUpdate(*top);
}

void TopOverlayMenu::OnOpen(const Ref<NullMenuData>&) {
    if (const Ref<GameMenu> top = MenuManager::Instance()->TopMenu()) return ForceUpdate(*top);
    Show(Readout::None);
}

Readout TopOverlayMenu::ReadoutsOf(const GameMenu& menu) const {
    if (const auto* choosy = dynamic_cast<const IReadoutMenu*>(&menu); choosy && !choosy->ShowReadout())
        return Readout::None;
    // The lookup needs the exact registered type: an entry for a base class does not cover a
    // derived menu. An unlisted menu gets no readouts.
    const auto found = m_MenuReadoutDict.find(&menu.GetTypeToRegisterAs());
    return found == m_MenuReadoutDict.end() ? Readout::None : found->second;
}

void TopOverlayMenu::Show(Readout mask) {
    for (const auto& readout : m_ReadoutWidgets) {
        // Readouts outside the mask are closed, so the mask is the full new state and not an
        // addition to the old one.
        if (engine::HasFlag(mask, readout->GetReadout())) {
            readout->Open();
        } else {
            readout->Close();
        }
    }
}
