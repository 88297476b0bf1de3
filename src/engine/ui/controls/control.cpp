/*
 * Combines a control's own switch with the canvas groups on its object and above it: a single
 * group that is not interactable, at any height of the walk, refuses the input.
 */
#include "engine/ui/controls/control.h"

#include "engine/reflect/register.h"
#include "engine/ui/canvas_group.h"

QUOR_REGISTER(engine::Control) {
    type.Abstract();
    QUOR_FIELDS(m_Interactable);
}

namespace engine {

void Control::SetInteractable(bool interactable) {
    if (std::exchange(m_Interactable, interactable) != interactable) OnInteractableChanged();
}

bool Control::AcceptsInput() const {
    for (Ref<RectTransform> rect = GetRectTransform(); rect; rect = rect->ParentRect()) {
        if (rect->Parts().Group && !rect->Parts().Group->Interactable()) return false;
    }
    return m_Interactable;
}

} // namespace engine
