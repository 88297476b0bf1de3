/*
 * Shows cards as pages grouped under tabs and times the one in the middle for analytics. Tabs are
 * derived from the cards that may show now; pressing one runs OpenTab, OnTabClicked and
 * ActivateTab, then refills the presenter with that tab's cards. The presenter's
 * CurrentItemChanged drives the focus: LoseFocus ends the timing of the old page, and GainFocus
 * starts a new stopwatch and counts the showing. Widgets answer through OnCallToAction, which
 * reports the card and then rebuilds or closes the popup.
 */
#include "store/carousel/carousel_popup.h"

#include <algorithm>

#include "analytics/model/analytics_message.h"
#include "core/logging/debug_util.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "store/carousel/carousel_director.h"
#include "store/carousel/carousel_presenter.h"
#include "store/carousel/carousel_tab_data.h"
#include "ui/animation/rizev_controller.h"
#include "ui/buttons/uber_button.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(CarouselTabWidget) {
    QUOR_FIELDS(m_NameText, m_Button, m_OnSetup, m_BecameActive, m_BecameInactive);
}
QUOR_REGISTER(CarouselPopup) {
    QUOR_FIELDS(m_ItemDuplication, m_CloseButtons, m_CenterTarget, m_TabContainer, m_TabWidgetParent, m_LeftTabTemplate,
                m_MiddleTabTemplate, m_RightTabTemplate, m_CarouselPresenter);
}

// Data.

CarouselPopupData::CarouselPopupData(Ref<CarouselInfoContext> context, const CarouselInfoSet& set,
                                     Ref<CarouselTabData> selectedTab)
    : Context(std::move(context)), SelectedTab(std::move(selectedTab)), m_Infos(set.GetInfo()) {
    // A provider's null card would break the popup; it is reported and left out, and the others are shown.
    if (std::erase(m_Infos, nullptr) > 0) Core::DebugUtil::Error("[Carousel] set contains a null element");
}

// Asks each card again on every call, so the result can change between calls while m_Infos and
// InfoCount stay the same.
std::vector<Ref<ICarouselInfo>> CarouselPopupData::GetInfos() const {
    std::vector<Ref<ICarouselInfo>> infos;
    for (const Ref<ICarouselInfo>& info : m_Infos) {
        if (info->CanShowInCarouselPopup()) infos.push_back(info);
    }
    return infos;
}

// Drops the first match only; a card that is not in the list changes nothing.
void CarouselPopupData::RemoveInfo(const Ref<ICarouselInfo>& info) {
    const auto it = std::ranges::find(m_Infos, info);
    if (it != m_Infos.end()) m_Infos.erase(it);
}

// Tabs.

void CarouselTabWidget::Awake() {
    if (m_Button) m_Button->RegisterOnActivePressed(Bind(this, &CarouselTabWidget::OnPressed));
    for (const Ref<RizevController>& controller : {m_OnSetup, m_BecameActive, m_BecameInactive})
        controller->Initialize(GetSceneObject());
}

void CarouselTabWidget::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    controllers.insert(controllers.end(), {m_OnSetup, m_BecameActive, m_BecameInactive});
}

// A null tab is accepted: the name text keeps what it had, and presses are reported with the
// Undefined button type.
void CarouselTabWidget::Setup(const Ref<CarouselTabData>& tab, const ButtonClickDelegate& onClick) {
    m_Tab = tab;
    m_OnClick = onClick;
    if (m_NameText && tab) m_NameText->SetText(tab->LocalizedName());
    m_ButtonPress.emplace(tab ? tab->GetButtonType() : AnalyticsButtonBehaviour::ButtonType::Undefined);
    m_OnSetup->Play();
    SetActive(false);
}

// Stops the opposite animation before playing the wanted one, so that the two do not run against
// each other.
void CarouselTabWidget::SetActive(bool active) {
    (active ? m_BecameInactive : m_BecameActive)->Stop();
    (active ? m_BecameActive : m_BecameInactive)->Play();
}

// A press on the tab that is already active is still reported, although OnTabClicked then leaves
// the pages as they are.
void CarouselTabWidget::OnPressed() {
    OpenTab();
    if (m_ButtonPress) AnalyticsMessage::Route(AnalyticsMessage::Type::ButtonPressed, *m_ButtonPress);
}

void CarouselTabWidget::OpenTab() {
    if (m_OnClick) m_OnClick(m_Tab);
}

// The popup.

void CarouselPopup::Awake() {
    PopupMenuT::Awake();
    for (const Ref<UberButton>& button : m_CloseButtons) {
        if (button) button->RegisterOnActivePressed(Bind(this, &CarouselPopup::CloseMenu));
    }
    m_CarouselPresenter->CurrentItemChanged += Bind(this, &CarouselPopup::OnCurrentItemChanged);
}

