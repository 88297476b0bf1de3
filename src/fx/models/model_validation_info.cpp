/*
 * Registers the budget's three limits as fields of the reflected type.
 */
#include "fx/models/model_validation_info.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ModelValidationInfo) {
    QUOR_FIELDS(m_MaxVertexCount, m_MaxTransparentVertexCount, m_MaxMaterialCount);
}
