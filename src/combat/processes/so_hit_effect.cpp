/*
 * Registers the abstract hit effect and its flag enum for reflection.
 */
#include "combat/processes/so_hit_effect.h"

#include "engine/reflect/register.h"

QUOR_FLAG_ENUM(SOHitEffect::HitEffectType, None, Damage, Process, CCProcess);

QUOR_REGISTER(SOHitEffect) {
    type.Abstract();
    QUOR_FIELDS(m_EffectType);
}
