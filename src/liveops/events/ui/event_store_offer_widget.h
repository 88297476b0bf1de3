#pragma once

#include <optional>
#include <vector>

#include "engine/scene/behaviour.h"
#include "store/carousel/carousel_info.h"
#include "ui/timers/timer_text.h"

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
class EventStoreOfferWidget : public engine::Behaviour, public ICarouselWidget {
    QUOR_TYPE(EventStoreOfferWidget);

public:
    Ref<engine::SceneObject> GetSceneObject() const override { return engine::Behaviour::GetSceneObject(); }
    Ref<engine::RectTransform> GetRectTransform() const override;
    Ref<ICarouselInfo> Info() const override;
    CarouselAction Action() const override { return m_Action; }
    int32_t PurchaseCount() const override { return m_PurchaseCount; }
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
    std::optional<CarouselWidgetInfo> m_Info;
    Ref<EventComponentStoreOfferController> m_Controller;
    CarouselAction m_Action = CarouselAction::na;
    int32_t m_PurchaseCount = 0;
};
