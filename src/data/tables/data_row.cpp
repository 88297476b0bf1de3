/*
 * Registers the ID of an in-table row as a stored field.
 */
#include "data/tables/data_row.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(DataBin) {
    QUOR_FIELDS(m_ID);
}
