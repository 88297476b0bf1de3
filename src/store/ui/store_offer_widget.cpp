/*
 * Shows one offer as a carousel card, sells its item and reports the outcome through the callback
 * that Setup received. Setup casts the carousel's info to an offer, fills the card and picks the
 * close button's state from the source. A press on the item goes to StoreMenuUtility with two
 * callbacks: one for the purchase itself, and one for a currency purchase in the sub-store, after
 * which BuyAfterExchange waits and buys the item again. Closing and buying both end in the
 * call-to-action callback, so a card without one tells the carousel nothing. The records at the
 * end describe a showing for analytics.
 */
#include "store/ui/store_offer_widget.h"

#include <algorithm>

#include "account/prefs/account_prefs.h"
#include "core/localization/loc_util.h"
#include "core/tasks/task_manager.h"
#include "data/authoring/validate_attributes.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "fx/models/model_view_data.h"
#include "fx/models/model_viewer_component.h"
#include "items/rewards/currency_sequence_menu.h"
#include "store/offers/personal_offer.h"
#include "store/purchases/account_store.h"
#include "store/purchases/store_purchase.h"
#include "store/sales/store_sale_data.h"
#include "store/store_menu_utility.h"
#include "store/ui/store_item_widget.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"
#include "ui/widgets/relative_position_scaler.h"

QUOR_REGISTER(StoreOfferWidget) {
    QUOR_FIELDS(m_CloseButton, m_StoreItemWidget, m_Scaler, m_ModelViewerImage, m_ForegroundImage, m_BackgroundImage);
    QUOR_FIELD(m_OneOffBannerImage).Mark(Data::Validate::String::QuorSpriteExistsAttribute(Data::Blanks::Allowed));
    QUOR_FIELDS(m_ColoredImages);
}

// Life.

void StoreOfferWidget::Awake() {
    m_ModelViewerComponent = GetComponent<IModelViewerComponent>();
    m_OnWidgetSetup->Initialize(GetSceneObject());
    if (m_CloseButton) m_CloseButton->RegisterOnActivePressed(Bind(this, &StoreOfferWidget::OnClosePressed));
}

void StoreOfferWidget::OnDestroy() {
    if (m_ModelViewerComponent) m_ModelViewerComponent->Hide();
}

// Without info or a context the source falls back to OnLogin, the same default that Setup uses for
// the close button.
CarouselInfoSource StoreOfferWidget::Source() const {
    return m_Info && m_Info->Context ? m_Info->Context->Source() : CarouselInfoSource::OnLogin;
}

void StoreOfferWidget::OnLostFocused() {
    if (m_ModelViewerComponent) m_ModelViewerComponent->Hide();
}

void StoreOfferWidget::OnFocused() {
    // Setup calls Init only for a personal offer that has a model view, so the viewer may have no
    // context; then there is nothing to show again when focus returns.
    if (m_ModelViewerComponent && m_ModelViewerComponent->Context()) m_ModelViewerComponent->Show();
}

// Set-up.

