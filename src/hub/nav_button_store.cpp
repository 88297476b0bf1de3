/*
 * Turns a currency readout into a shortcut to the store. Start finds the currency through a
 * provider on the same object and, from that, the store group; until a group is known the icon is
 * left as it is. RefreshIcon is the one place that switches the icon, and it runs after each
 * change of the button's state or of the store feature's status. A press opens the store or the
 * sub-store, and a refusal goes to HandleFailure, which may refresh the store and repeat the
 * press.
 */
#include "hub/nav_button_store.h"

#include "app/states/game_state_manager.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "items/keys/currency_data.h"
#include "items/readouts/currency_readout_item.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "liveops/features/ui_feature_controller.h"
#include "network/network_overlays.h"
#include "store/purchases/account_store.h"
#include "store/tables/store_group_data.h"
#include "store/ui/store_menu.h"
#include "store/ui/store_sub_menu.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_ENUM(StoreNavigationType, Store, SubStore);

QUOR_REGISTER(NavButtonStore) {
    QUOR_FIELDS(m_NavigationType, m_Button, m_Icon);
}

void NavButtonStore::Awake() {
    if (!m_Button) return;
    // Both kinds of press lead to the same handler, which makes its own checks and explains a
    // refusal.
    m_Button->RegisterOnActivePressed(Bind(this, &NavButtonStore::OnButtonClicked));
    m_Button->RegisterOnInactivePressed(Bind(this, &NavButtonStore::OnButtonClicked));
}

void NavButtonStore::Start() {
    if (const Ref<ICurrencyItemProvider> provider = GetComponent<ICurrencyItemProvider>()) {
        m_CurrencyData = provider->CurrencyData();
        // A currency need not belong to a store group. Without one the group stays null, and
        // RefreshIcon returns at its first test.
        const std::optional<std::string> group = m_CurrencyData ? m_CurrencyData->StoreGroupID() : std::nullopt;
        if (group) m_StoreGroup = StoreGroupDB::GetOrDefault(*group);
    }
    RefreshIcon();
    FeatureMessage::RegisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                   Bind(this, &NavButtonStore::OnFeatureStatusChanged));
    // Records that the registration took place, so that OnDestroy deregisters only if Start ran.
    // The exchange there also clears the flag, which makes a second call harmless.
    m_Listening = true;
}

void NavButtonStore::OnDestroy() {
    if (!std::exchange(m_Listening, false)) return;
    FeatureMessage::DeregisterAction(FeatureMessage::Type::ChangeFeatureStatus,
                                     Bind(this, &NavButtonStore::OnFeatureStatusChanged));
}

void NavButtonStore::OnEnableInternal() {
    // Enabling the object sets the button from the game state alone, so it replaces whatever
    // UpdatePurchaseableState set before.
    if (m_Button) m_Button->SetEnabled(GameStateManager::GetGameState() == GameState::MainMenu);
    RefreshIcon();
}

void NavButtonStore::OnFeatureStatusChanged(const FeatureMessageData& change) {
    if (change.FeatureKey == FeatureTokenData::StoreName) RefreshIcon();
}

bool NavButtonStore::IsPurchaseEnabled() const {
    return m_Button && m_Button->Enabled();
}

void NavButtonStore::UpdatePurchaseableState(bool purchaseEnabled) {
    if (m_Button) m_Button->SetEnabled(purchaseEnabled);
    RefreshIcon();
}

void NavButtonStore::RefreshIcon() {
    if (!m_StoreGroup || !m_Icon) return;
    if (!IsPurchaseEnabled()) return m_Icon->SetActive(false);
    // The sub-store icon depends only on the store feature being unlocked. The full store is asked
    // whether it could open on this very group, and a store menu that is not loaded counts as no.
    if (m_NavigationType == StoreNavigationType::SubStore) {
        const Ref<FeatureTokenData> store = FeatureTokenData::Store();
        m_Icon->SetActive(store && FeatureManager::Instance()->IsUnlocked(store));
        return;
    }
    Ref<StoreMenu> menu;
    m_Icon->SetActive(MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(menu) &&
                      menu->CanOpen(New<StoreMenuData>(m_StoreGroup)));
}

void NavButtonStore::OnButtonClicked() {
    // Checked at each press, and again on the retry after a store refresh, by which time the
    // player may have left the main menu.
    if (GameStateManager::GetGameState() != GameState::MainMenu) return;
    const Ref<MenuManager> menus = MenuManager::Instance();
    if (m_NavigationType == StoreNavigationType::Store) {
        Ref<MenuOpenFail> fail;
        menus->OpenMenu<StoreMenu>(New<StoreMenuData>(m_StoreGroup), fail);
        if (fail) HandleFailure(fail);
        return;
    }
    // A sub-store that is already open is left as it is, and no second one is opened over it.
    if (menus->IsMenuOpen<StoreSubMenu>()) return;
    Ref<MenuOpenFail> fail;
    menus->OpenMenu<StoreSubMenu>(StoreSubMenuData::CreateSubStore(m_CurrencyData, 0, false, nullptr), fail);
    if (fail) HandleFailure(fail);
}

// The kind of failure decides the answer: a lock shows its own tooltip if it has one, and a lost
// connection shows the offline one. Any other kind passes silently.
void NavButtonStore::HandleFailure(const Ref<MenuOpenFail>& fail) {
    const Ref<engine::Transform> at = GetTransform();
    if (const auto locked = Cast<FeatureNotUnlocked>(fail)) {
        if (locked->GetTooltipData()) TooltipData::TryOpenMenu(locked->GetTooltipData(), at, false);
    } else if (Cast<NoInternet>(fail)) {
        TooltipData::TryOpenMenu(TooltipData::Offline(), at, false);
    } else if (Cast<StoreNotAvailable>(fail)) {
        // The refresh answers later, and only a successful one repeats the press. The repeat goes
        // through OnButtonClicked, so all its checks run again.
        if (const Ref<AccountStore> store = Director::Get<AccountStore>())
            store->TryRefresh(Bind(this, [this](bool refreshed) {
                if (refreshed) OnButtonClicked();
            }));
    }
}
