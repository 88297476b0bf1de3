/*
 * Keeps a list of rectangles, finds the one nearest to a centre and sends messages when that one
 * changes. Awake, each frame's Update and each completed change of the list run RefreshFocus,
 * which compares the new result with the stored one. Without a centre nothing is announced.
 */
#include "ui/widgets/closest_rect_router.h"

#include "engine/base/containers.h"
#include "engine/base/exception.h"
#include "engine/reflect/register.h"
#include "engine/ui/rect_transform.h"

using engine::ArgumentNullException;
using engine::RectTransform;

void UIClosestRectRouter::Awake() {
    if (!m_CenterRect && m_UseSelfIfNull) m_CenterRect = Cast<RectTransform>(GetTransform());
    RefreshFocus();
}

void UIClosestRectRouter::AddTransform(const Ref<RectTransform>& transform) {
    if (!transform) throw ArgumentNullException("transform");
    AddTransforms({transform});
}

void UIClosestRectRouter::AddTransforms(const std::vector<Ref<RectTransform>>& transforms) {
    for (const Ref<RectTransform>& transform : transforms) {
        // Elements before the missing one have been added by then, and the next Update takes them
        // into account.
        if (!transform) throw ArgumentNullException("transforms has a null element");
        if (!ContainsItem(m_Transforms, transform)) m_Transforms.push_back(transform);
    }
    RefreshFocus();
}

void UIClosestRectRouter::RemoveTransform(const Ref<RectTransform>& transform) {
    if (!transform) throw ArgumentNullException("transform");
    RemoveTransforms({transform});
}

void UIClosestRectRouter::RemoveTransforms(const std::vector<Ref<RectTransform>>& transforms) {
    for (const Ref<RectTransform>& transform : transforms) {
        if (!transform) throw ArgumentNullException("transforms has a null element");
        RemoveFirst(m_Transforms, transform);
    }
    // If the focused rectangle was removed, its loss and the gain of the next nearest are
    // announced right here.
    RefreshFocus();
}

// Needs m_CenterRect as soon as the list holds a rectangle; RefreshFocus checks that before it
// calls. The result is null for an empty list.
Ref<RectTransform> UIClosestRectRouter::FindClosestTransform() const {
    Ref<RectTransform> closest;
    float least = engine::Infinity;
    for (const Ref<RectTransform>& transform : m_Transforms) {
        // Squared distances sort like the distances themselves and save the root: 3 and 4 compare
        // as 9 and 16. An empty entry gets the current least value, so the next line skips it.
        const float squared =
            transform ? engine::SqrMagnitude(m_CenterRect->Position() - transform->Position()) : least;
        if (squared >= least) continue;
        least = squared;
        closest = transform;
    }
    return closest;
}

void UIClosestRectRouter::RefreshFocus() {
    if (!m_CenterRect) return;
    const Ref<RectTransform> closest = FindClosestTransform();
    // The new result is stored before any message goes out, so a handler that changes the list,
    // and so comes back here, compares against the current state.
    const Ref<RectTransform> previous = std::exchange(m_ClosestTransform, closest);
    if (closest == previous) return;
    if (previous)
        Message::Route(Message::Type::OnLostCenterFocus, Message::Data{.Behaviour = this, .Transform = previous});
    if (closest)
        Message::Route(Message::Type::OnGainedCenterFocus, Message::Data{.Behaviour = this, .Transform = closest});
}

QUOR_REGISTER(UIClosestRectRouter) {
    QUOR_FIELDS(m_CenterRect, m_UseSelfIfNull, m_Transforms);
}