void StoreOfferWidget::Setup(const CarouselWidgetInfo& info) {
    TakeInfo(info);
    m_Offer = Cast<IStoreOffer>(info.Info);
    if (m_Offer) {
        const Ref<ISaleCostProvider> saleCost =
            m_Offer->HasSaleData() ? Ref<ISaleCostProvider>(m_Offer->StoreSaleData()) : nullptr;
        // The card is made for personal offers; another offer shows only its frame.
        if (const auto personal = Cast<PersonalOffer>(m_Offer)) {
            const auto timer = New<PersonalOfferTimer>(personal);
            // The still pictures stand in for the model: they come back below when the offer has
            // no model view or the card has no viewer component.
            ShowImages(false);
            if (personal->ModelViewData() && m_ModelViewerComponent) {
                m_ModelViewerComponent->Init(New<StoreOfferModelViewerContext>(m_ModelViewerImage, m_Offer));
            } else {
                ShowImages(true);
            }
            m_StoreItemWidget->Setup(personal->StoreItemData(), saleCost,
                                     Bind(this, &StoreOfferWidget::OnPurchasePressed), timer);
            const std::vector<Color> colors = personal->Colors();
            // The shorter list sets the limit, so neither is read past its end: five colours and
            // three image sets bind the first three, while two colours leave the third set as it
            // was.
            const size_t count = std::min(colors.size(), m_ColoredImages.size());
            for (size_t i = 0; i < count; ++i) m_ColoredImages[i].Bind(colors[i]);
        }
    }
    if (m_Scaler && info.ParentMenu) m_Scaler->SetRelativeTransform(info.ParentMenu->CenterTarget());
    // Each Setup replaces the callback, and it may be empty; CloseCard and OnPurchaseSuccess test
    // it before calling.
    m_CallToActionCallback = info.OnCallToActionButtonClicked;
    m_OnWidgetSetup->Play();
    const CarouselInfoSource source = info.Context ? info.Context->Source() : CarouselInfoSource::OnLogin;
    // A card that came up by itself, at login or after a battle, gets its own close button; one
    // opened from a button doesn't. No context counts as OnLogin, so the button shows. Both known
    // paths return, which leaves the throw below to values outside the enum's handled cases.
    switch (source) {
        case CarouselInfoSource::OnLogin:
        case CarouselInfoSource::OnPostBattle:
            if (m_CloseButton) m_CloseButton->GetSceneObject()->SetActive(true);
            return;
        case CarouselInfoSource::OnButtonClick:
            if (m_CloseButton) m_CloseButton->GetSceneObject()->SetActive(false);
            return;
    }
    throw engine::InvalidOperationException(Format("Invalid Source: {0}", static_cast<int>(source)));
}

void StoreOfferWidget::ShowImages(bool show) {
    if (m_ForegroundImage) m_ForegroundImage->GetSceneObject()->SetActive(show);
    if (m_BackgroundImage) m_BackgroundImage->GetSceneObject()->SetActive(show);
}

// Closing.

void StoreOfferWidget::OnClosePressed() {
    // Only a one-off offer asks for confirmation; any other type, or a card without an offer,
    // closes at once.
    if (!m_Offer || m_Offer->Type() != StoreOfferType::OneOff) {
        CloseCard();
        return;
    }
    const auto data = New<ConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize("Menu_Offer_OneOff_Confirmation_Title");
    data->LocalizedMessage = LocUtil::Localize("Menu_Offer_OneOff_Confirmation_Message");
    data->LocalizedRejectText = LocUtil::Localize("Menu_Offer_OneOff_Confirmation_Reject");
    data->LocalizedAcceptText = LocUtil::Localize("Menu_Offer_OneOff_Confirmation_Accept");
    data->ShowCancelButton = false;
    data->ShowAcceptButton = true;
    data->ShowRejectButton = true;
    data->PopupType = PopupMenuType::OneOffOffer;
    // The reject button is the one that gives up the offer, so it alone is bound to CloseCard; no
    // handler is set here for accept.
    data->OnRejectClicked = Bind(this, &StoreOfferWidget::CloseCard);
    data->Image = m_OneOffBannerImage;
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(data);
}

void StoreOfferWidget::CloseCard() {
    // The action is set before the callback test, so it is recorded even when no carousel is
    // listening. It also replaces an accept left by an earlier press on the item.
    m_Action = CarouselAction::reject;
    if (!m_CallToActionCallback) return;
    m_CallToActionCallback(
        CarouselWidgetCallToActionInfo{.Widget = Ref<ICarouselWidget>(this),
                                       .Response = CarouselWidgetCallToActionInfo::CallToActionResponse::CloseWindow});
}

// Buying.

void StoreOfferWidget::OnPurchasePressed(const Ref<StoreMenuStoreItemWidget>&) {
    if (!m_Offer) return;
    m_Action = CarouselAction::accept;
    m_PurchaseCount = 1;
    // The new GUID and the source's name go along with the purchase, and OnSubMenuPurchase is
    // bound so that the card hears of a currency purchase made on its behalf.
    const auto context =
        New<StorePurchaseContext>(std::string(), engine::Guid::NewGuid().ToString(), engine::EnumName(Source()),
                                  Bind(this, &StoreOfferWidget::OnSubMenuPurchase));
    StoreMenuUtility::HandlePurchaseButtonClick(m_Offer->StoreItemData(), context,
                                                Bind(this, &StoreOfferWidget::OnPurchaseSuccess), true);
}

