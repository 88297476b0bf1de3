/*
 * Answers the layout pass for one object: what sizes it asks for on an axis, and how its rectangle
 * takes on such a size. A layout element hands over its fields as they are, negative ones
 * included, while a fitter reads the combined sizes and writes one to the rectangle.
 */
#include "engine/ui/layout/layout_element.h"

#include "engine/reflect/register.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/layout/layout_group.h"

QUOR_ENUM(engine::FitMode, None, Min, Preferred);

QUOR_REGISTER(engine::LayoutElement) {
    QUOR_FIELDS(m_IgnoreLayout, m_MinWidth, m_MinHeight, m_PreferredWidth, m_PreferredHeight);
    QUOR_FIELDS(m_FlexibleWidth, m_FlexibleHeight);
}

QUOR_REGISTER(engine::ContentFitter) {
    QUOR_FIELDS(m_Width, m_Height);
}

namespace engine {

LayoutSizes LayoutElement::WantedSizes(UiAxis axis) const {
    if (axis == UiAxis::Horizontal) return {m_MinWidth, m_PreferredWidth, m_FlexibleWidth};
    return {m_MinHeight, m_PreferredHeight, m_FlexibleHeight};
}

void ContentFitter::Fit(UiAxis axis) const {
    if (Mode(axis) == FitMode::None) return;
    RectTransform& rect = *GetRectTransform();
    const Ref<RectTransform> parent = rect.ParentRect();
    const Ref<LayoutGroup> group = parent ? parent->Parts().Arranger : nullptr;
    // The group writes this size itself when it arranges, so a second writer would fight it. An
    // ignored child is not placed by the group and still fits itself.
    if (group && group->ControlsChildSize(axis) && !Layout::IsIgnored(rect)) return;

    const LayoutSizes sizes = Layout::SizesOf(rect, axis);
    rect.SetSize(axis, Mode(axis) == FitMode::Min ? sizes.Min : sizes.Preferred);
}

void ContentFitter::OnEnable() {
    Occupy(&UiParts::Fitter, true);
    UiBehaviour::OnEnable();
}

void ContentFitter::OnDisable() {
    Occupy(&UiParts::Fitter, false);
    UiBehaviour::OnDisable();
}

} // namespace engine
