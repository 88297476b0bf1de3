/*
 * Sells the player the items that a purchase lacks, at a price worked out when the popup opens. If
 * the account can pay, a press requests the trade at once; if not, the press sends the player to
 * the store for the shortfall, and the trade follows once the purchase has succeeded and its
 * reward menus have closed. Both paths meet in Exchange, which uses the row, price and UUID stored
 * by OnOpen. The processing flag is shared by both and keeps a second trade from starting while
 * one is under way.
 */
#include "items/exchange/exchange_item_popup.h"

#include "items/rewards/currency_sequence_menu.h"
#include "items/rewards/reward_sequence_menu.h"
#include "ui/menus/menu_manager.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/text/localizer.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/inventory_transaction.h"
#include "items/item_service.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "store/purchases/store_purchase.h"
#include "store/purchases/store_service.h"

QUOR_REGISTER(ExchangeItemPopUpData) {}

QUOR_REGISTER(ExchangeItemPopUp) {
    QUOR_FIELDS(m_ExchangeButton, m_ItemExchangeTitle, m_ItemOutIcon, m_ItemOutText, m_ItemOutFooterIcon,
                m_ItemOutQuantityFooterText);
    QUOR_FIELD(m_ItemExchangeTitleLoc).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELD(m_ItemOutTextLoc).Mark(LocUtil::LocKeyAttribute{});
}

std::string ExchangeItemPopUp::Language() const {
    return engine::Localizer::CurrentLanguageCode();
}

void ExchangeItemPopUp::Awake() {
    PopupMenuT::Awake();
    // The button's own state picks the handler: active while the account can pay the price,
    // inactive otherwise. Registering here rather than in OnOpen keeps a reopened popup from
    // running a handler twice per press.
    m_ExchangeButton->RegisterOnActivePressed(Bind(this, &ExchangeItemPopUp::OnAvailableExchangeClicked));
    m_ExchangeButton->RegisterOnInactivePressed(Bind(this, &ExchangeItemPopUp::OnUnavailableExchangeClicked));
}

void ExchangeItemPopUp::OnOpen(const Ref<ExchangeItemPopUpData>& data) {
    m_IsProcessing = false;
    m_UUID = data->GUID;
    // Kept in a member so that OnExchanged can call it after the menu has been closed, without
    // going back to the menu data. It is null when the popup was opened without a context.
    m_OnSuccess = data->ExchangeContext ? data->ExchangeContext->OnItemExchange : nullptr;
    m_ExchangeItemData = data->ExchangeItem;
    const Ref<CurrencyData> soft = CurrencyData::Soft();
    m_AnalyticsID = soft ? soft->OutOfResourcesAnalyticsID() : std::string();

    const Ref<ItemData> out = m_ExchangeItemData->OutItem();
    // A row whose out item is unknown stops here, before the texts, the price and the button are
    // set.
    if (!out) throw engine::KeyNotFoundException("Can't find ItemData with ID " + m_ExchangeItemData->OutItemID());
    const std::string outName = out->LocalizedName();
    m_ItemExchangeTitle->SetText(engine::ToUpper(LocUtil::Localize(m_ItemExchangeTitleLoc, outName)));
    SpriteUtil::SetImageSprite(m_ItemOutIcon, out->PrimaryImageRaw());
    SpriteUtil::SetImageSprite(m_ItemOutFooterIcon, out->PrimaryImageRaw());
    m_ItemOutText->SetText(LocUtil::Localize(m_ItemOutTextLoc, outName));
    // Shows what the player lacks, not what the trade yields, which can be more: at a ratio of
    // 2.5, a need of 6 costs 3 in items, and those give 7.
    m_ItemOutQuantityFooterText->SetText(std::to_string(data->NeededOutQuantity));

    // Computed once and reused for the button, the shortfall and the request, so the price shown
    // is the price traded.
    m_NeededInQuantity = m_ExchangeItemData->CalculateNeededInQuantity(data->NeededOutQuantity);
    // No exchange context is passed, because with one a touch on this button would itself offer a
    // hard-currency exchange. The popup handles the unaffordable press on its own.
    m_ExchangeButton->Initialize(Inventory{{m_ExchangeItemData->InItemID(), m_NeededInQuantity}}, nullptr);
}

void ExchangeItemPopUp::OnAvailableExchangeClicked() {
    if (m_IsProcessing) return;
    m_IsProcessing = true;
    // A direct trade gets a fresh transaction ID, while a trade after a purchase takes over the
    // one from that purchase.
    Exchange(engine::Guid::NewGuid().ToString());
}

