/*
 * Creates, tracks and destroys the widgets of a list. `SetupListItem` adds each copy to
 * `m_ListItems`, and both ways of removing take a widget out of there before its scene object is
 * destroyed.
 */
#include "items/display/widget_item_list.h"

#include "engine/base/containers.h"
#include "engine/reflect/register.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"

QUOR_REGISTER(WidgetItemList) {}

namespace {

constexpr float LayoutDelaySeconds = 0.1f;
constexpr int LayoutPasses = 3;

} // namespace

Ref<IWidgetItem> WidgetItemList::SetupListItem(const Ref<engine::SceneObject>& exampleItem,
                                               const Ref<IWidgetItemData>& widgetItemData) {
    const Ref<engine::SceneObject> copy = Instantiate(exampleItem, GetTransform());
    Ref<IWidgetItem> widget = copy->GetComponent<IWidgetItem>();
    // Set up before activation, so that a copy of an inactive example appears with its record
    // already in place.
    widget->Setup(widgetItemData);
    m_ListItems.push_back(widget);
    copy->SetActive(true);
    return widget;
}

// Taken by value: the erase would change or invalidate a reference into `ListItems()` before the
// second line uses it.
void WidgetItemList::DeleteListItem(Ref<IWidgetItem> widgetItem) {
    std::erase(m_ListItems, widgetItem);
    Destroy(widgetItem->GetAttachedObject());
}

void WidgetItemList::CleanUp() {
    for (const auto& widget : std::exchange(m_ListItems, {})) Destroy(widget->GetAttachedObject());
}

int WidgetItemList::Count() const {
    return CountOf(m_ListItems);
}

void WidgetItemList::ForceLayout() {
    StartRoutine(RebuildLayoutLater());
}

// After 0.1 seconds it rebuilds at the end of three frames in turn, so a later pass can build on
// sizes that an earlier one set.
Routine WidgetItemList::RebuildLayoutLater() {
    co_await WaitSeconds(LayoutDelaySeconds);
    const auto rect = GetComponent<engine::RectTransform>();
    for (int pass = 0; pass < LayoutPasses; ++pass) {
        co_await EndOfFrame();
        engine::Layout::RebuildNow(*rect);
    }
}
