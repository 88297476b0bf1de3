#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Equations {

/// The prefixes that tell names apart between the parser and the compiler.
namespace Constants {
inline constexpr std::string_view FUNCTION_PREFIX = "f_";
inline constexpr std::string_view IDENTIFIER_PREFIX = "i_";
} // namespace Constants

/// Reorders token texts from infix to postfix with the shunting-yard algorithm.
namespace Parser {

std::vector<std::string> InfixToPostfix(std::span<const std::string> tokens);

/// The number that the whole text stands for. Words such as "nan" and "inf" are names, not numbers.
std::optional<double> ParseLiteral(std::string_view text);
bool IsLiteral(std::string_view text);
bool IsFunctionSeparator(std::string_view text);
bool IsUnaryMinus(std::span<const std::string> tokens, size_t index);
bool IsFunction(std::string_view text);
bool IsFunction(std::span<const std::string> tokens, size_t index);
std::string ToFunctionToken(std::string_view name);
std::string ToIdentifierToken(std::string_view name);

} // namespace Parser
} // namespace Equations
