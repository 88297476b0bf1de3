/*
 * Turns infix tokens into postfix with an output list and a stack. Literals and identifiers go
 * straight to the output, while operators, function names and open parentheses are held until a
 * later token or the end releases them. Names get a prefix on the way, so a call can be told from
 * a value without its neighbours. For example, 1 + 2 * 3 becomes 1 2 3 * +.
 */
#include "act/equations/parser.h"

#include <charconv>

#include "act/equations/equation.h"
#include "act/equations/operator.h"

namespace Equations::Parser {
namespace {

/// The postfix texts so far, and the operators, functions and parentheses that still wait for their operands.
class Yard {
public:
    void Emit(std::string text) { m_Output.push_back(std::move(text)); }
    void Hold(std::string text) { m_Stack.push_back(std::move(text)); }

    // Earlier operators that bind tightly enough must leave before the new one is held: in 8 - 3 -
    // 2 the second minus sends out the first, which gives 8 3 - 2 -. An open parenthesis on top
    // stops the loop.
    void HoldOperator(const std::string& symbol) {
        while (!m_Stack.empty() && Operator::IsOperator(m_Stack.back()) && YieldsTo(symbol, m_Stack.back())) EmitTop();
        Hold(symbol);
    }

    // The parenthesis itself stays on the stack, because after a comma the next argument still
    // needs it.
    void EmitUntilParenthesis(const char* error) {
        while (!m_Stack.empty() && m_Stack.back() != "(") EmitTop();
        if (m_Stack.empty()) throw EquationException(error);
    }

    void CloseParenthesis() {
        EmitUntilParenthesis("Mismatched parentheses");
        m_Stack.pop_back();
        // A function right below the parenthesis now has all its arguments in the output, so
        // max(1, 2) becomes 1 2 f_max.
        if (!m_Stack.empty() && IsFunction(m_Stack.back())) EmitTop();
    }

    std::vector<std::string> Finish() {
        while (!m_Stack.empty()) EmitTop();
        return std::move(m_Output);
    }

private:
    // On equal precedence a left-associative symbol lets the earlier one go first, so 2 ^ 3 ^ 2
    // groups as (2 ^ 3) ^ 2.
    static bool YieldsTo(std::string_view symbol, std::string_view earlier) {
        const int order = Operator::ComparePrecedence(symbol, earlier);
        return Operator::GetAssociation(symbol) == Association::Left ? order <= 0 : order < 0;
    }

    void EmitTop() {
        Emit(std::move(m_Stack.back()));
        m_Stack.pop_back();
    }

    std::vector<std::string> m_Output;
    std::vector<std::string> m_Stack;
};

} // namespace

std::vector<std::string> InfixToPostfix(std::span<const std::string> tokens) {
    Yard yard;
    for (size_t index = 0; index < tokens.size(); ++index) {
        const std::string& token = tokens[index];
        if (IsLiteral(token)) {
            yard.Emit(token);
        } else if (IsFunctionSeparator(token)) {
            yard.EmitUntilParenthesis("Ran out of tokens");
        } else if (IsUnaryMinus(tokens, index)) {
            // This test precedes the general operator test, which "-" would also pass. A prefix
            // operator has no left operand, so it releases nothing: 2 * -3 becomes 2 3 -u *.
            yard.Hold(std::string(Operator::UnaryMinus));
        } else if (Operator::IsOperator(token)) {
            yard.HoldOperator(token);
        } else if (token == "(") {
            yard.Hold(token);
        } else if (token == ")") {
            yard.CloseParenthesis();
        } else if (IsFunction(tokens, index)) {
            yard.Hold(ToFunctionToken(token));
        } else {
            yard.Emit(ToIdentifierToken(token));
        }
    }
    return yard.Finish();
}

std::optional<double> ParseLiteral(std::string_view text) {
    double number = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, number);
    // from_chars stops at the first character it can't use, so the end check rejects 1.2.3. It
    // also reads "inf" and "nan", hence the finite check.
    if (error != std::errc() || end != last || !std::isfinite(number)) return std::nullopt;
    return number;
}

bool IsLiteral(std::string_view text) {
    return ParseLiteral(text).has_value();
}

bool IsFunctionSeparator(std::string_view text) {
    return text == ",";
}

// After an operand or a closing parenthesis the minus is binary.
bool IsUnaryMinus(std::span<const std::string> tokens, size_t index) {
    if (tokens[index] != "-") return false;
    if (index == 0) return true;
    const std::string& previous = tokens[index - 1];
    return Operator::IsOperator(previous) || previous == "(" || IsFunctionSeparator(previous);
}

bool IsFunction(std::string_view text) {
    return text.starts_with(Constants::FUNCTION_PREFIX);
}

// Works on raw tokens by looking one ahead; the other overload needs a text that already has its
// prefix.
bool IsFunction(std::span<const std::string> tokens, size_t index) {
    return index + 1 < tokens.size() && tokens[index + 1] == "(";
}

std::string ToFunctionToken(std::string_view name) {
    return std::string(Constants::FUNCTION_PREFIX).append(name);
}

std::string ToIdentifierToken(std::string_view name) {
    return std::string(Constants::IDENTIFIER_PREFIX).append(name);
}

} // namespace Equations::Parser
