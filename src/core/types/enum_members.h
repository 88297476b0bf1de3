#pragma once

#include <string>
#include <typeinfo>
#include <vector>

/// The names of a registered enumeration's members, in ascending order of value.
std::vector<std::string> EnumMemberNames(const std::type_info& enumeration);