// Leaves the processing flag alone: OnOneClickExchange returns early when it is set, so setting it
// here would drop the trade that the purchase was made for.
void ExchangeItemPopUp::OnUnavailableExchangeClicked() {
    const Ref<AccountInventory> inventory = QuorAccount::Inventory();
    if (!inventory) throw engine::InvalidOperationException("AccountInventory does not exist");
    // Receives only the shortfall: with a price of 50 and 30 held, the store is asked for 20.
    Inventory missing;
    inventory->GetMissingFunds(Inventory{{m_ExchangeItemData->InItemID(), m_NeededInQuantity}}, missing);
    // The button is inactive only while the account cannot pay, so an empty shortfall means that
    // button and inventory disagree.
    if (missing.empty()) throw engine::InvalidOperationException("No missing funds. This shouldn't be possible");
    const Ref<StoreService> store = StoreServiceOrAnnounce("a one-click exchange waits for funds");
    if (!store) return;
    // Only one item was asked about, so the first entry is the whole shortfall.
    const auto& [currency, amount] = *missing.begin();
    const Ref<IResourceAnalyticsContext> source =
        MenuData()->ExchangeContext ? MenuData()->ExchangeContext->OriginalSource : nullptr;
    // AnalyticsContext forwards to its source without a null check, so without a source no wrapper
    // is made at all.
    store->OpenOneClickExchange(currency, amount, source ? New<AnalyticsContext>("DollarPurchase", source) : nullptr,
                                Bind(this, &ExchangeItemPopUp::OnOneClickExchange));
}

void ExchangeItemPopUp::OnOneClickExchange(const Ref<StorePurchaseResult>& purchase) {
    // Only currency that arrived pays for the trade.
    if (m_IsProcessing || !purchase || purchase->ErrorReason != StorePurchaseFailureReason::None) return;
    m_IsProcessing = true;
    // Not every purchase carries a transaction or an analytics context; the trade then goes out
    // with an empty override ID.
    const auto special = purchase->Transaction ? purchase->Transaction->ResourceAnalyticsContext : nullptr;
    StartRoutine(ExchangeAfterPurchase(special ? special->OverrideTransactionID() : std::string()));
}

// The ID is taken by value because the routine outlives the call that starts it; a reference would
// dangle after the first wait.
Routine ExchangeItemPopUp::ExchangeAfterPurchase(std::string overrideTransactionID) {
    // Gives the reward menus a frame to open. Otherwise the wait below could find none open yet
    // and end at once.
    co_await EndOfFrame();
    // The purchase shows what it bought first.
    co_await WaitWhile([] {
        return MenuManager::Instance()->IsMenuOpen<RewardSequenceMenu>() ||
               MenuManager::Instance()->IsMenuOpen<CurrencySequenceMenu>();
    });
    Exchange(std::move(overrideTransactionID));
}

void ExchangeItemPopUp::Exchange(std::string overrideTransactionID) {
    // A feature that names no source has its trade counted as a one-click exchange.
    const auto& context = MenuData()->ExchangeContext;
    const Ref<IResourceAnalyticsContext> source =
        context && context->OriginalSource ? Ref<IResourceAnalyticsContext>(context->OriginalSource)
                                           : Ref<IResourceAnalyticsContext>(ItemSourceData::OneClickExchange());
    // The quantity is the price in in items, not the number of out items needed. The one-click
    // name goes along as the sub-source even when the source is the feature's own.
    Director::GetOrCreate<ItemService>()->ExchangeItemAsync(
        ExchangeItemContext::CreateItemExchangeContext(m_ExchangeItemData, source, m_NeededInQuantity, m_UUID,
                                                       std::move(overrideTransactionID),
                                                       ItemSourceData::OneClickExchangeName),
        Bind(this, &ExchangeItemPopUp::OnExchanged), [](RPC::ErrorType type, int code) {
            // The popup stays processing, so that no second exchange starts until it is opened again.
            engine::Log::Warning(Format("Dispenser error: {0}: {1}", type, code));
        });
}

// The popup closes before the feature acts on the result. The flag is cleared last, so a press
// handled before the callback returns starts nothing.
void ExchangeItemPopUp::OnExchanged(const Ref<ItemExchangeResult>& result) {
    CloseMenu();
    if (m_OnSuccess) m_OnSuccess(result);
    m_IsProcessing = false;
}