void CarouselPopup::OnDestroy() {
    if (m_CarouselPresenter)
        m_CarouselPresenter->CurrentItemChanged -= Bind(this, &CarouselPopup::OnCurrentItemChanged);
}

void CarouselPopup::OnOpen(const Ref<CarouselPopupData>&) {
    CleanUp();
    CreateTabWidgets();
    CreateCardWidgets();
    ActivateDefaultTab();
}

void CarouselPopup::CleanUp() {
    for (const Ref<CarouselTabWidget>& tab : std::exchange(m_TabWidgets, {})) {
        if (tab) engine::Destroy(tab->GetSceneObject());
    }
    m_CarouselPresenter->ClearItems();
    // Without this reset, opening the same tab after a clean-up would look like a press on the
    // active tab, and OnTabClicked would return without creating any cards.
    m_ActiveTab = nullptr;
}

bool CarouselPopup::IsTabContainerActive() const {
    return m_TabContainer && m_TabContainer->ActiveSelf();
}

// Makes one widget for each distinct tab among the cards, so a tab without a card to show does not
// appear. Cards with a null tab share one entry.
void CarouselPopup::CreateTabWidgets() {
    std::vector<Ref<CarouselTabData>> tabs;
    for (const Ref<ICarouselInfo>& info : MenuData()->GetInfos()) {
        const Ref<CarouselTabData> tab = info->CarouselTab();
        if (std::ranges::find(tabs, tab) == tabs.end()) tabs.push_back(tab);
    }
    // Higher priority comes first, a null tab counts as 0, and equal priorities keep the order of
    // their cards: 1, 3, null, 3 becomes 3, 3, 1, null.
    std::ranges::stable_sort(tabs, [](const Ref<CarouselTabData>& x, const Ref<CarouselTabData>& y) {
        return (x ? x->DisplayPriority() : 0) > (y ? y->DisplayPriority() : 0);
    });
    // A single tab is hidden but still made, because ActivateDefaultTab may open the cards through
    // it.
    if (m_TabContainer) m_TabContainer->SetActive(tabs.size() > 1);
    const Ref<CarouselTabWidget> templates[] = {m_LeftTabTemplate, m_MiddleTabTemplate, m_RightTabTemplate};
    for (const auto& each : templates) each->GetSceneObject()->SetActive(true);
    for (size_t i = 0; i < tabs.size(); ++i) {
        // The ends have their own templates: four tabs use left, middle, middle, right, and two
        // use left, right. A single tab uses left, since the first position is tested before the
        // last.
        const Ref<CarouselTabWidget>& from = i == 0                 ? m_LeftTabTemplate
                                             : i == tabs.size() - 1 ? m_RightTabTemplate
                                                                    : m_MiddleTabTemplate;
        const Ref<CarouselTabWidget> widget = engine::Instantiate(from);
        widget->GetTransform()->SetParent(m_TabWidgetParent, false);
        widget->Setup(tabs[i], Bind(this, &CarouselPopup::OnTabClicked));
        widget->GetSceneObject()->SetActive(true);
        m_TabWidgets.push_back(widget);
    }
    for (const auto& each : templates) each->GetSceneObject()->SetActive(false);
}

// Picks the cards by m_ActiveTab, so that has to be set first; while it is null no page is added.
void CarouselPopup::CreateCardWidgets() {
    if (!m_ActiveTab) return;
    // A setting below 1 still gives one page per card. With 2, the cards A and B become the pages
    // A, A, B, B.
    const int copies = std::max(1, m_ItemDuplication);
    for (const Ref<ICarouselInfo>& info : MenuData()->GetInfos()) {
        if (info->CarouselTab() != m_ActiveTab) continue;
        for (int i = 0; i < copies; ++i) {
            const Ref<ICarouselWidget> widget = TryCreateCarouselWidget(*m_WidgetFactory, info);
            // A failed widget ends the copies of this card only; the loop goes on with the next
            // card.
            if (!widget) break;
            widget->Setup(CarouselWidgetInfo(Ref<ICarouselMenu>(this), MenuData()->Context, info,
                                             Bind(this, &CarouselPopup::OnCallToAction)));
            m_CarouselPresenter->AddItem(widget->GetSceneObject());
        }
    }
    m_CarouselPresenter->NavigateTo(0);
}

void CarouselPopup::ActivateDefaultTab() {
    if (MenuData()->SelectedTab) {
        ActivateTab(MenuData()->SelectedTab);
        return;
    }
    // A null tab at the front counts as having no tab to open, and the popup closes instead of
    // staying empty.
    if (m_TabWidgets.empty() || !m_TabWidgets.front()->Tab()) {
        Core::DebugUtil::DevException("Could not select default tab");
        CloseMenu();
        return;
    }
    // Takes the path of a click, which also creates the cards, but sends no button press to
    // analytics.
    m_TabWidgets.front()->OpenTab();
}

