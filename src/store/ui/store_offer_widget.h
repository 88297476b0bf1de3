#pragma once

#include <string>
#include <vector>

#include "fx/models/image_model_viewer_context.h"
#include "store/carousel/carousel_widget_behaviour.h"
#include "ui/animation/rizev_controller.h"
#include "ui/colors/image_color_binding.h"

namespace engine {
class Image;
class RawImage;
} // namespace engine

class IModelViewerComponent;
class IStoreOffer;
class StoreMenuStoreItemWidget;
class UIRelativePositionScalerBehaviour;
class UberButton;
struct StorePurchaseResult;

/// A personal offer's card in the carousel: its store item with the price before the offer, its model or its still
/// pictures, its colours and a close button. It buys the item, goes on after a one-click exchange of currency, and
/// tells the carousel whether the player accepted, rejected or bought.
class StoreOfferWidget : public CarouselWidgetBehaviour, public IRizevControllerSource {
    QUOR_TYPE(StoreOfferWidget);

public:
    /// Throws `InvalidOperationException` "Invalid Source: {0}" for an unknown source.
    void Setup(const CarouselWidgetInfo& info) override;
    void OnLostFocused() override;
    void OnFocused() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override {
        controllers.push_back(m_OnWidgetSetup);
    }

    const Ref<StoreMenuStoreItemWidget>& StoreItemWidget() const { return m_StoreItemWidget; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnClosePressed();
    void CloseCard();
    void OnPurchasePressed(const Ref<StoreMenuStoreItemWidget>& widget);
    void OnSubMenuPurchase(const Ref<StorePurchaseResult>& result);
    Routine BuyAfterExchange(std::string contextUUID);
    void OnPurchaseSuccess(const Ref<StorePurchaseResult>& result);
    void ShowImages(bool show);
    CarouselInfoSource Source() const;

    Ref<UberButton> m_CloseButton;
    Ref<StoreMenuStoreItemWidget> m_StoreItemWidget;
    Ref<UIRelativePositionScalerBehaviour> m_Scaler;
    Ref<engine::RawImage> m_ModelViewerImage;
    Ref<engine::Image> m_ForegroundImage;
    Ref<engine::Image> m_BackgroundImage;
    std::string m_OneOffBannerImage;
    std::vector<ImageColorBindingSet> m_ColoredImages;
    Ref<RizevController> m_OnWidgetSetup = New<RizevController>();

    Ref<IStoreOffer> m_Offer;
    CarouselPopupDelegates::CallToActionDelegate m_CallToActionCallback;
    Ref<IModelViewerComponent> m_ModelViewerComponent;
};

/// Renders an offer's model into its card, in its idle pose; names are empty for an offer without a model view.
class StoreOfferModelViewerContext : public ImageModelViewerContext {
public:
    StoreOfferModelViewerContext(Ref<engine::RawImage> rawImage, Ref<IStoreOffer> offer);

    const Ref<IStoreOffer>& Offer() const { return m_Offer; }

private:
    Ref<IStoreOffer> m_Offer;
};

/// The analytics record of an offer popup being shown; it counts the showing in the account's preferences.
class StoreOfferPopupDisplayedContext : public virtual Object {
public:
    StoreOfferPopupDisplayedContext(Ref<IStoreOffer> offer, std::string contextUUID, std::string trigger);

    std::string UUID;
    Ref<IStoreOffer> Offer;
    std::string ContextUUID;
    std::string Trigger;
    int32_t OfferShownCount = 0;
};

/// The record of its closing.
class StoreOfferPopupClosedContext : public virtual Object {
public:
    StoreOfferPopupClosedContext(Ref<StoreOfferPopupDisplayedContext> displayedContext, int32_t purchaseCount,
                                 float popupDuration)
        : DisplayedContext(std::move(displayedContext)), PurchaseCount(purchaseCount), PopupDuration(popupDuration) {}

    const std::string& UUID() const { return DisplayedContext->UUID; }
    const Ref<IStoreOffer>& Offer() const { return DisplayedContext->Offer; }
    const std::string& ContextUUID() const { return DisplayedContext->ContextUUID; }
    const std::string& Trigger() const { return DisplayedContext->Trigger; }
    int32_t OfferShownCount() const { return DisplayedContext->OfferShownCount; }

    Ref<StoreOfferPopupDisplayedContext> DisplayedContext;
    int32_t PurchaseCount = 0;
    float PopupDuration = 0;
};
