#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/events/analytics_button.h"
#include "core/util/timers.h"
#include "engine/scene/behaviour.h"
#include "store/carousel/carousel_info.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
} // namespace engine

class CarouselPresenter;
class CarouselTabData;
class RizevController;
class UberButton;
struct NavigationChangeEventArg;

/// What the hub's carousel popup shows: the cards in display order, asked of the providers once, when it is made.
class CarouselPopupData : public IMenuData {
public:
    /// A null card is logged as an error, "set contains a null element", and left out.
    CarouselPopupData(Ref<CarouselInfoContext> context, const CarouselInfoSet& set,
                      Ref<CarouselTabData> selectedTab = nullptr);

    /// Those that may show in the popup now, in order.
    std::vector<Ref<ICarouselInfo>> GetInfos() const;
    void RemoveInfo(const Ref<ICarouselInfo>& info);
    int InfoCount() const { return static_cast<int>(m_Infos.size()); }

    Ref<CarouselInfoContext> Context;
    Ref<CarouselTabData> SelectedTab;

private:
    std::vector<Ref<ICarouselInfo>> m_Infos;
};

/// One tab of the popup.
class CarouselTabWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(CarouselTabWidget);

public:
    using ButtonClickDelegate = Delegate<void(const Ref<CarouselTabData>&)>;

    /// Its three animations, so that alphas and betas of the popup find them.
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    void Setup(const Ref<CarouselTabData>& tab, const ButtonClickDelegate& onClick);
    void SetActive(bool active);
    /// As a press, without the analytics report.
    void OpenTab();
    const Ref<CarouselTabData>& Tab() const { return m_Tab; }

private:
    void Awake() override;
    void OnPressed();

    Ref<engine::Text> m_NameText;
    Ref<UberButton> m_Button;
    Ref<RizevController> m_OnSetup = New<RizevController>();
    Ref<RizevController> m_BecameActive = New<RizevController>();
    Ref<RizevController> m_BecameInactive = New<RizevController>();

    Ref<CarouselTabData> m_Tab;
    ButtonClickDelegate m_OnClick;
    std::optional<AnalyticsButtonPressMessage> m_ButtonPress;
};

/// The popup of the hub's carousel button: every card that may show there, under tabs, as pages of a swipeable
/// carousel. A card is reported when it leaves the middle; swiping away a card that was not accepted reports a swipe.
class CarouselPopup : public PopupMenuT<CarouselPopupData>,
                      public IQueueableMenu,
                      public IMenuUpdateHandler,
                      public ICarouselMenu {
    QUOR_TYPE(CarouselPopup);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    void OnDequeued() override {}
    void OnUpdate() override;
    Ref<engine::RectTransform> CenterTarget() const override { return m_CenterTarget; }
    bool IsTabContainerActive() const;
    const Ref<CarouselTabData>& ActiveTab() const { return m_ActiveTab; }
    const std::vector<Ref<CarouselTabWidget>>& TabWidgets() const { return m_TabWidgets; }
    const Ref<CarouselPresenter>& Presenter() const { return m_CarouselPresenter; }

    /// Throws `InvalidOperationException` for an unknown response.
    void OnCallToAction(const CarouselWidgetCallToActionInfo& info);

private:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<CarouselPopupData>& menuData) override;
    void OnClosed() override { CleanUp(); }

    void CleanUp();
    void CreateTabWidgets();
    void CreateCardWidgets();
    void ActivateDefaultTab();
    void OnTabClicked(const Ref<CarouselTabData>& tab);
    void ActivateTab(const Ref<CarouselTabData>& tab);
    void OnCurrentItemChanged(const NavigationChangeEventArg& change);
    void GainFocus(const Ref<ICarouselWidget>& widget);
    void LoseFocus(const Ref<engine::SceneObject>& item, const Ref<ICarouselWidget>& widget);
    void ReportCard(const Ref<ICarouselWidget>& widget, CarouselAction action);

    int32_t m_ItemDuplication = 1;
    std::vector<Ref<UberButton>> m_CloseButtons;
    Ref<engine::RectTransform> m_CenterTarget;
    Ref<engine::SceneObject> m_TabContainer;
    Ref<engine::Transform> m_TabWidgetParent;
    Ref<CarouselTabWidget> m_LeftTabTemplate;
    Ref<CarouselTabWidget> m_MiddleTabTemplate;
    Ref<CarouselTabWidget> m_RightTabTemplate;
    Ref<CarouselPresenter> m_CarouselPresenter;

    std::vector<Ref<CarouselTabWidget>> m_TabWidgets;
    std::unique_ptr<SafeStopwatch> m_CenterStopwatch;
    Ref<CarouselTabData> m_ActiveTab;
    std::string m_OverrideAnalyticsItemUUID;
    Ref<ICarouselWidgetFactory> m_WidgetFactory = New<CarouselWidgetFactory>();
};
