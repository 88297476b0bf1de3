/*
 * Lays pages side by side and keeps track of the one in the middle. The closest-rect router
 * decides which that is: its message reaches HorizontalCarouselView, which stores the page and
 * raises CurrentItemChanged, and CarouselPresenter passes the event on to its own listeners.
 * Commands run the other way, from the presenter through the view to the items container, the
 * router and the scroller. Update glides the current page into the middle once the scroll has
 * slowed down. The in-store pair hands its pages to such a presenter.
 */
#include "store/carousel/carousel_presenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"
#include "ui/lists/items_container.h"
#include "ui/scrolling/scroller.h"

QUOR_REGISTER(HorizontalCarouselView) {
    QUOR_FIELDS(m_ItemsContainer, m_ClosestRectRouter, m_ScrollRect, m_ApproximateScrollDuration, m_MinVelocityToSnap);
}
QUOR_REGISTER(CarouselPresenter) {
    QUOR_FIELD(m_HorizontalView).Key("View");
}
QUOR_REGISTER(InStoreCarouselView) {
    QUOR_FIELD(m_Presenter).Key("Presenter");
}
QUOR_REGISTER(InStoreCarouselPresenter) {}

namespace {

Ref<engine::RectTransform> RectOf(const Ref<engine::SceneObject>& item) {
    return Cast<engine::RectTransform>(item->GetTransform());
}

} // namespace

// The horizontal view.

void HorizontalCarouselView::Awake() {
    // The designer's ranges: a glide of 0.01 to 1 second, a snapping speed of 1 to 1000.
    m_ApproximateScrollDuration = std::clamp(m_ApproximateScrollDuration, 0.01f, 1.0f);
    m_MinVelocityToSnap = std::clamp(m_MinVelocityToSnap, 1.0f, 1000.0f);
    m_Scroller =
        New<Core::HorizontalScroller>(m_ScrollRect, m_ApproximateScrollDuration, std::numeric_limits<float>::max());
    UIClosestRectRouter::Message::RegisterAction(UIClosestRectRouter::Message::Type::OnGainedCenterFocus,
                                                 Bind(this, &HorizontalCarouselView::OnGainedCenterFocus));
}

void HorizontalCarouselView::OnDestroy() {
    UIClosestRectRouter::Message::DeregisterAction(UIClosestRectRouter::Message::Type::OnGainedCenterFocus,
                                                   Bind(this, &HorizontalCarouselView::OnGainedCenterFocus));
    if (m_Scroller) m_Scroller->Stop();
}

void HorizontalCarouselView::AddItem(const Ref<engine::SceneObject>& item) {
    m_ItemsContainer->Add(item);
    // Counted after the page is added: a single page cannot be scrolled sideways, and the second
    // one turns scrolling on.
    m_ScrollRect->SetHorizontal(m_ItemsContainer->ItemsCount() > 1);
    m_ClosestRectRouter->AddTransform(RectOf(item));
}

// The router lets go of the rects first, while the container still lists them. The current page is
// then forgotten without an event, so the next page to reach the middle is announced with no
// previous one.
void HorizontalCarouselView::ClearItems() {
    for (const Ref<engine::SceneObject>& item : *m_ItemsContainer) {
        if (item) m_ClosestRectRouter->RemoveTransform(RectOf(item));
    }
    m_ItemsContainer->ClearItems();
    if (const auto content = m_ScrollRect->Content()) engine::Layout::RebuildNow(*content);
    m_ScrollRect->SetHorizontalNormalizedPosition(0);
    m_ScrollRect->StopMovement();
    m_CurrentItem = nullptr;
    m_CurrentItemIndex = -1;
}

int HorizontalCarouselView::ItemsCount() const {
    return m_ItemsContainer->ItemsCount();
}

int HorizontalCarouselView::GetItemIndex(const Ref<engine::SceneObject>& item) const {
    return m_ItemsContainer->IndexOf(item);
}

void HorizontalCarouselView::OnGainedCenterFocus(const UIClosestRectRouter::Message::Data& data) {
    // Messages from the routers of other carousels arrive here as well and are dropped.
    if (data.Behaviour != m_ClosestRectRouter || !data.Transform) return;
    const Ref<engine::SceneObject> item = data.Transform->GetSceneObject();
    if (item == m_CurrentItem) return;
    NavigationChangeEventArg change{.Previous = m_CurrentItem, .Current = item};
    // The state changes before the event is raised, so a listener that asks for the current item
    // gets the new page.
    m_CurrentItem = item;
    m_CurrentItemIndex = GetItemIndex(item);
    m_CurrentItemChanged(change);
}

