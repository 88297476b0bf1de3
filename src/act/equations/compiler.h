#pragma once

#include <span>
#include <string>

#include "act/equations/equation.h"

namespace Equations {

/// The tokens that the compiler made.
class CompileResult {
public:
    const TokenList& Tokens() const { return m_Tokens; }
    void AddToken(const Ref<Token>& token) { m_Tokens.push_back(token); }
    /// Whether both lists hold tokens of the same kinds and texts, in the same order.
    bool Compare(const TokenList& tokens) const;

private:
    TokenList m_Tokens;
};

/// Turns postfix texts into tokens.
namespace Compiler {
CompileResult Compile(std::span<const std::string> postfix);
}

} // namespace Equations
