#pragma once

#include <string>
#include <variant>
#include <vector>

/// A number or text that is kept to fill a translation later. A number stays one, so forms like "{0:N0}" apply.
using TextArgument = std::variant<std::string, int64_t, float, double>;
using TextArguments = std::vector<TextArgument>;

/// `LocUtil::SafeFormat` with kept arguments.
std::string SafeFormatWith(std::string_view format, const TextArguments& arguments);
/// `LocUtil::Localize` with kept arguments.
std::string LocalizeWith(std::string_view key, const TextArguments& arguments);
