#include "engine/base/numeric.h"

#include "engine/base/exception.h"

void engine::detail::ThrowDivisionByZero() {
    throw ArgumentException("Division by zero");
}