void CarouselPopup::OnTabClicked(const Ref<CarouselTabData>& tab) {
    if (tab == m_ActiveTab) return;
    ActivateTab(tab);
    m_CarouselPresenter->ClearItems();
    CreateCardWidgets();
}

// The null check comes before any change, so a throw leaves the tabs and m_ActiveTab as they were.
// A tab that has no widget still becomes the active one, with no tab highlighted.
void CarouselPopup::ActivateTab(const Ref<CarouselTabData>& tab) {
    if (!tab) throw engine::ArgumentNullException("tab");
    for (const Ref<CarouselTabWidget>& widget : m_TabWidgets) widget->SetActive(false);
    m_ActiveTab = tab;
    const auto shown = std::ranges::find_if(m_TabWidgets, [&](const auto& widget) { return widget->Tab() == tab; });
    if (shown != m_TabWidgets.end()) (*shown)->SetActive(true);
}

// Pages.

void CarouselPopup::OnCurrentItemChanged(const NavigationChangeEventArg& change) {
    if (change.Previous) LoseFocus(change.Previous, change.Previous->GetComponent<ICarouselWidget>());
    if (change.Current) GainFocus(change.Current->GetComponent<ICarouselWidget>());
}

void CarouselPopup::GainFocus(const Ref<ICarouselWidget>& widget) {
    if (!widget) return;
    widget->OnFocused();
    m_CenterStopwatch = std::make_unique<SafeStopwatch>();
    if (const auto director = Director::Get<CarouselDirector>()) director->IncrementShownCount(widget->Info());
}

void CarouselPopup::LoseFocus(const Ref<engine::SceneObject>& item, const Ref<ICarouselWidget>& widget) {
    if (widget) widget->OnLostFocused();
    // Only a page that is still in the carousel is reported; for one that has been removed the
    // timing is dropped.
    if (widget && m_CarouselPresenter->Contains(item)) {
        CarouselAction action = widget->Action();
        const bool onTop =
            MenuManager::Exists() && MenuManager::Instance()->IsMenuOnTopOfStack(TypeOf<CarouselPopup>());
        // Swipe replaces the widget's own action only when the card was not accepted, this popup
        // is the top menu and a button click opened it. With another menu on top, the widget's
        // action stands.
        if (action != CarouselAction::accept && onTop &&
            MenuData()->Context->Source() == CarouselInfoSource::OnButtonClick)
            action = CarouselAction::swipe;
        ReportCard(widget, action);
    } else {
        m_CenterStopwatch.reset();
    }
    // Cleared after the report has read it, so that the next card is not reported with this one's
    // UUID.
    m_OverrideAnalyticsItemUUID.clear();
}

void CarouselPopup::ReportCard(const Ref<ICarouselWidget>& widget, CarouselAction action) {
    // A card already reported by OnCallToAction has no stopwatch left, so losing focus afterwards
    // sends no second report.
    if (!m_CenterStopwatch || !widget) return;
    CarouselMessage::Data data;
    data.Info = widget->Info();
    data.Context = MenuData()->Context;
    data.Duration = static_cast<float>(m_CenterStopwatch->GetElapsedTime());
    data.Action = action;
    data.PurchaseCount = widget->PurchaseCount();
    data.OverrideAnalyticsItemUUID = m_OverrideAnalyticsItemUUID;
    CarouselMessage::Route(CarouselMessage::Type::OnItemClosed, data);
    m_CenterStopwatch.reset();
}

void CarouselPopup::OnUpdate() {
    if (m_CenterStopwatch) m_CenterStopwatch->Update();
}

void CarouselPopup::OnCallToAction(const CarouselWidgetCallToActionInfo& info) {
    using Response = CarouselWidgetCallToActionInfo::CallToActionResponse;
    m_OverrideAnalyticsItemUUID = info.OverrideAnalyticsItemUUID;
    switch (info.Response) {
        case Response::None: return;
        case Response::Rebuild:
            // The report reads the widget before CleanUp clears the pages. The card then leaves
            // the data before the tabs are made again, so a tab that has lost its last card goes
            // too.
            ReportCard(info.Widget, info.Widget->Action());
            MenuData()->RemoveInfo(info.Widget->Info());
            CleanUp();
            CreateTabWidgets();
            if (!m_TabWidgets.empty()) {
                ActivateDefaultTab();
                return;
            }
            CleanUp();
            CloseMenu();
            return;
        case Response::CloseWindow:
            ReportCard(info.Widget, info.Widget->Action());
            CloseMenu();
            return;
    }
    throw engine::InvalidOperationException(Format("Unhandle CTA Response: {0}", info.Response));
}
