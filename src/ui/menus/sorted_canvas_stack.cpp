/*
 * Puts canvases on their draw layers, and hands out the orders of the three stacked bands from one
 * counter each.
 */
#include "ui/menus/sorted_canvas_stack.h"

#include "engine/ui/canvas.h"

void ISortableStack::PlaceAt(int sortOrder) const {
    const Ref<engine::Canvas> canvas = GetCanvas();
    canvas->SetOverrideSorting(true);
    canvas->SetSortOrder(sortOrder);
    canvas->GetRectTransform()->SetAnchorMax({1, 1});
    canvas->GetRectTransform()->SetOffsets({0, 0}, {0, 0});
}

int SortedCanvasBands::TakeOrder(SortOrder band) {
    int& counter = CounterOf(band);
    // Gives the old value and then moves on: the first menu gets 10, the second 15.
    return std::exchange(counter, counter + SORT_ORDER_INCREMENT);
}

void SortedCanvasBands::ReturnOrder(SortOrder band) {
    CounterOf(band) -= SORT_ORDER_INCREMENT;
}

void SortedCanvasBands::ResumeOrder(SortOrder band, std::optional<int> highestInUse) {
    // With 20 as the highest order in use, the next canvas gets 25.
    CounterOf(band) = highestInUse ? *highestInUse + SORT_ORDER_INCREMENT : static_cast<int>(band);
}

int& SortedCanvasBands::CounterOf(SortOrder band) {
    if (band == SortOrder::Tutorial) return m_CurrentTutorialSortOrder;
    // Any other order falls through to the menu counter, so callers must check IsStacked first.
    return band == SortOrder::PopupStack ? m_CurrentPopupOverlaySortOrder : m_CurrentMenuSortOrder;
}