void StoreOfferWidget::OnSubMenuPurchase(const Ref<StorePurchaseResult>& result) {
    // A failed or missing result ends the chain here; the item isn't tried again.
    if (!result || result->ErrorReason != StorePurchaseFailureReason::None) return;
    // The exchange's own transaction ID becomes the context UUID of the retry, which links the two
    // purchases. It is empty when the result has no context.
    const std::string uuid = result->Context ? result->Context->OverrideTransactionID : std::string();
    Core::TaskManager::Instance()->CreateTask(BuyAfterExchange(uuid));
}

// The offer's item is bought once the currency has landed and its fly-in is over.
Routine StoreOfferWidget::BuyAfterExchange(std::string contextUUID) {
    // The ID is a by-value parameter, so it lives in the coroutine's frame across the waits after
    // the caller's local string is gone. A store that no longer exists ends this wait too.
    co_await engine::WaitUntil([] {
        const auto store = Director::Get<AccountStore>();
        return !store || !store->IsPurchaseInProgress();
    });
    // This wait comes second because the currency sequence may open only once the purchase is
    // through; tested earlier, it could pass before the menu appeared.
    co_await engine::WaitUntil(
        [] { return !MenuManager::Exists() || !MenuManager::Instance()->IsMenuOpenOrClosing<CurrencySequenceMenu>(); });
    // The offer is read after the waits, so the purchase is for whatever the card holds by then.
    if (!m_Offer) co_return;
    // This context gets no sub-menu callback, so the retry doesn't lead back into
    // OnSubMenuPurchase.
    StoreMenuUtility::HandlePurchaseButtonClick(m_Offer->StoreItemData(), New<StorePurchaseContext>(contextUUID),
                                                Bind(this, &StoreOfferWidget::OnPurchaseSuccess), true);
}

void StoreOfferWidget::OnPurchaseSuccess(const Ref<StorePurchaseResult>& result) {
    if (!m_CallToActionCallback) return;
    using Response = CarouselWidgetCallToActionInfo::CallToActionResponse;
    m_CallToActionCallback(CarouselWidgetCallToActionInfo{
        .Widget = Ref<ICarouselWidget>(this),
        .Response = Source() == CarouselInfoSource::OnButtonClick ? Response::Rebuild : Response::CloseWindow,
        .OverrideAnalyticsItemUUID = result && result->Context ? result->Context->ContextUUID : std::string(),
    });
}

// The model.

namespace {

std::string ModelName(const Ref<IStoreOffer>& offer) {
    const Ref<ModelViewData> view = offer ? offer->ModelViewData() : nullptr;
    return view ? view->ModelAssetName() : std::string();
}

std::string StageName(const Ref<IStoreOffer>& offer) {
    const Ref<ModelViewData> view = offer ? offer->ModelViewData() : nullptr;
    return view ? view->StageAssetName() : std::string();
}

} // namespace

// The base is initialised before m_Offer, so both names are read from the offer before it is moved
// away.
StoreOfferModelViewerContext::StoreOfferModelViewerContext(Ref<engine::RawImage> rawImage, Ref<IStoreOffer> offer)
    : ImageModelViewerContext(std::move(rawImage), ModelName(offer), StageName(offer), "Idle"),
      m_Offer(std::move(offer)) {}

// Analytics records.

StoreOfferPopupDisplayedContext::StoreOfferPopupDisplayedContext(Ref<IStoreOffer> offer, std::string contextUUID,
                                                                 std::string trigger)
    : UUID(engine::Guid::NewGuid().ToString()),
      Offer(std::move(offer)),
      ContextUUID(std::move(contextUUID)),
      Trigger(std::move(trigger)) {
    // The count goes up before it is read, so it includes this showing: an offer seen twice before
    // reports 3. The member is used because the parameter has already been moved from.
    AccountPrefs::IncrementStoreOfferSeenCount(Offer->GetUniqueID());
    OfferShownCount = AccountPrefs::GetStoreOfferSeenCount(Offer->GetUniqueID());
}
