/*
 * Shows how much event currency the player has put in the bank and sells the product that pays it
 * out. Opening takes the data from the event's controller, caps the held currency at the
 * exchange's maximum and keeps the result in m_InvestedCurrency, from which CheckState draws the
 * texts, the chest and the progress bar. The purchase button starts a store purchase whose result
 * comes back through a callback: a success plays the payout and then closes the popup, while a
 * failure is left to the store's own handling. The two currency buttons open tooltips for the two
 * sides of the same exchange.
 */
#include "liveops/events/ui/event_piggy_bank_popup.h"

#include <algorithm>

#include "account/account_inventory.h"
#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "items/exchange/cost_button.h"
#include "items/exchange/exchange_item_data.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/rewards/reward_sequence_menu_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "liveops/events/components/event_component_piggy_bank.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/ui/event_vis_data_widget.h"
#include "store/purchases/account_store.h"
#include "store/purchases/store_purchase.h"
#include "store/store_menu_utility.h"
#include "store/tables/store_item_data.h"
#include "ui/animation/rizev_context.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_data.h"
#include "ui/tooltips/tooltip_overlay_menu.h"

QUOR_REGISTER(EventPiggyBankPopup) {
    // Working state such as m_Controller, m_Data, m_InvestedCurrency and m_UUID is left out of
    // this list; OnOpenInternal fills it at each opening.
    QUOR_FIELDS(m_ProgressText, m_FootNoteText, m_TitleText, m_GemsText, m_FullIndicator, m_ExchangeCurrencyLoader,
                m_ChestImageLoader, m_PurchaseButton, m_CurrencyButton, m_EventCurrencyButton, m_ProgressBar,
                m_VisDataWidget, m_DefaultPiggyBankController, m_FilledPiggyBankController, m_FullPiggyBankController,
                m_AnimateProgressBarController);
}

void EventPiggyBankPopup::Awake() {
    // The bar's animation is bound to the bar's own object, or to the popup's when there is no
    // bar. The chest animations below are bound to the popup's object in either case.
    m_AnimateProgressBarController->Initialize(m_ProgressBar ? m_ProgressBar->GetSceneObject() : GetSceneObject());
    for (const Ref<RizevController>& chest :
         {m_DefaultPiggyBankController, m_FilledPiggyBankController, m_FullPiggyBankController})
        chest->Initialize(GetSceneObject());
    if (m_PurchaseButton)
        m_PurchaseButton->RegisterOnActivePressed(Bind(this, &EventPiggyBankPopup::OnPurchaseButtonClicked));
    if (m_CurrencyButton) m_CurrencyButton->RegisterOnActivePressed(Bind(this, &EventPiggyBankPopup::OnCurrencyButton));
    if (m_EventCurrencyButton)
        m_EventCurrencyButton->RegisterOnActivePressed(Bind(this, &EventPiggyBankPopup::OnEventCurrencyButton));
    EventBaseMenu::Awake();
}

void EventPiggyBankPopup::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    EventBaseMenu::AddControllers(controllers);
    // These are the four controllers that Awake initializes; a further one would need an entry in
    // both places.
    controllers.insert(controllers.end(), {m_AnimateProgressBarController, m_DefaultPiggyBankController,
                                           m_FilledPiggyBankController, m_FullPiggyBankController});
}

std::string EventPiggyBankPopup::Language() const {
    return LocUtil::CurrentLanguage();
}

void EventPiggyBankPopup::OnOpenInternal() {
    const Ref<IEventUIController>& ui = MenuData();
    if (!ui) return;
    m_Controller = ui->GetController<EventComponentPiggyBankController>();
    m_Data = m_Controller->Data();
    const Ref<EventVisData> vis = ui->VisData();
    if (m_VisDataWidget && vis) m_VisDataWidget->Setup(vis);
    const Ref<ExchangeItemData> exchange = m_Data->ExchangeItemData();
    const Ref<AccountInventory> inventory = Director::Get<AccountInventory>();
    // A missing inventory or exchange reads as nothing held, so the popup can still draw itself.
    const int32_t held = inventory && exchange ? inventory->GetKeyQuantity(exchange->InItemID()) : 0;
    // Currency beyond the bank's capacity is not shown as invested: with 130 held and a maximum of
    // 100 this is 100, and with 40 held it is 40.
    m_InvestedCurrency = std::min(held, exchange ? exchange->MaxInAmount() : 0);
    // Must come after m_Controller, m_Data and m_InvestedCurrency are set, since the texts, the
    // chest and the bar are all worked out from them.
    CheckState();
    if (vis) {
        if (m_ExchangeCurrencyLoader)
            SpriteLoaderBehaviour::LoadSprite(m_ExchangeCurrencyLoader, vis->SecondaryImage());
        if (m_TitleText) m_TitleText->SetText(vis->LocalizedName());
    }
    if (m_FootNoteText) m_FootNoteText->SetText(m_Data->FootNote());
    const Ref<StoreItemData> item = m_Data->StoreItemData();
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (m_PurchaseButton && item && store) m_PurchaseButton->InitializeProduct(store->GetIAPID(*item), nullptr);
    // Each opening that has menu data gets a new identifier, which UUID() hands to analytics.
    m_UUID = engine::Guid::NewGuid().ToString();
}

