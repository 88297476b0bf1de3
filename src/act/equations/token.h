#pragma once

#include <span>
#include <string>
#include <string_view>

#include "act/equations/equation.h"
#include "engine/base/delegate.h"

namespace Equations {

/// The arguments of a call, in the order they were written.
using Arguments = std::span<const double>;

/// The values of one evaluation, in storage that the evaluator provides.
class ValueStack {
public:
    explicit ValueStack(double* storage) : m_Storage(storage) {}

    size_t Count() const { return m_Count; }
    void Push(double value) { m_Storage[m_Count++] = value; }
    /// The popped values stay readable until the next push.
    Arguments Pop(int count);

private:
    double* m_Storage;
    size_t m_Count = 0;
};

/// Something an equation can call.
struct BuiltInFunction {
    int Arity = 0;
    Delegate<double(Arguments)> Function;
};

/// Supplies named values that are neither the caller's nor constants.
class IIdentifierBinding : public virtual Object {
public:
    virtual bool TryGetValue(std::string_view name, double& value) const = 0;
};

/// Supplies functions that are not built in.
class IFunctionBinding : public virtual Object {
public:
    virtual bool TryGetFunction(std::string_view name, BuiltInFunction& function) const = 0;
};

/// One step of a compiled equation.
class Token : public virtual Object {
    QUOR_TYPE(Token);

public:
    explicit Token(std::string_view value) : m_Value(value) {}

    const std::string& Value() const { return m_Value; }
    virtual std::string ToString() const = 0;
    /// Pops what it needs and returns the value to push.
    virtual double Evaluate(ValueStack& stack, const Identifiers& identifiers) const = 0;

protected:
    Token() = default;

    std::string m_Value;
};

/// A number.
class Literal final : public Token {
    QUOR_TYPE(Literal);

public:
    Literal() = default;
    Literal(std::string_view text, double literal) : Token(text), m_Literal(literal) {}

    std::string ToString() const override;
    double Evaluate(ValueStack&, const Identifiers&) const override { return m_Literal; }

private:
    double m_Literal = 0;
};

/// A named value: the caller's, a constant, or one from the custom binding, in that order.
class Identifier final : public Token {
public:
    Identifier() = default;
    using Token::Token;

    static void SetCustomBinding(const Ref<IIdentifierBinding>& binding);

    std::string ToString() const override { return m_Value; }
    double Evaluate(ValueStack& stack, const Identifiers& identifiers) const override;
};

/// A call of an operator, a built-in function, or one from the custom binding, in that order.
class Function final : public Token {
public:
    Function() = default;
    using Token::Token;

    static void SetCustomBinding(const Ref<IFunctionBinding>& binding);

    bool IsBuiltIn() const;
    std::string ToString() const override { return m_Value + "()"; }
    double Evaluate(ValueStack& stack, const Identifiers& identifiers) const override;

private:
    double CallCustom(ValueStack& stack) const;

    /// Found at the first call; the built-in functions never change.
    mutable const BuiltInFunction* m_BuiltIn = nullptr;
};

/// A token together with its position in a list.
struct SerializedToken {
    int m_Index = 0;
};

template <class TToken>
struct SerializedTokenT : SerializedToken {
    Ref<TToken> m_Token;
};

using SerializedFunction = SerializedTokenT<Function>;
using SerializedIdentifier = SerializedTokenT<Identifier>;
using SerializedLiteral = SerializedTokenT<Literal>;

} // namespace Equations
