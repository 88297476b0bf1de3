/*
 * Keeps an enabled graphic entered as its object's `Picture`, the slot in which pointer raycasts
 * look for it.
 */
#include "engine/ui/graphics/graphic.h"

#include "engine/gfx/material.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(engine::Graphic) {
    QUOR_FIELDS(m_Color, m_Material, m_RaycastTarget);
}

namespace engine {

void Graphic::OnEnable() {
    UiBehaviour::OnEnable();
    Occupy(&UiParts::Picture, true);
}

void Graphic::OnDisable() {
    UiBehaviour::OnDisable();
    Occupy(&UiParts::Picture, false);
}

} // namespace engine
