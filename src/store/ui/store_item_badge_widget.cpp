/*
 * Fills a store item's corner badge with its text and filter. Setup keeps the item and the sale's
 * cost provider, writes the badge row's own text and then calls OnSetup, where a derived widget
 * may replace that text with a discount. The overrides read what Setup has kept, so they must not
 * run before it.
 */
#include "store/ui/store_item_badge_widget.h"

#include <cmath>

#include "core/localization/loc_util.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/ui_graphic_filter_controller.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/purchases/account_store.h"
#include "store/sales/store_sale_data.h"
#include "store/store_menu_utility.h"
#include "store/tables/store_item_data.h"
#include "store/tables/store_item_visuals.h"

QUOR_REGISTER(StoreMenuItemBadgeWidget) {
    QUOR_FIELDS(m_Text, m_GraphicFilterControllers);
}
QUOR_REGISTER(StoreMenuItemBadgeWidgetItem) {}
QUOR_REGISTER(StoreMenuItemBadgeWidgetCustom) {}
QUOR_REGISTER(StoreMenuItemBadgeWidgetEventStoreOffer) {}

void StoreMenuItemBadgeWidget::Setup(const Ref<StoreItemData>& item,
                                     const Ref<ISaleCostProvider>& iapSaleCostProvider) {
    m_StoreItem = item;
    m_IapSaleCostProvider = iapSaleCostProvider;
    const Ref<StoreItemBadgeData> badge = item ? item->Badge() : nullptr;
    if (badge) {
        SetText(badge->LocalizedText());
        // The name is tested here because GetGraphicFilter does not test it. Without a filter the
        // controllers keep the one they have.
        const auto filter = badge->GraphicFilterName().empty() ? nullptr : badge->GetGraphicFilter();
        for (const auto& controller : m_GraphicFilterControllers) {
            if (controller && filter) controller->ChangeFilter(filter);
        }
    }
    // Comes last so that the text of a derived widget replaces the one written above.
    OnSetup();
}

void StoreMenuItemBadgeWidget::SetText(std::string value) {
    if (m_Text) m_Text->SetText(std::move(value));
}

// Needs an item that has a badge, since the text key comes from that row; the percentage fills the
// key's placeholder.
void StoreMenuItemBadgeWidget::ShowDiscount() {
    const Ref<StoreItemBadgeData> badge = m_StoreItem->Badge();
    const int percent = StoreMenuUtility::CalculateSaleDiscountPercent(m_IapSaleCostProvider.Get(), m_StoreItem.Get());
    SetText(LocUtil::Localize(badge->TextLoc(), static_cast<double>(percent)));
}

void StoreMenuItemBadgeWidgetCustom::OnSetup() {
    if (m_IapSaleCostProvider) return ShowDiscount();
    // For a badge of another kind the cast gives null and the text from Setup stays.
    if (const auto custom = Cast<StoreItemBadgeDataCustom>(m_StoreItem->Badge())) SetText(custom->LocalizedText());
}

void StoreMenuItemBadgeWidgetEventStoreOffer::OnSetup() {
    const auto manager = Director::Get<Harnvik::IAPPurchaseManager>();
    // The product's price can only come from this manager, so there is nothing to compare without
    // it.
    if (!manager) throw engine::InvalidOperationException("Can't find IAPPurchaseManager");
    std::string productID;
    if (const auto store = Director::Get<AccountStore>()) productID = store->GetIAPID(*m_StoreItem);
    const double reference = m_IapSaleCostProvider ? m_IapSaleCostProvider->GetCostValue() : 0;
    // A reference of 0 gives no share to show; the badge then reads 0.
    const double percent = reference > 0 ? (reference - manager->GetProductCost(productID)) / reference * 100 : 0;
    // Truncation drops the fraction: a reference of 12 and a price of 8 give 33.3, shown as 33. A
    // price above the reference gives a negative number, such as -25 for a price of 15.
    SetText(LocUtil::Localize(m_StoreItem->Badge()->TextLoc(), engine::Saturate<int>(std::trunc(percent))));
}