// `fillPercentage` is a fraction compared with invested / capacity, and reaching it exactly is
// enough for the medium chest. With a capacity of 200 and a threshold of 0.5, 99 invested gives 0,
// 100 to 199 give 1, and 200 gives 2.
int32_t EventPiggyBankPopup::ChestLevel(int32_t invested, int32_t capacity, float fillPercentage) {
    // A bank without a capacity counts as full: there is nothing more to fill.
    const float ratio = capacity > 0 ? static_cast<float>(invested) / static_cast<float>(capacity) : 1.0f;
    if (ratio < fillPercentage) return 0;
    return ratio < 1.0f ? 1 : 2;
}

// Redraws everything that depends on the fill. Without data or an exchange the capacity is 0,
// which ChestLevel treats as full, so the full chest and its indicator are shown.
void EventPiggyBankPopup::CheckState() {
    const Ref<ExchangeItemData> exchange = m_Data ? m_Data->ExchangeItemData() : nullptr;
    const int32_t capacity = exchange ? exchange->MaxInAmount() : 0;
    if (m_ProgressText) m_ProgressText->SetText(Format("{0} / {1}", m_InvestedCurrency, capacity));
    if (m_GemsText) m_GemsText->SetText(Format("x{0}", m_InvestedCurrency));
    PlayProgressBarAnimation(0.75f);
    // Switched off first and on again only at level 2, so an indicator left on by an earlier call
    // does not stay with a chest that is not full.
    if (m_FullIndicator) m_FullIndicator->SetActive(false);
    const int32_t level = ChestLevel(m_InvestedCurrency, capacity, m_Data ? m_Data->FillPercentage() : 0);
    // Both arrays are indexed by the result of ChestLevel, so their order must stay light, medium,
    // full.
    const Ref<RizevController> chests[] = {m_DefaultPiggyBankController, m_FilledPiggyBankController,
                                           m_FullPiggyBankController};
    const std::string images[] = {m_Data ? m_Data->ChestFillLightImage() : std::string(),
                                  m_Data ? m_Data->ChestFillMediumImage() : std::string(),
                                  m_Data ? m_Data->ChestFillFullImage() : std::string()};
    if (level == 2 && m_FullIndicator) m_FullIndicator->SetActive(true);
    chests[level]->Play();
    // An empty image name leaves the loader's present sprite in place.
    if (m_ChestImageLoader && !images[level].empty())
        SpriteLoaderBehaviour::LoadSprite(m_ChestImageLoader, images[level]);
}

// Animates the bar from the controller's initial amount to the invested one. With an initial
// amount of 50, a capacity of 250 and 150 invested, the range is 50 to 250 and the animation ends
// halfway along it.
void EventPiggyBankPopup::PlayProgressBarAnimation(float seconds) {
    const Ref<ExchangeItemData> exchange = m_Data ? m_Data->ExchangeItemData() : nullptr;
    const auto initial = static_cast<float>(m_Controller ? m_Controller->GetInitialAmount() : 0);
    const auto capacity = static_cast<float>(exchange ? exchange->MaxInAmount() : 0);
    if (!m_ProgressBar) return;
    // The upper bound is never below the lower one, even when the capacity is 0 or smaller than
    // the initial amount.
    m_ProgressBar->SetRange(initial, std::max(capacity, initial));
    m_ProgressBar->SetValue(initial);
    // The slider does the conversion to normalized values: it is set to the start, read, then set
    // to the target and read again. The starting value has to be read before the second SetValue
    // replaces it.
    const float from = m_ProgressBar->NormalizedValue();
    m_ProgressBar->SetValue(static_cast<float>(m_InvestedCurrency));
    m_AnimateProgressBarController->Play(
        New<RizevFromToPercentContext>(from, m_ProgressBar->NormalizedValue(), seconds));
}

