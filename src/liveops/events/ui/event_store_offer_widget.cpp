/*
 * Fills an event offer's card in the carousel and turns its presses into carousel answers. Setup
 * takes the carousel's info, keeps it as m_Controller when it is a store offer, and draws the
 * looks, the store item and the close buttons from it; Update then renews the countdown in each
 * frame. A close press and an item press both end in the carousel's call-to-action callback with a
 * CloseWindow response. They differ in the m_Action they leave behind, and the item press goes on
 * to start the purchase.
 */
#include "liveops/events/ui/event_store_offer_widget.h"

#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "liveops/events/components/event_component_store_offer.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/events/event_state.h"
#include "liveops/events/ui/event_store_offer_director.h"
#include "liveops/events/ui/event_vis_data_widget.h"
#include "store/sales/store_sale_data.h"
#include "store/store_menu_utility.h"
#include "store/ui/store_item_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/widgets/relative_position_scaler.h"

QUOR_REGISTER(EventStoreOfferWidget) {
    QUOR_FIELDS(m_CloseButtons, m_VisDataWidget, m_EndsInValueText, m_StoreItemWidget, m_Scaler, m_ColorFooter);
}

void EventStoreOfferWidget::Awake() {
    m_EndsInValueTextHelper = TimerTextHelper(m_EndsInValueText);
    for (const Ref<UberButton>& button : m_CloseButtons) {
        if (button) button->RegisterOnActivePressed(Bind(this, &EventStoreOfferWidget::OnCloseButtonClicked));
    }
}

void EventStoreOfferWidget::Setup(const CarouselWidgetInfo& info) {
    TakeInfo(info);
    // The cast gives null for info of another kind. The looks and the store item then stay as they
    // were, the countdown stands still and an item press does nothing.
    m_Controller = Cast<EventComponentStoreOfferController>(info.Info);
    RefreshTimer();
    const Ref<EventState> event = m_Controller ? m_Controller->Event() : nullptr;
    const Ref<EventVisData> vis = event ? event->PrimaryVisData() : nullptr;
    if (m_VisDataWidget && vis) {
        m_VisDataWidget->Setup(vis);
        // The footer is tinted whether or not the looks have a background colour, so the colour
        // starts out fully transparent.
        Color footer{0, 0, 0, 0};
        vis->TryGetBackgroundColour(footer);
        if (m_ColorFooter) m_ColorFooter->SetColor(footer);
    }
    if (m_StoreItemWidget && m_Controller)
        m_StoreItemWidget->Setup(m_Controller->StoreItemData(), m_Controller->StoreSaleData(),
                                 Bind(this, &EventStoreOfferWidget::OnStoreItemClicked), nullptr);
    if (m_Scaler && info.ParentMenu) m_Scaler->SetRelativeTransform(info.ParentMenu->CenterTarget());
    // A card without a context counts as one that came by itself. The buttons are set both ways
    // below, so a second Setup of the same card also corrects them.
    const bool closable = !info.Context || info.Context->Source() != CarouselInfoSource::OnButtonClick;
    for (const Ref<UberButton>& button : m_CloseButtons) {
        if (button) button->GetSceneObject()->SetActive(closable);
    }
}

void EventStoreOfferWidget::Update() {
    RefreshTimer();
}

void EventStoreOfferWidget::RefreshTimer() {
    if (m_Controller) m_EndsInValueTextHelper.Update(m_Controller->Timing().TimeUntilEnd());
}

void EventStoreOfferWidget::OnCloseButtonClicked() {
    // Set before the callback, which is handed this widget and can read the action from it.
    m_Action = CarouselAction::reject;
    if (m_Info && m_Info->OnCallToActionButtonClicked)
        m_Info->OnCallToActionButtonClicked(CarouselWidgetCallToActionInfo{
            .Widget = Ref<ICarouselWidget>(this),
            .Response = CarouselWidgetCallToActionInfo::CallToActionResponse::CloseWindow});
}

void EventStoreOfferWidget::OnStoreItemClicked(const Ref<StoreMenuStoreItemWidget>&) {
    if (!m_Controller) return;
    m_Action = CarouselAction::accept;
    m_PurchaseCount = 1;
    // One ID goes to both the carousel's analytics and the purchase context, so the press on the
    // card can be matched with the purchase it led to.
    const std::string uuid = engine::Guid::NewGuid().ToString();
    if (m_Info && m_Info->OnCallToActionButtonClicked)
        m_Info->OnCallToActionButtonClicked(CarouselWidgetCallToActionInfo{
            .Widget = Ref<ICarouselWidget>(this),
            .Response = CarouselWidgetCallToActionInfo::CallToActionResponse::CloseWindow,
            .OverrideAnalyticsItemUUID = uuid});
    StoreMenuUtility::HandlePurchaseButtonClick(m_Controller->StoreItemData(),
                                                New<EventStoreOfferPurchaseContext>(uuid, m_Controller),
                                                Bind(this, &EventStoreOfferWidget::OnPurchaseSucceeded), false);
}
