/*
 * Registers both vector records with reflection, field by field, by name.
 */
#include "core/util/geometry/vector_records.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(Triple) {
    QUOR_FIELDS(a, b, c);
}

QUOR_REGISTER(Core::Double) {
    QUOR_FIELDS(a, b);
}
