#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/util/timers.h"
#include "store/carousel/carousel_director.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

class UIClosestRectRouter;
class UberButton;

/// Shows one card over the whole screen; the carousel queues one for each card on the way into the hub. It counts
/// each showing, and reports the card when its widget closes it or asks for a rebuild; a close button closes it
/// without a report.
class CarouselMenu : public FullscreenMenuT<CarouselMenuData>,
                     public IQueueableMenu,
                     public IMenuUpdateHandler,
                     public ICarouselMenu {
    QUOR_TYPE(CarouselMenu);

public:
    void OnDequeued() override {}
    void OnUpdate() override;
    Ref<engine::RectTransform> CenterTarget() const override { return m_CenterTarget; }
    const Ref<UIClosestRectRouter>& ClosestRectRouter() const { return m_ClosestRectRouter; }
    const Ref<ICarouselWidget>& Widget() const { return m_Widget; }

    /// The widget's report. Throws `InvalidOperationException` for an unknown response.
    void OnCallToAction(const CarouselWidgetCallToActionInfo& info);

private:
    void Awake() override;
    void OnOpen(const Ref<CarouselMenuData>& menuData) override;
    void OnClosed() override { CleanUp(); }
    void OnRefocused() override;

    /// False when the card's widget could not be made.
    bool Show();
    bool CreateWidget();
    void StartAnalytics();
    void ReportCard();
    void CleanUp();

    std::vector<Ref<UberButton>> m_CloseButtons;
    Ref<engine::Transform> m_WidgetParent;
    Ref<engine::RectTransform> m_CenterTarget;
    Ref<UIClosestRectRouter> m_ClosestRectRouter;

    Ref<ICarouselWidget> m_Widget;
    std::string m_OverrideAnalyticsItemUUID;
    std::unique_ptr<SafeStopwatch> m_Stopwatch;
};