void HorizontalCarouselView::Update() {
    if (!m_CurrentItem) return;
    // While the view's own glide runs, nothing else is decided; the flag falls in the first update
    // that finds the scroller at rest.
    if (m_Snapping) {
        if (!m_Scroller->IsScrolling()) m_Snapping = false;
        return;
    }
    if (m_Scroller->IsDragging() || m_Scroller->IsScrolling()) return;
    // The speed counts in both directions. With a limit of 200, a scroll at 250 or -250 runs on,
    // while one at 200 or slower is taken over by the glide.
    if (std::abs(m_Scroller->Velocity().x) > m_MinVelocityToSnap) return;
    m_Scroller->ScrollTo(RectOf(m_CurrentItem), Core::Scroller::Alignment::Middle);
    m_Snapping = true;
}

// Only starts the scroll; the current page changes when the router reports another one in the
// middle. Three pages allow the indices 0 to 2.
void HorizontalCarouselView::NavigateTo(int index) {
    if (index < 0 || index >= ItemsCount()) throw engine::OutOfRangeException("itemIndex");
    m_Scroller->ScrollTo(RectOf(m_ItemsContainer->GetItem(index)), Core::Scroller::Alignment::Middle);
}

// The presenter.

void CarouselPresenter::Awake() {
    if (m_HorizontalView) m_View = m_HorizontalView;
    // The view from the field wins; the scene object is searched only when there is still none.
    if (!m_View) m_View = GetComponent<ICarouselView>();
    if (m_View) m_View->CurrentItemChanged() += Bind(this, &CarouselPresenter::OnViewItemChanged);
}

void CarouselPresenter::OnDestroy() {
    if (m_View) m_View->CurrentItemChanged() -= Bind(this, &CarouselPresenter::OnViewItemChanged);
}

// Lets go of the old view before taking the new one, so that its page changes are no longer passed
// on. A null view is accepted: queries then answer null, -1, 0 or false, while adding or clearing
// throws.
void CarouselPresenter::Init(const Ref<ICarouselView>& view) {
    if (m_View) m_View->CurrentItemChanged() -= Bind(this, &CarouselPresenter::OnViewItemChanged);
    m_View = view;
    if (m_View) m_View->CurrentItemChanged() += Bind(this, &CarouselPresenter::OnViewItemChanged);
}

const Ref<ICarouselView>& CarouselPresenter::View() {
    if (!m_View) throw engine::InvalidOperationException("CarouselPresenter has no view");
    return m_View;
}

void CarouselPresenter::AddItem(const Ref<engine::SceneObject>& item) {
    View()->AddItem(item);
    ItemsChanged();
}

void CarouselPresenter::ClearItems() {
    View()->ClearItems();
    ItemsChanged();
}

void CarouselPresenter::NavigateTo(int index) {
    if (index >= 0 && index < ItemsCount()) View()->NavigateTo(index);
}

void CarouselPresenter::NavigateTo(const Ref<engine::SceneObject>& item) {
    if (m_View) NavigateTo(m_View->GetItemIndex(item));
}

Ref<engine::SceneObject> CarouselPresenter::GetCurrentItem() const {
    return m_View ? m_View->CurrentItem() : nullptr;
}

int CarouselPresenter::CurrentItemIndex() const {
    return m_View ? m_View->CurrentItemIndex() : -1;
}

int CarouselPresenter::ItemsCount() const {
    return m_View ? m_View->ItemsCount() : 0;
}

bool CarouselPresenter::Contains(const Ref<engine::SceneObject>& item) const {
    return m_View && m_View->Contains(item);
}

// The in-store pair.

void InStoreCarouselView::AddItem(const Ref<engine::SceneObject>& item) {
    m_Presenter->AddItem(item);
}

void InStoreCarouselView::Clear() {
    m_Presenter->ClearItems();
}

const Ref<IInStoreCarouselView>& InStoreCarouselPresenter::View() {
    // A view given to Init is kept; otherwise the component is looked up on first use and
    // remembered.
    if (!m_View) m_View = GetComponent<IInStoreCarouselView>();
    if (!m_View) throw engine::InvalidOperationException("InStoreCarouselPresenter has no view");
    return m_View;
}

void InStoreCarouselPresenter::AddItem(const Ref<engine::SceneObject>& item) {
    View()->AddItem(item);
}

void InStoreCarouselPresenter::Clear() {
    View()->Clear();
}
