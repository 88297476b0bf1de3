#pragma once

#include <algorithm>
#include <optional>

#include "engine/base/format.h"
#include "engine/reflect/type.h"
#include "ui/menus/registered_canvases.h"
#include "ui/menus/sort_order.h"

namespace engine {
class Canvas;
}

/// What a sorted stack accepts.
class ISortableStack : public IRegisterableCanvas {
public:
    virtual SortOrder StackSortOrder() const = 0;
    virtual Ref<engine::Canvas> GetCanvas() const = 0;

    /// Makes the canvas a layer of its own at that order, and stretches it over its parent.
    void PlaceAt(int sortOrder) const;
};

/// The next free draw order of each stacked band.
class SortedCanvasBands {
public:
    static constexpr int SORT_ORDER_INCREMENT = 5;

protected:
    /// Both take a stacked order.
    int TakeOrder(SortOrder band);
    void ReturnOrder(SortOrder band);
    /// The next canvas of the band opens above `highestInUse`, or at the band's foot when that is none.
    void ResumeOrder(SortOrder band, std::optional<int> highestInUse);

private:
    int& CounterOf(SortOrder band);

    int m_CurrentMenuSortOrder = static_cast<int>(SortOrder::Stack);
    int m_CurrentPopupOverlaySortOrder = static_cast<int>(SortOrder::PopupStack);
    int m_CurrentTutorialSortOrder = static_cast<int>(SortOrder::Tutorial);
};

/// The open canvases in the order they opened, each with its draw order and the `T` record that it was opened with.
/// One stack holds all three bands.
template <class T>
class SortedCanvasStack : public SortedCanvasBands {
public:
    struct StackObject {
        const engine::Type* StackType = nullptr;
        int SortOrder = 0;
        Ref<T> Data;

        std::string ToString() const {
            return Format("MenuType: {0}, SortOrder: {1}, Data: {2}", StackType, SortOrder, Data);
        }
    };

    int Count() const { return CountOf(m_SortedCanvasStack); }
    /// From the top down.
    std::vector<StackObject> SortedStack() const { return {m_SortedCanvasStack.rbegin(), m_SortedCanvasStack.rend()}; }

    std::optional<StackObject> Peek() const {
        return m_SortedCanvasStack.empty() ? std::nullopt : std::optional(m_SortedCanvasStack.back());
    }

    void Clear() { *this = {}; }

    /// A canvas outside the three bands gets an entry too, which is not pushed.
    StackObject PushToStack(const ISortableStack& sortableStack, const Ref<T>& data) {
        const SortOrder band = sortableStack.StackSortOrder();
        const engine::Type* type = &sortableStack.GetTypeToRegisterAs();
        if (!IsStacked(band)) return {type, static_cast<int>(band), data};
        m_SortedCanvasStack.push_back({type, TakeOrder(band), data});
        return m_SortedCanvasStack.back();
    }

    /// Pops the top entry, whichever canvas it belongs to.
    void PopFromStack(const ISortableStack& sortableStack) {
        if (!IsStacked(sortableStack.StackSortOrder()) || m_SortedCanvasStack.empty()) return;
        m_SortedCanvasStack.pop_back();
        ReturnOrder(sortableStack.StackSortOrder());
    }

    /// Takes off the highest entry of this canvas wherever it lies. The next canvas of its band still opens above
    /// every entry left. False when the canvas has no entry.
    bool RemoveFromStack(const ISortableStack& sortableStack) {
        const SortOrder band = sortableStack.StackSortOrder();
        const engine::Type* type = &sortableStack.GetTypeToRegisterAs();
        if (!IsStacked(band)) return false;
        const auto entry = std::find_if(m_SortedCanvasStack.rbegin(), m_SortedCanvasStack.rend(),
                                        [type](const StackObject& object) { return object.StackType == type; });
        if (entry == m_SortedCanvasStack.rend()) return false;
        m_SortedCanvasStack.erase(std::next(entry).base());
        std::optional<int> highest;
        for (const StackObject& object : m_SortedCanvasStack) {
            if (object.SortOrder >= static_cast<int>(band) && object.SortOrder < static_cast<int>(band) + BAND_WIDTH)
                highest = std::max(highest.value_or(object.SortOrder), object.SortOrder);
        }
        ResumeOrder(band, highest);
        return true;
    }

private:
    /// Orders of one band stay below the foot of the next.
    static constexpr int BAND_WIDTH = 1000;

    std::vector<StackObject> m_SortedCanvasStack;
};
