/*
 * Fills a popup that compares the amount of an item the player holds with the amount needed, and
 * links it to the store. OnOpen looks up the item, the inventory and the store, writes the texts
 * and remembers the store group in m_TargetTab. That field then drives the rest: the button works
 * only when it is set, and OnClosed opens the store there. The analytics getters report values
 * that OnOpen resets each time.
 */
#include "items/rewards/insufficient_funds_popup.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/text/localizer.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "store/purchases/store_service.h"
#include "ui/buttons/uber_button.h"

QUOR_REGISTER(InsufficientFundsPopup) {
    QUOR_FIELDS(m_TitleText, m_MessageText, m_ItemImage, m_OwnedQuantityText, m_NeededQuantityText,
                m_MissingQuantityText, m_ButtonContainer, m_Button);
    // The four strings below are localization keys passed to LocUtil::Localize, not text to
    // display.
    QUOR_FIELD(m_TitleTerm).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_CanBuyMessageTerm).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_CannotBuyMessageTerm).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_QuantityFormat).Mark(LocUtil::LocKeyAttribute{});
}

namespace {

// Lets a layout leave out any of the text fields without a check at each call.
void SetTextIfAny(const Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

} // namespace

std::string InsufficientFundsPopup::Language() const {
    return engine::Localizer::CurrentLanguageCode();
}

// The handler is registered here rather than in OnOpen, so reopening the popup does not add
// another one.
void InsufficientFundsPopup::Awake() {
    PopupMenuT::Awake();
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &InsufficientFundsPopup::OnButtonPressed));
}

// The three lookups that can throw come before the first widget is touched, so a failed open does
// not leave half-updated texts.
void InsufficientFundsPopup::OnOpen(const Ref<InsufficientFundsData>& data) {
    Ref<ItemData> item;
    if (!KeyCatalog::TryGetFromCatalog(data->ItemID, item))
        throw engine::ArgumentException("ItemID " + data->ItemID + " does not exist");
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    if (!inventory) throw engine::InvalidOperationException("No AccountInventory available");
    const Ref<StoreService> store = StoreService::Instance();
    if (!store) throw engine::InvalidOperationException("No StoreService available");

    const int32_t held = inventory->GetKeyQuantity(data->ItemID);
    SetTextIfAny(m_OwnedQuantityText, LocUtil::Localize(m_QuantityFormat, held));
    SetTextIfAny(m_NeededQuantityText, LocUtil::Localize(m_QuantityFormat, data->NeededQuantity));
    // Holding 30 of 100 needed shows 70 as missing.
    SetTextIfAny(m_MissingQuantityText, LocUtil::Localize(m_QuantityFormat, data->NeededQuantity - held));

    std::string tab;
    const bool found = store->TryGetGroupForItem(data->ItemID, tab);
    if (m_ButtonContainer) m_ButtonContainer->SetActive(found);
    const std::string name = item->LocalizedName();
    SetTextIfAny(m_TitleText, LocUtil::Localize(m_TitleTerm, name));
    // Cleared when no group sells the item, since a tab kept from an earlier opening would send
    // the player to the wrong place.
    m_TargetTab = found ? tab : std::string();
    SetTextIfAny(m_MessageText, LocUtil::Localize(found ? m_CanBuyMessageTerm : m_CannotBuyMessageTerm, name));
    SpriteUtil::SetImageSprite(m_ItemImage, item->PrimaryImageRaw());

    m_AnalyticsID = AnalyticsID(data->PopupType);
    m_UUID = data->GUID;
    // Stands as the reported action unless OnButtonPressed replaces it.
    m_ActionDone = "cancel";
}

// Only records the choice and closes; the store itself is opened from OnClosed.
void InsufficientFundsPopup::OnButtonPressed() {
    if (m_TargetTab.empty()) return Core::DebugUtil::Warning("Clicked on Button but no tab was assigned!");
    if (!StoreService::Instance()) return Core::DebugUtil::Warning("StoreService does not exist");
    m_ActionDone = "go_to_shop";
    CloseMenu();
}

void InsufficientFundsPopup::OnClosed() {
    if (m_TargetTab.empty()) return;
    // Fetched again rather than kept from OnOpen, as the service may be gone by the time the popup
    // closes.
    const Ref<StoreService> store = StoreService::Instance();
    if (!store) return Core::DebugUtil::Warning("StoreMenu can't be found");
    store->OpenStoreAt(m_TargetTab);
}
