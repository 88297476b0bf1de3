/*
 * Applies a named filter to one graphic through the `GraphicFilter` service and remembers the name
 * that took. Plain and forced changes alike end in `ChangeFilterInternal`, which needs the target
 * set first; that is why `Change` stores the graphic before it asks for the filter.
 */
#include "fx/filters/ui_graphic_filter_controller.h"

#include "engine/reflect/register.h"
#include "engine/ui/graphics/graphic.h"
#include "fx/filters/graphic_filter.h"

QUOR_REGISTER(UIGraphicFilterController) {
    QUOR_FIELDS(m_DefaultFilter, m_TargetGraphic);
}

void UIGraphicFilterController::Awake() {
    // A list sets its widgets up before it activates them, and the default must not undo that.
    if (m_CurrentFilterID.empty()) ChangeDefaultFilter();
}

void UIGraphicFilterController::Change(const Ref<engine::Graphic>& graphic, const Ref<SOGraphicFilter>& filter) {
    auto controller = graphic->GetComponent<UIGraphicFilterController>();
    if (!controller) controller = graphic->GetSceneObject()->AddComponent<UIGraphicFilterController>();
    controller->m_TargetGraphic = graphic;
    controller->ChangeFilter(filter);
}

void UIGraphicFilterController::ChangeFilter(const Ref<SOGraphicFilter>& filter) {
    if (filter) ChangeFilterInternal(filter->Name(), false);
}

void UIGraphicFilterController::ForceFilter(const Ref<SOGraphicFilter>& filter) {
    if (filter) ChangeFilterInternal(filter->Name(), true);
}

void UIGraphicFilterController::ChangeFilterInternal(const std::string& name, bool force) {
    if (!m_TargetGraphic || (!force && name == m_CurrentFilterID)) return;
    const auto service = Director::Get<GraphicFilter>();
    // The name is kept only once the service reports success, so the same filter can be asked for
    // again after a failure without forcing it.
    if (service && service->TryApplyTo(name, m_TargetGraphic)) m_CurrentFilterID = name;
}
