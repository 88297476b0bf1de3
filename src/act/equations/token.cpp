/*
 * Evaluates the steps of an equation against a value stack. An identifier searches its sources in
 * turn, and a function pops its arguments and calls a built-in or bound delegate; each returns its
 * result and leaves the push to the caller. The two custom bindings are shared by all tokens, so
 * setting one affects every later evaluation.
 */
#include "act/equations/token.h"

#include "act/equations/built_ins.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(Equations::Token) {
    QUOR_FIELDS(m_Value);
}

QUOR_REGISTER(Equations::Literal) {
    QUOR_FIELDS(m_Literal);
}

QUOR_REGISTER(Equations::Identifier) {}
// The cached m_BuiltIn is not registered, since IsBuiltIn can find it again from the name.
QUOR_REGISTER(Equations::Function) {}

namespace Equations {
namespace {

Ref<IIdentifierBinding> s_IdentifierBinding;
Ref<IFunctionBinding> s_FunctionBinding;

} // namespace

// Returns a view into the storage without copying: after pushes of 7, 2 and 3, Pop(2) gives 2, 3
// and leaves 7. A negative count is taken as 0.
Arguments ValueStack::Pop(int count) {
    const auto size = static_cast<size_t>(std::max(count, 0));
    if (size > m_Count) throw EquationException("Evaluation error: too few arguments");
    m_Count -= size;
    return {m_Storage + m_Count, size};
}

std::string Literal::ToString() const {
    return fmt::to_string(m_Literal);
}

void Identifier::SetCustomBinding(const Ref<IIdentifierBinding>& binding) {
    s_IdentifierBinding = binding;
}

double Identifier::Evaluate(ValueStack&, const Identifiers& identifiers) const {
    if (const double* value = identifiers.Find(m_Value)) return *value;
    if (const double* constant = FindBuiltInIdentifier(m_Value)) return *constant;
    double value = 0;
    if (s_IdentifierBinding && s_IdentifierBinding->TryGetValue(m_Value, value)) return value;
    throw EquationException("Identifier not found: " + m_Value);
}

void Function::SetCustomBinding(const Ref<IFunctionBinding>& binding) {
    s_FunctionBinding = binding;
}

bool Function::IsBuiltIn() const {
    // Only a hit is remembered, so a custom function repeats this search at each call.
    if (!m_BuiltIn) m_BuiltIn = FindBuiltInFunction(m_Value);
    return m_BuiltIn != nullptr;
}

double Function::Evaluate(ValueStack& stack, const Identifiers&) const {
    if (!IsBuiltIn()) return CallCustom(stack);
    Arguments arguments = stack.Pop(m_BuiltIn->Arity);
    return m_BuiltIn->Function.CallUnchecked<double, Arguments>(arguments);
}

double Function::CallCustom(ValueStack& stack) const {
    BuiltInFunction function;
    if (!s_FunctionBinding || !s_FunctionBinding->TryGetFunction(m_Value, function)) {
        throw EquationException("Invalid Function Token: " + m_Value);
    }
    // The arity comes from the binding's answer, so the pop has to follow the lookup.
    const Arguments arguments = stack.Pop(function.Arity);
    if (!function.Function) throw EquationException("Function '" + m_Value + "' has a null Func");
    return function.Function(arguments);
}

} // namespace Equations
