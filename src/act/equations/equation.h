#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "act/equations/identifiers.h"
#include "engine/base/exception.h"
#include "engine/base/ref.h"

namespace Equations {

class Token;
using TokenList = std::vector<Ref<Token>>;

/// Every error of the expression language, from lexing to evaluation.
class EquationException : public engine::Exception {
public:
    using Exception::Exception;
};

/// A formula from a data row, compiled once and stored with the row. It never changes after `Create`.
class Equation : public virtual Object {
    QUOR_TYPE(Equation);

public:
    static Ref<Equation> Create(std::string_view source);
    /// An equation without tokens, which cannot be evaluated.
    static Ref<Equation> EMPTY() { return New<Equation>(); }

    const std::string& Source() const { return m_Source; }
    const TokenList& Tokens() const { return m_Tokens; }

    /// The caller's names shadow the constants and the names defined in data.
    double Evaluate(const Identifiers& identifiers = {}) const;
    /// Whether `source` compiles to the same tokens.
    bool EqualsSource(std::string_view source) const;

private:
    std::string m_Source;
    TokenList m_Tokens;
};

/// The stack machine that runs tokens in postfix order.
namespace Evaluator {
double Evaluate(const TokenList& tokens, const Identifiers& identifiers);
}

} // namespace Equations

using Equations::Equation;
