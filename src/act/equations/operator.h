#pragma once

#include <string_view>

namespace Equations {

enum class Association { Left = 0, Right = 1 };

/// How tightly an operator symbol binds, and to which side.
struct Operator {
    static constexpr std::string_view UnaryMinus = "-u";

    Equations::Association Association;
    int Precedence;

    static bool IsOperator(char character);
    static bool IsOperator(std::string_view text);
    /// These two throw for a text that is no operator.
    static Equations::Association GetAssociation(std::string_view text);
    static int ComparePrecedence(std::string_view left, std::string_view right);
};

} // namespace Equations
