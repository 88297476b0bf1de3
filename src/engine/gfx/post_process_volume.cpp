/*
 * Registers the effect names and the volume's effect list for reflection.
 */
#include "engine/gfx/post_process_volume.h"

#include "engine/reflect/register.h"

QUOR_ENUM(engine::PostEffect, Bloom, DepthOfField, Vignette, ColorGrading);

QUOR_REGISTER(engine::PostProcessVolume) {
    QUOR_FIELDS(m_Effects);
}
