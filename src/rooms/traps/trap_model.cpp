/*
 * Registers the trap model asset, with its two fields, and its dictionary types for reflection.
 */
#include "rooms/traps/trap_model.h"

#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/models/model_validation_info.h"

QUOR_REGISTER(SOTrapModel) {
    QUOR_FIELDS(m_RandomizeRotation, m_ValidationInfo);
}
QUOR_REGISTER(TrapModelKVPair) {}
QUOR_REGISTER(TrapModelDict) {}
