/*
 * Compiles formulas and runs them. A source passes through the lexer, the conversion to postfix
 * and the compiler, in that order, and `Create` keeps the resulting tokens, so evaluating does not
 * parse again. Errors at any stage surface as `EquationException`, which only `EqualsSource`
 * catches.
 */
#include "act/equations/equation.h"

#include "act/equations/compiler.h"
#include "act/equations/lexer.h"
#include "act/equations/parser.h"
#include "act/equations/token.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(Equations::Equation) {
    QUOR_FIELDS(m_Source, m_Tokens);
}

namespace Equations {
namespace {

CompileResult CompileSource(std::string_view source) {
    return Compiler::Compile(Parser::InfixToPostfix(Lexer::Analyze(source)));
}

/// Each token pushes one value, so `storage` needs room for as many values as there are tokens.
double Run(const TokenList& tokens, const Identifiers& identifiers, double* storage) {
    ValueStack stack(storage);
    // For the postfix `2 3 +`, the first two tokens push 2 and 3, then `+` takes both off and
    // pushes 5.
    for (const Ref<Token>& token : tokens) stack.Push(token->Evaluate(stack, identifiers));
    // An empty token list leaves no value and fails here, as does a list that leaves several.
    if (stack.Count() != 1) throw EquationException("Evaluation error");
    return storage[0];
}

} // namespace

Ref<Equation> Equation::Create(std::string_view source) {
    Ref<Equation> equation = New<Equation>();
    equation->m_Source = source;
    equation->m_Tokens = CompileSource(source).Tokens();
    return equation;
}

double Equation::Evaluate(const Identifiers& identifiers) const {
    return Evaluator::Evaluate(m_Tokens, identifiers);
}

bool Equation::EqualsSource(std::string_view source) const {
    try {
        return CompileSource(source).Compare(m_Tokens);
    } catch (const EquationException&) {
        // A source that does not compile equals no equation, not even one without tokens.
        return false;
    }
}

double Evaluator::Evaluate(const TokenList& tokens, const Identifiers& identifiers) {
    // Up to 128 tokens run without a heap allocation; with 129 the vector takes over. The array
    // needs no initial values, as a slot is pushed before it is read.
    std::array<double, 128> storage;
    if (tokens.size() <= storage.size()) return Run(tokens, identifiers, storage.data());
    std::vector<double> largeStorage(tokens.size());
    return Run(tokens, identifiers, largeStorage.data());
}

} // namespace Equations
