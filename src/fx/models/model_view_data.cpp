/*
 * Registers the row's two names; table and tree list no fields.
 */
#include "fx/models/model_view_data.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(ModelViewData) {
    QUOR_FIELDS(m_ModelAssetName, m_StageAssetName);
}

QUOR_REGISTER(ModelViewDB) {}

QUOR_REGISTER(ModelViewTree) {}
