/*
 * Enters each enabled mask in its object's parts, a `Mask` as `ShapeMask` and a `RectMask` as
 * `ClipMask`. The clipping itself is done by whoever reads those slots, as the pointer raycast
 * does.
 */
#include "engine/ui/graphics/mask.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(engine::Mask) {
    QUOR_FIELDS(m_ShowGraphic);
}

QUOR_REGISTER(engine::RectMask) {}

namespace engine {

void Mask::OnEnable() {
    UiBehaviour::OnEnable();
    Occupy(&UiParts::ShapeMask, true);
}

void Mask::OnDisable() {
    UiBehaviour::OnDisable();
    Occupy(&UiParts::ShapeMask, false);
}

void RectMask::OnEnable() {
    UiBehaviour::OnEnable();
    Occupy(&UiParts::ClipMask, true);
}

void RectMask::OnDisable() {
    UiBehaviour::OnDisable();
    Occupy(&UiParts::ClipMask, false);
}

} // namespace engine
