/*
 * Refuses reversed bounds on construction; equal bounds pass and hold one integer.
 */
#include "core/util/range.h"

#include "engine/base/exception.h"

Range::Range(int32_t min, int32_t max) : Min(min), Max(max) {
    if (min > max) throw engine::OutOfRangeException("min can not be larger than max (Parameter 'min')");
}
