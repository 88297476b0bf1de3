/*
 * Makes one token from each postfix text and keeps their order, so the list can go straight to the
 * stack machine. A text of no known kind throws, so a returned result is never partial. `Compare`
 * serves the check whether two sources compile alike.
 */
#include "act/equations/compiler.h"

#include "act/equations/operator.h"
#include "act/equations/parser.h"
#include "act/equations/token.h"

namespace Equations {
namespace {

bool IsIdentifier(std::string_view text) {
    return text.starts_with(Constants::IDENTIFIER_PREFIX);
}

std::string_view RemoveIdentifierPrefix(std::string_view text) {
    return text.substr(Constants::IDENTIFIER_PREFIX.size());
}

std::string_view RemoveFunctionPrefix(std::string_view text) {
    return text.substr(Constants::FUNCTION_PREFIX.size());
}

Ref<Token> MakeToken(const std::string& text) {
    if (const std::optional<double> number = Parser::ParseLiteral(text)) return New<Literal>(text, *number);
    if (IsIdentifier(text)) return New<Identifier>(RemoveIdentifierPrefix(text));
    // Named functions lose their prefix here, while operators keep their text; both become
    // `Function` tokens, so evaluation needs no separate kind for operators.
    if (Parser::IsFunction(text)) return New<Function>(RemoveFunctionPrefix(text));
    if (Operator::IsOperator(text)) return New<Function>(text);
    throw EquationException("Invalid token: " + text);
}

bool AreAlike(const Token& left, const Token& right) {
    // `typeid` of the dereferenced tokens gives their actual classes, so an identifier and a
    // function with the same text still differ.
    return typeid(left) == typeid(right) && left.Value() == right.Value();
}

} // namespace

bool CompileResult::Compare(const TokenList& tokens) const {
    return std::ranges::equal(m_Tokens, tokens,
                              [](const Ref<Token>& left, const Ref<Token>& right) { return AreAlike(*left, *right); });
}

CompileResult Compiler::Compile(std::span<const std::string> postfix) {
    CompileResult result;
    for (const std::string& text : postfix) result.AddToken(MakeToken(text));
    return result;
}

} // namespace Equations
