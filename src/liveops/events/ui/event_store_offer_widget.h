#pragma once

#include <vector>

#include "core/localization/timer_text.h"
#include "store/carousel/carousel_widget_behaviour.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class EventComponentStoreOfferController;
class EventVisDataWidget;
class StoreMenuStoreItemWidget;
class UIRelativePositionScalerBehaviour;
class UberButton;
struct StorePurchaseResult;

/// An event offer's card in the carousel: the event's looks, its store item and the time until the event ends. A
/// card that came by itself has close buttons; one opened from a store button has none.
class EventStoreOfferWidget : public CarouselWidgetBehaviour {
    QUOR_TYPE(EventStoreOfferWidget);

public:
    void Setup(const CarouselWidgetInfo& info) override;
    void OnFocused() override {}
    void OnLostFocused() override {}

    void OnCloseButtonClicked();
    void OnStoreItemClicked(const Ref<StoreMenuStoreItemWidget>& widget);
    const Ref<EventComponentStoreOfferController>& Controller() const { return m_Controller; }

private:
    void Awake() override;
    void Update() override;
    void RefreshTimer();
    /// The store's own flow presents the purchase; the card was closed when it was pressed.
    void OnPurchaseSucceeded(const Ref<StorePurchaseResult>&) {}

    std::vector<Ref<UberButton>> m_CloseButtons;
    Ref<EventVisDataWidget> m_VisDataWidget;
    Ref<engine::Text> m_EndsInValueText;
    Ref<StoreMenuStoreItemWidget> m_StoreItemWidget;
    Ref<UIRelativePositionScalerBehaviour> m_Scaler;
    Ref<engine::Image> m_ColorFooter;

    TimerTextHelper m_EndsInValueTextHelper;
    Ref<EventComponentStoreOfferController> m_Controller;
};
