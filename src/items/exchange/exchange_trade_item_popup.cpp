/*
 * Asks the player to confirm trading a set amount of one item for another, sends the trade to the
 * item service and reports how it ended. Opening fills the layout from the exchange row and makes
 * the accept button active only if the account holds enough, which decides whether a press starts
 * the trade or shows a tooltip. A started trade ends in OnExchanged, which closes the popup and
 * plays the reward, or in OnFailed, which puts up an error dialog. m_IsProcessing spans the wait
 * for the reply and blocks a second trade.
 */
#include "items/exchange/exchange_trade_item_popup.h"

#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_util.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/item_service.h"
#include "items/keys/item_source_data.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"
#include "ui/tooltips/tooltip_button.h"

QUOR_REGISTER(ExchangeTradeItemPopUpData) {}

QUOR_REGISTER(ExchangeTradeItemPopup) {
    QUOR_FIELDS(m_AcceptButton, m_RejectButton, m_ItemExchangeDescription, m_ExchangeItemInIcon, m_ExchangeItemOutIcon,
                m_InItemAmount, m_OutItemAmount, m_InItemTooltip, m_OutItemTooltip);
}

namespace {

/// The item itself, unless the row gives the side a title and description of its own.
Ref<ITooltipData> SideTooltip(const Ref<ItemData>& item, const std::string& title, const std::string& description) {
    // One text is enough to replace the item: a title with an empty description still gives a
    // simple tooltip.
    if (title.empty() && description.empty()) return item;
    return SimpleTooltip::CreateSimple(title, description);
}

} // namespace

// OutItemAmount is worked out from the ExchangeItem member, since the parameter has been moved
// from by then. Members are initialised in the order of their declaration, so ExchangeItem has to
// stay declared before OutItemAmount. Without a row the amount is 0.
ExchangeTradeItemPopUpData::ExchangeTradeItemPopUpData(Ref<ExchangeItemData> exchangeItem, int32_t inItemAmount,
                                                       Ref<IResourceAnalyticsContext> overrideContext,
                                                       Result resultCallback, std::string overrideSubContext)
    : OverrideContext(std::move(overrideContext)),
      ResultCallback(std::move(resultCallback)),
      OverrideSubContext(std::move(overrideSubContext)),
      ExchangeItem(std::move(exchangeItem)),
      InItemAmount(inItemAmount),
      OutItemAmount(ExchangeItem ? ExchangeItem->CalculateOutQuantity(inItemAmount) : 0) {}

std::string ExchangeTradeItemPopup::Language() const {
    return LocUtil::CurrentLanguage();
}

void ExchangeTradeItemPopup::Awake() {
    PopupMenuT::Awake();
    // Kept because OnOpen overwrites the label: at a second opening it would hold the finished
    // sentence with the names of the last items, and no format to fill.
    m_InitialDescriptionString = m_ItemExchangeDescription->GetText();
    m_AcceptButton->RegisterOnActivePressed(Bind(this, &ExchangeTradeItemPopup::OnAvailableExchangeClicked));
    // The accept button has a handler for each state, and the SetActive call in OnOpen picks which
    // of them a press reaches.
    m_AcceptButton->RegisterOnInactivePressed(Bind(this, &ExchangeTradeItemPopup::OnNotAvailableExchangeClicked));
    m_RejectButton->RegisterOnActivePressed(Bind(this, &ExchangeTradeItemPopup::OnRejectClicked));
}

void ExchangeTradeItemPopup::OnOpen(const Ref<ExchangeTradeItemPopUpData>& data) {
    m_UUID = data->GUID;
    // Drops the answer of an earlier opening, so that closing without a choice reports an empty
    // action and not the old one.
    m_ActionDone.clear();
    const Ref<ExchangeItemData>& row = data->ExchangeItem;
    const Ref<ItemData> in = row->InItem();
    const Ref<ItemData> out = row->OutItem();
    // Both items are needed for the names and images, so a missing one ends the setup before
    // anything in the layout has been touched.
    if (!in) {
        return Core::DebugUtil::DevException("ExchangeTradeItemPopup: InItemID [" + row->InItemID() +
                                             "] not found in KeyCatalog");
    }
    if (!out) {
        return Core::DebugUtil::DevException("ExchangeTradeItemPopup: OutItemID [" + row->OutItemID() +
                                             "] not found in KeyCatalog");
    }

    // The layout holds the format, or the key of a localised one.
    std::string format = m_InitialDescriptionString;
    LocUtil::TryLocalize(m_InitialDescriptionString, format);
    m_ItemExchangeDescription->SetText(Format(format, in->LocalizedName(), out->LocalizedName()));
    m_AcceptButton->SetActive(HasEnough());
    m_InItemAmount->SetText("x" + std::to_string(data->InItemAmount));
    m_OutItemAmount->SetText("x" + std::to_string(data->OutItemAmount));
    m_InItemTooltip->SetTooltipData(
        SideTooltip(in, row->InAlternativeTooltipTitle(), row->InAlternativeTooltipDescription()));
    m_OutItemTooltip->SetTooltipData(
        SideTooltip(out, row->OutAlternativeTooltipTitle(), row->OutAlternativeTooltipDescription()));
    SpriteUtil::SetImageSprite(m_ExchangeItemInIcon, in->PrimaryImageRaw());
    SpriteUtil::SetImageSprite(m_ExchangeItemOutIcon, out->PrimaryImageRaw());
}

