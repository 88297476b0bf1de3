/*
 * Registers the group's fields and has it occupy the `Group` slot while enabled, where
 * CanvasPainter reads its alpha.
 */
#include "engine/ui/canvas_group.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(engine::CanvasGroup) {
    QUOR_FIELDS(m_Alpha, m_Interactable, m_BlocksRaycasts);
}

namespace engine {

void CanvasGroup::OnEnable() {
    UiBehaviour::OnEnable();
    Occupy(&UiParts::Group, true);
}

void CanvasGroup::OnDisable() {
    UiBehaviour::OnDisable();
    Occupy(&UiParts::Group, false);
}

} // namespace engine
