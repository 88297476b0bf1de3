#pragma once

#include <string_view>

namespace Equations {

struct BuiltInFunction;

/// The operator or built-in function of that name, or null.
const BuiltInFunction* FindBuiltInFunction(std::string_view name);

/// The constant of that name, or null.
const double* FindBuiltInIdentifier(std::string_view name);

} // namespace Equations
