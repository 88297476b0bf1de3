/*
 * Formats the message and throws when `At` is given a bad index.
 */
#include "engine/base/containers.h"

#include <fmt/format.h>

#include "engine/base/exception.h"

void engine::detail::ThrowIndexOutOfRange(int64_t index, size_t size) {
    throw OutOfRangeException(fmt::format("Index {} is outside a list of {} items", index, size));
}
