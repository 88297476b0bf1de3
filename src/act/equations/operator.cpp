/*
 * Keeps one table of operator symbols, from which membership, associativity and precedence are all
 * answered.
 */
#include "act/equations/operator.h"

namespace Equations {
namespace {

const std::map<std::string_view, Operator>& Operators() {
    // The keys are views, so their text must outlive the table, as string literals do. The key
    // "-u" has two characters, so the single-character test cannot match it.
    static const std::map<std::string_view, Operator> s_Operators{
        {"+", {Association::Left, 0}},
        {"-", {Association::Left, 0}},
        {"*", {Association::Left, 5}},
        {"/", {Association::Left, 5}},
        {"%", {Association::Left, 5}},
        {"^", {Association::Left, 10}},
        {Operator::UnaryMinus, {Association::Right, 20}},
    };
    return s_Operators;
}

} // namespace

bool Operator::IsOperator(char character) {
    return IsOperator(std::string_view(&character, 1));
}

bool Operator::IsOperator(std::string_view text) {
    return Operators().contains(text);
}

Association Operator::GetAssociation(std::string_view text) {
    return Operators().at(text).Association;
}

int Operator::ComparePrecedence(std::string_view left, std::string_view right) {
    // '+' against '*' is 0 - 5, clamped to -1.
    return std::clamp(Operators().at(left).Precedence - Operators().at(right).Precedence, -1, 1);
}

} // namespace Equations
