/*
 * Sizes and places rectangles one axis at a time, measuring from the children up and then
 * arranging from the parent down. `MarkForRebuild` queues the topmost rectangle that a change can
 * affect, and `Flush` works the queue off in passes, up to a limit. `RebuildNow` goes round the
 * queue and also covers layouts nested below objects without a group.
 */
#include "engine/ui/layout/layout.h"

#include <limits>

#include "engine/base/log.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/layout_group.h"

namespace engine {

namespace {

/// A pass that changes sizes calls for another. Layouts that never settle go on in the next frame.
constexpr int MaxPassesPerFlush = 12;

std::vector<Weak<RectTransform>>& MarkedRoots() {
    static std::vector<Weak<RectTransform>> roots;
    return roots;
}

/// The greatest value among the wishes of the highest priority.
class StrongestWish {
public:
    // A negative value is no wish. A higher priority replaces even a greater value: 50 at priority
    // 0, then 30 and 40 at priority 1, result in 40. With no wish at all the result is 0.
    void Consider(float value, int priority) {
        if (value < 0 || priority < m_Priority) return;
        m_Value = priority > m_Priority ? value : std::max(m_Value, value);
        m_Priority = priority;
    }
    float Result() const { return m_Value; }

private:
    float m_Value = 0;
    int m_Priority = std::numeric_limits<int>::min();
};

/// A walk ends at an object without a group, since nothing below that can affect its size.
template <class Visit>
void ForEachArrangedChild(const RectTransform& rect, Visit visit) {
    // Goes by index and reads the size afresh each time, since a visit that changed the children
    // would invalidate an iterator.
    for (size_t i = 0; rect.Parts().Arranger && i < rect.Children().size(); ++i) {
        const Ref<RectTransform> child = AsRect(*rect.Children()[i]);
        if (child && child->GetSceneObject()->ActiveSelf()) visit(*child);
    }
}

// Children come first, then the group, then the fitter, so that each can build on what was
// measured before it.
void Measure(const RectTransform& rect, UiAxis axis) {
    ForEachArrangedChild(rect, [axis](const RectTransform& child) { Measure(child, axis); });
    if (rect.Parts().Arranger) rect.Parts().Arranger->Measure(axis);
    if (rect.Parts().Fitter) rect.Parts().Fitter->Fit(axis);
}

// The other way round from `Measure`: a group sets its children before they share out their own
// space.
void Arrange(const RectTransform& rect, UiAxis axis) {
    if (rect.Parts().Arranger) rect.Parts().Arranger->Arrange(axis);
    ForEachArrangedChild(rect, [axis](const RectTransform& child) { Arrange(child, axis); });
}

void Rebuild(const RectTransform& root) {
    // The whole tree finishes one axis before the other starts, so the second can rest on sizes
    // settled in the first.
    for (const UiAxis axis : UiAxes) {
        Measure(root, axis);
        Arrange(root, axis);
    }
}

void RebuildNestedRoots(const RectTransform& rect) {
    for (size_t i = 0; i < rect.Children().size(); ++i) {
        const Ref<RectTransform> child = AsRect(*rect.Children()[i]);
        if (!child || !child->GetSceneObject()->ActiveSelf()) continue;
        // Below a group, the rebuild that reached the group has already reached this child too.
        if (!rect.Parts().Arranger) Rebuild(*child);
        RebuildNestedRoots(*child);
    }
}

void RunPass() {
    // The list is emptied before the walk, so roots marked during this pass go into a new one and
    // wait for the next pass.
    for (const Weak<RectTransform>& root : std::exchange(MarkedRoots(), {})) {
        if (!root) continue;
        // Cleared before the rebuild; otherwise `MarkForRebuild` would turn away changes that the
        // rebuild itself makes to this root.
        root->Parts().AwaitsLayout = false;
        // An exception ends the rebuild of this root only, and the others still get theirs.
        try {
            Rebuild(*root);
        } catch (const std::exception& exception) {
            Log::Exception(exception);
        }
    }
}

} // namespace

LayoutSizes Layout::SizesOf(const RectTransform& rect, UiAxis axis) {
    StrongestWish min;
    StrongestWish preferred;
    StrongestWish flexible;
    for (const Weak<UiBehaviour>& behaviour : rect.Parts().Enabled) {
        const LayoutSizes wanted = behaviour->WantedSizes(axis);
        min.Consider(wanted.Min, behaviour->LayoutPriority());
        preferred.Consider(wanted.Preferred, behaviour->LayoutPriority());
        flexible.Consider(wanted.Flexible, behaviour->LayoutPriority());
    }
    // The preferred size is never below the minimum: 80 and 50 become 80 and 80.
    return {min.Result(), std::max(min.Result(), preferred.Result()), flexible.Result()};
}

bool Layout::IsIgnored(const RectTransform& rect) {
    return std::ranges::any_of(rect.Parts().Enabled, [](const auto& behaviour) { return behaviour->IgnoresLayout(); });
}

void Layout::MarkForRebuild(RectTransform& rect) {
    Ref<RectTransform> root = &rect;
    // Climbs while the parent has a group, since its sizes may depend on this child. The first
    // parent without one ends the climb.
    for (auto parent = rect.ParentRect(); parent && parent->Parts().Arranger; parent = parent->ParentRect()) {
        root = parent;
    }
    UiParts& parts = root->Parts();
    // The flag keeps a root from being queued twice. A root with neither group nor fitter has
    // nothing to rebuild.
    if (parts.AwaitsLayout || (!parts.Arranger && !parts.Fitter)) return;
    parts.AwaitsLayout = true;
    MarkedRoots().emplace_back(root);
}

// Starts at the given rectangle and not at its topmost group. Marks stay in place, so a queued
// root is still rebuilt by the next `Flush`.
void Layout::RebuildNow(RectTransform& rect) {
    Rebuild(rect);
    RebuildNestedRoots(rect);
}

void Layout::Flush() {
    for (int pass = 0; pass < MaxPassesPerFlush && !MarkedRoots().empty(); ++pass) RunPass();
}

} // namespace engine