void EventPiggyBankPopup::OnPurchaseButtonClicked() {
    const Ref<StoreItemData> item = m_Data ? m_Data->StoreItemData() : nullptr;
    const Ref<AccountStore> store = Director::Get<AccountStore>();
    if (!item || !store) return;
    // Each click makes its own context with two new identifiers, so separate attempts do not share
    // them.
    const auto context = New<StorePurchaseContext>(engine::Guid::NewGuid().ToString(),
                                                   engine::Guid::NewGuid().ToString(), "na", nullptr);
    store->PurchaseItem(item, context, Bind(this, &EventPiggyBankPopup::OnPurchaseComplete));
}

// Only a result without a failure reason counts as a purchase. After a failure nothing here closes
// the popup, and m_ActionDone is not changed.
void EventPiggyBankPopup::OnPurchaseComplete(const Ref<StorePurchaseResult>& result) {
    if (result->ErrorReason == StorePurchaseFailureReason::None) return OnIAPPurchaseSuccess(result);
    // The store tells the player of a failure as it does for its own items.
    StoreMenuUtility::OnItemPurchaseComplete(result);
}

void EventPiggyBankPopup::OnIAPPurchaseSuccess(const Ref<StorePurchaseResult>& result) {
    Core::DebugUtil::Log(Concat(result->Item ? result->Item->ID() : std::string(), " was added to the Inventory"));
    // Set before either path to CloseMenu, so that ActionDone() already reports the acceptance
    // when the popup closes.
    m_ActionDone = ACTION_ACCEPT;
    // The server paid the bank in the purchase: its reply's gain of the exchange's out item is the payout.
    const Ref<ExchangeItemData> exchange = m_Data ? m_Data->ExchangeItemData() : nullptr;
    // A reply without a transaction, or one whose change in the out item is negative, counts as no
    // payout: a change of +500 gives 500, one of -20 gives 0.
    const int32_t payout =
        exchange && result->Transaction ? std::max(result->Transaction->Delta.Quantity(exchange->OutItemID()), 0) : 0;
    // With nothing to show there is no sequence to wait for, so the popup closes at once.
    // Otherwise CloseMenu is passed to the sequence as a callback, and the popup stays open until
    // that is called.
    if (!exchange || payout == 0) return CloseMenu();
    const Inventory::Entry entries[] = {{exchange->OutItemID(), payout}};
    RewardSequenceUtil::SelectAndPlaySequenceMenu(RewardSequenceMenuData::CreateCurrencyOrFullScreen(
        entries, nullptr, nullptr, Bind(this, &EventPiggyBankPopup::CloseMenu), nullptr));
}

void EventPiggyBankPopup::OnCurrencyButton() {
    const Ref<ExchangeItemData> exchange = m_Data ? m_Data->ExchangeItemData() : nullptr;
    // The out item is what the bank pays, and it is looked up among the ordinary currencies; the
    // in item below is looked up among the event currencies.
    if (exchange) OpenCurrencyTooltip(m_CurrencyButton, exchange->OutItemID(), false);
}

void EventPiggyBankPopup::OnEventCurrencyButton() {
    const Ref<ExchangeItemData> exchange = m_Data ? m_Data->ExchangeItemData() : nullptr;
    if (exchange) OpenCurrencyTooltip(m_EventCurrencyButton, exchange->InItemID(), true);
}

void EventPiggyBankPopup::OpenCurrencyTooltip(const Ref<UberButton>& button, const std::string& itemID,
                                              bool eventCurrency) {
    Ref<TooltipOverlayMenu> open;
    // A tooltip that is already open is left alone, so repeated presses do not stack a second one.
    if (!button || (MenuManager::Exists() && MenuManager::Instance()->TryGetOpenMenu(open))) return;
    const Ref<CurrencyData> currency =
        eventCurrency ? Ref<CurrencyData>(EventCurrencyDB::GetOrDefault(itemID)) : CurrencyDB::GetOrDefault(itemID);
    // An item ID that is missing from the chosen table is reported with that table's kind and the
    // ID, and no tooltip is opened.
    if (!currency) {
        Core::DebugUtil::DevException(Format(eventCurrency ? "ERROR! {0} couldn't find an Event Currency with {1}"
                                                           : "ERROR! {0} couldn't find a Currency with {1}",
                                             ToString(), itemID));
        return;
    }
    m_TooltipMenuData = New<TooltipMenuData>(
        button->GetTransform(),
        TooltipData::CreateSimple(currency->NameLoc(), currency->DescriptionLoc(), currency->PrimaryImageRaw()), true);
    TooltipOverlayMenu::TryOpen(m_TooltipMenuData);
}
