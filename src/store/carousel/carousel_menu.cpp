/*
 * Fills the screen with one card's widget and times how long it stays. OnOpen clears what an
 * earlier opening left, then Show makes the widget, starts the stopwatch and counts the showing.
 * The widget answers through OnCallToAction, which reports the card before CleanUp drops the
 * widget, the stopwatch and the item UUID, because the report reads all three. OnClosed runs
 * CleanUp too, so closing by button also ends the widget.
 */
#include "store/carousel/carousel_menu.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"
#include "hub/main_hub_menu.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"
#include "ui/widgets/closest_rect_router.h"

QUOR_REGISTER(CarouselMenu) {
    QUOR_FIELDS(m_CloseButtons, m_WidgetParent, m_CenterTarget, m_ClosestRectRouter);
}

void CarouselMenu::Awake() {
    FullscreenMenuT::Awake();
    for (const Ref<UberButton>& button : m_CloseButtons) {
        if (button) button->RegisterOnActivePressed(Bind(this, &CarouselMenu::CloseMenu));
    }
}

// A card that cannot be shown would leave an empty screen with nothing to close it, so the menu closes instead.
void CarouselMenu::OnOpen(const Ref<CarouselMenuData>&) {
    CleanUp();
    if (!Show()) CloseMenu();
}

bool CarouselMenu::Show() {
    // StartAnalytics reads the widget's card, so the widget has to exist first.
    if (!CreateWidget()) return false;
    StartAnalytics();
    // The parent is held as a plain Transform; the layout is rebuilt only when it turns out to be
    // a RectTransform.
    if (const auto rect = Cast<engine::RectTransform>(m_WidgetParent)) engine::Layout::RebuildNow(*rect);
    return true;
}

bool CarouselMenu::CreateWidget() {
    const Ref<CarouselMenuData>& data = MenuData();
    // Missing data is the caller's mistake and throws, whereas a card whose widget cannot be made
    // gives false.
    if (!data || !data->Info) throw engine::ArgumentNullException("Info");
    CarouselWidgetFactory factory;
    m_Widget = TryCreateCarouselWidget(factory, data->Info);
    if (!m_Widget) return false;
    m_Widget->GetSceneObject()->GetTransform()->SetParent(m_WidgetParent, false);
    m_Widget->Setup(CarouselWidgetInfo(Ref<ICarouselMenu>(this), data->Context, data->Info,
                                       Bind(this, &CarouselMenu::OnCallToAction)));
    m_Widget->OnFocused();
    return true;
}

void CarouselMenu::StartAnalytics() {
    m_Stopwatch = std::make_unique<SafeStopwatch>();
    if (const auto director = Director::Get<CarouselDirector>()) director->IncrementShownCount(m_Widget->Info());
}

void CarouselMenu::OnUpdate() {
    if (m_Stopwatch) m_Stopwatch->Update();
}

void CarouselMenu::OnCallToAction(const CarouselWidgetCallToActionInfo& info) {
    using Response = CarouselWidgetCallToActionInfo::CallToActionResponse;
    m_OverrideAnalyticsItemUUID = info.OverrideAnalyticsItemUUID;
    switch (info.Response) {
        case Response::None: return;
        case Response::CloseWindow:
            ReportCard();
            CleanUp();
            CloseMenu();
            return;
        // Show runs again on the same menu data, so the card gets a new widget and a new
        // stopwatch, and the director counts another showing.
        case Response::Rebuild:
            ReportCard();
            CleanUp();
            Show();
            return;
    }
    throw engine::InvalidOperationException(Format("Unhandle CTA Response: {0}", info.Response));
}

void CarouselMenu::ReportCard() {
    if (!m_Widget) return;
    CarouselMessage::Data data;
    data.Info = m_Widget->Info();
    data.Context = MenuData() ? MenuData()->Context : nullptr;
    // Without a stopwatch the card is still reported, with a duration of 0.
    data.Duration = m_Stopwatch ? static_cast<float>(m_Stopwatch->GetElapsedTime()) : 0.0f;
    data.Action = m_Widget->Action();
    data.PurchaseCount = m_Widget->PurchaseCount();
    data.OverrideAnalyticsItemUUID = m_OverrideAnalyticsItemUUID;
    CarouselMessage::Route(CarouselMessage::Type::OnItemClosed, data);
    m_Stopwatch.reset();
}

void CarouselMenu::CleanUp() {
    m_OverrideAnalyticsItemUUID.clear();
    m_Stopwatch.reset();
    if (!m_Widget) return;
    // The widget hears that it lost focus while its scene object still exists.
    m_Widget->OnLostFocused();
    engine::Destroy(m_Widget->GetSceneObject());
    m_Widget = nullptr;
}

// A store opened from the card comes back through a new opening; a popup above it only refocuses it, and then a card
// that has gone leaves the hub behind.
void CarouselMenu::OnRefocused() {
    if (m_Widget) return;
    CloseMenu();
    MenuManager::Instance()->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>());
}