// An item that the inventory has no quantity for counts as not enough, whatever the amount. With
// 50 asked, 49 held gives false and 50 gives true.
bool ExchangeTradeItemPopup::HasEnough() const {
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    if (!inventory) throw engine::InvalidOperationException("AccountInventory does not exist");
    int32_t held = 0;
    return inventory->TryGetKeyQuantity(MenuData()->ExchangeItem->InItemID(), held) && held >= MenuData()->InItemAmount;
}

void ExchangeTradeItemPopup::OnRejectClicked() {
    // Set before CloseMenu, as in OnExchanged, so that the action is already in place for whatever
    // reads it while the popup closes.
    m_ActionDone = ActionDoneReject;
    CloseMenu();
}

void ExchangeTradeItemPopup::OnAvailableExchangeClicked() {
    // The button stays pressable while the request is under way, so this keeps a double press from
    // sending two trades. OnExchanged and OnFailed lower the flag again.
    if (m_IsProcessing) return;
    m_IsProcessing = true;
    const Ref<ExchangeTradeItemPopUpData>& data = MenuData();
    // The context and the sub-context fall back to the one-click exchange separately, so a caller
    // can override either one and leave the other null or empty.
    const Ref<IResourceAnalyticsContext> source =
        data->OverrideContext ? data->OverrideContext
                              : Ref<IResourceAnalyticsContext>(ItemSourceData::OneClickExchange());
    const std::string subContext =
        data->OverrideSubContext.empty() ? ItemSourceData::OneClickExchangeName : data->OverrideSubContext;
    // m_UUID is the same for each attempt made from one opening, while the new GUID differs for
    // each request. The type and code of an error are dropped here, so all failures are handled
    // alike.
    Director::GetOrCreate<ItemService>()->ExchangeItemAsync(
        ExchangeItemContext::CreateItemExchangeContext(data->ExchangeItem, source, data->InItemAmount, m_UUID,
                                                       engine::Guid::NewGuid().ToString(), subContext),
        Bind(this, &ExchangeTradeItemPopup::OnExchanged), Bind(this, [this](RPC::ErrorType, int) { OnFailed(); }));
}

void ExchangeTradeItemPopup::OnNotAvailableExchangeClicked() {
    // If the tooltip table has no such row, the press does nothing.
    if (Ref<TooltipData> tooltip; TooltipDB::TryGet(CantConvertTooltipLoc, tooltip)) {
        TooltipData::TryOpenMenu(tooltip, m_AcceptButton->GetTransform(), false);
    }
}

void ExchangeTradeItemPopup::OnExchanged(const Ref<ItemExchangeResult>&) {
    // Takes a reference of its own, because the record is still read after CloseMenu.
    const Ref<ExchangeTradeItemPopUpData> data = MenuData();
    m_ActionDone = ActionDoneAccept;
    CloseMenu();
    m_IsProcessing = false;
    // The reward shown uses the amount worked out when the record was made, the same one the popup
    // displayed, and not the server's result.
    const Inventory::Entry reward{data->ExchangeItem->OutItemID(), data->OutItemAmount};
    RewardSequenceUtil::SelectAndPlaySequenceMenu(
        RewardSequenceMenuData::CreateCurrencyOrFullScreen(std::span(&reward, 1), nullptr, nullptr, nullptr, nullptr));
    if (data->ResultCallback) data->ResultCallback(true);
}

void ExchangeTradeItemPopup::ForceFail() {
    OnFailed();
}

void ExchangeTradeItemPopup::OnFailed() {
    m_IsProcessing = false;
    const auto confirmation = New<ConfirmationData>();
    confirmation->LocalizedTitle = LocUtil::Localize(ErrorTitleLoc);
    confirmation->LocalizedMessage = LocUtil::Localize(ErrorDescriptionLoc);
    confirmation->LocalizedAcceptText = LocUtil::Localize(ErrorOkLoc);
    confirmation->ShowAcceptButton = true;
    confirmation->ShowBackground = true;
    // The popup stays open beneath the dialog and closes when the player accepts it.
    confirmation->OnAcceptClicked = Bind(this, [this] { CloseMenu(); });
    Ref<GenericConfirmMenu> confirm;
    if (!MenuManager::Exists() || !MenuManager::Instance()->TryGetMenu(confirm)) return;
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(confirmation);
    // The caller hears of the failure once the dialog has been requested, without waiting for the
    // player to dismiss it.
    if (MenuData()->ResultCallback) MenuData()->ResultCallback(false);
}
