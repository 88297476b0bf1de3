/*
 * Runs a standing convert button and keeps it usable only while enough of the in item is held. The
 * presenter hands a conversion to the view, compares the held quantity with the amount, and
 * switches the button on or off. An active press travels back through ConvertClicked to the
 * presenter, which opens the trade popup and checks the quantity again after a successful trade.
 * Both classes set themselves up on first use, so calls may arrive before Awake.
 */
#include "items/exchange/exchange_items_view.h"

#include "account/account_inventory.h"
#include "analytics/model/analytics_contexts.h"
#include "content/sprites/sprite_util.h"
#include "core/localization/loc_util.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "items/exchange/exchange_trade_item_popup.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/tooltips/tooltip_button.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_REGISTER(ExchangeItemsView) {
    QUOR_FIELDS(m_ConvertButton, m_InItemIcon, m_OutItemIcon);
    QUOR_FIELD(m_DisabledButtonToolTipKey).Mark(LocUtil::LocKeyAttribute{});
}

QUOR_REGISTER(ExchangeItemsPresenter) {}

ExchangeItemsContext::ExchangeItemsContext(Ref<ExchangeItemData> exchangeData, int32_t amount)
    : ExchangeData(std::move(exchangeData)), Amount(amount) {
    // Tests the member, since the parameter has already been moved from.
    if (!ExchangeData) throw engine::ArgumentNullException("exchangeData");
}

// Called at the start of each public method that touches the button. The flag matters because a
// second registration would run the handlers twice per press. The button starts inactive until the
// presenter has checked the inventory.
void ExchangeItemsView::Init() {
    if (m_Init) return;
    m_Init = true;
    m_ConvertButton->RegisterOnActivePressed(Bind(this, &ExchangeItemsView::OnPressedActiveButton));
    m_ConvertButton->RegisterOnInactivePressed(Bind(this, &ExchangeItemsView::OnPressedInactiveButton));
    m_ConvertButton->SetActive(false);
}

void ExchangeItemsView::UpdateView(const std::optional<ExchangeItemsContext>& context) {
    Init();
    // An empty context is no way to clear the view: it throws, and the earlier data stays.
    if (!context) throw engine::ArgumentNullException("data");
    m_Data = context;
    const Ref<ItemData> in = context->ExchangeData->InItem();
    const Ref<ItemData> out = context->ExchangeData->OutItem();
    for (const auto& [icon, item] : {std::pair{m_InItemIcon, in}, std::pair{m_OutItemIcon, out}}) {
        // The two sides are independent: a missing item or icon leaves that side as it was, and
        // the other is still updated.
        if (!item || !icon) continue;
        SpriteUtil::SetImageSprite(icon, item->PrimaryImageRaw());
        TooltipButtonBase::TrySetTooltipData(icon->GetSceneObject(), item);
    }
}

void ExchangeItemsView::EnableInteraction() {
    Init();
    m_ConvertButton->SetActive(true);
}

void ExchangeItemsView::DisableInteraction() {
    Init();
    m_ConvertButton->SetActive(false);
}

void ExchangeItemsView::OnPressedActiveButton() {
    ConvertClicked();
}

void ExchangeItemsView::OnPressedInactiveButton() {
    // Until a conversion has been shown there is no item to name in the tooltip.
    if (!m_Data) return;
    const auto tooltip = New<Tooltip>();
    tooltip->TitleLocKey = m_DisabledButtonToolTipKey;
    const Ref<ItemData> in = m_Data->ExchangeData->InItem();
    // Falls back to the raw ID, so the tooltip still names something when the catalog lacks the
    // item.
    tooltip->TitleArgs = TextArguments{in ? in->LocalizedName() : m_Data->ExchangeData->InItemID()};
    TooltipData::TryOpenMenu(tooltip, m_ConvertButton->GetTransform(), false);
}

void ExchangeItemsPresenter::Initialize() {
    if (m_Initialized) return;
    m_Initialized = true;
    m_View = GetComponentInChildren<IExchangeItemsView>(true);
    m_Query = New<AccountInventoryQuery>();
    // Optional: without a provider the trade popup gets a null context and an empty sub-context.
    m_Analytics = GetComponent<IExchangeAnalyticsContextProvider>();
    if (m_View) m_View->SubscribeConvertClicked(Bind(this, &ExchangeItemsPresenter::OnConvertClicked));
}

void ExchangeItemsPresenter::SetConversion(const std::optional<ExchangeItemsContext>& context) {
    Initialize();
    m_Context = context;
    m_View->UpdateView(context);
    UpdateInteraction();
}

// Holding exactly the amount is enough: for an amount of 10, 9 held disables the button and 10
// enables it. It runs when a conversion is set and after a successful trade, and the button keeps
// its state in between.
void ExchangeItemsPresenter::UpdateInteraction() {
    if (!m_Context) return;
    const int32_t held = m_Query->GetCurrentQuantity(m_Context->ExchangeData->InItemID());
    if (held < m_Context->Amount) {
        m_View->DisableInteraction();
    } else {
        m_View->EnableInteraction();
    }
}

void ExchangeItemsPresenter::OnConvertClicked() {
    if (!m_Context) return;
    MenuManager::Instance()->OpenMenu<ExchangeTradeItemPopup>(New<ExchangeTradeItemPopUpData>(
        m_Context->ExchangeData, m_Context->Amount, m_Analytics ? m_Analytics->Context() : nullptr,
        Bind(this, &ExchangeItemsPresenter::OnExchanged),
        m_Analytics ? m_Analytics->OverrideSubContext() : std::string()));
}

void ExchangeItemsPresenter::OnExchanged(bool success) {
    // A trade can use up what the next one needs: with an amount of 10, going from 15 held to 5
    // turns the button off. A failed trade leaves the button as it was.
    if (success) UpdateInteraction();
}
