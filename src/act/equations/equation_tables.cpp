/*
 * Connects data rows to the expression language. Importing a row compiles its source and keeps the
 * error text for validation, while the function and identifier tables bind themselves in
 * `OnInitialize`, so that equations can find names defined in data. Calling such a function stores
 * the arguments under their names and evaluates the row's equation with them. The argument map and
 * the running flag belong to the row, so two calls of one row must not overlap.
 */
#include "act/equations/equation_tables.h"

#include "data/authoring/validate_attributes.h"
#include "engine/base/format.h"
#include "engine/base/scoped_value.h"
#include "engine/reflect/register.h"

using Equations::EquationException;

QUOR_REGISTER(EquationSourceData) {
    type.Abstract();
    QUOR_FIELDS(m_Equation, m_EquationCreateException);
    QUOR_METHOD(ImportSource);
}

QUOR_REGISTER(FunctionData) {
    QUOR_FIELD(m_Arity).Mark(Data::Validate::Int::MinAttribute(1));
    QUOR_FIELDS(m_ArgumentAliases);
    QUOR_METHOD(ImportArg0Alias);
    QUOR_METHOD(ImportArg1Alias);
    QUOR_METHOD(ImportArg2Alias);
    QUOR_METHOD(ImportArg3Alias);
    QUOR_METHOD(ImportArg4Alias);
}

QUOR_REGISTER(IdentifierData) {
    QUOR_FIELDS(m_Value);
}

QUOR_REGISTER(EquationData) {}

QUOR_REGISTER(FunctionDB) {}
QUOR_REGISTER(IdentifierDB) {}
QUOR_REGISTER(EquationDB) {}

void EquationSourceData::ImportSource(const std::string& text) {
    try {
        m_Equation = Equation::Create(text);
        // A successful import also removes the error left by an earlier one.
        m_EquationCreateException.clear();
    } catch (const EquationException& error) {
        m_EquationCreateException = Concat("Cannot parse Equation: ", error.what());
    }
}

double EquationSourceData::EvaluateSource(const Equations::Identifiers& identifiers) const {
    if (!m_Equation) throw EquationException(Concat("Evaluation error: '", m_ID, "' has no equation"));
    return m_Equation->Evaluate(identifiers);
}

std::string FunctionData::GetArgName(int index) const {
    // Only the first five arguments can have an alias. With the aliases "x" and "", index 0 gives
    // "x", index 1 gives "arg1", and index 5 gives "arg5".
    const bool hasAlias = index >= 0 && index < CountOf(m_ArgumentAliases) && !At(m_ArgumentAliases, index).empty();
    return hasAlias ? At(m_ArgumentAliases, index) : Format("arg{0}", index);
}

double FunctionData::Evaluate(Equations::Arguments arguments) const {
    // Must come before the arguments are stored: a nested call of the same row would overwrite the
    // values that the outer one is still using.
    if (m_Running) throw EquationException(Concat("Evaluation error: function '", m_ID, "' calls itself"));
    // The flag is restored on leaving the scope, even by an exception, so one failed evaluation
    // does not block later calls.
    const engine::ScopedValue running(m_Running, true);
    for (int index = 0; index < m_Arity; ++index) m_Arguments[GetArgName(index)] = At(arguments, index);
    return EvaluateSource(m_Arguments);
}

std::string FunctionData::OnDataValidate() {
    std::set<const FunctionData*> visited;
    // Finds cycles through other functions too, before any evaluation runs into them.
    if (Calls(*this, visited)) return Concat("Function '", m_ID, "' calls itself");
    return EquationSourceData::OnDataValidate();
}

bool FunctionData::Calls(const FunctionData& target, std::set<const FunctionData*>& visited) const {
    // Each function is searched only once, so a cycle that does not include `target` also ends: if
    // A calls B, and B and C call each other, the search from A stops on meeting B again.
    if (!m_Equation || !visited.insert(this).second) return false;
    for (const auto& call : RowsOfType<Equations::Function>(m_Equation->Tokens())) {
        Ref<FunctionData> callee;
        // Built-in functions cannot lead back to a row, and a name without a row has nothing to
        // follow.
        if (call->IsBuiltIn() || !FunctionDB::TryGet(call->Value(), callee)) continue;
        // If f calls g and g calls f, the search from f enters g, finds a callee with the ID of f
        // and returns true.
        if (callee->ID() == target.ID() || callee->Calls(target, visited)) return true;
    }
    return false;
}

bool FunctionDB::TryGetFunction(std::string_view name, Equations::BuiltInFunction& function) const {
    Ref<FunctionData> row;
    if (name.empty() || !TryGetValue(name, row)) return false;
    // Binds the row's own `Evaluate`, so a call from an equation goes through the same self-call
    // check and argument names.
    function = {row->Arity(), Bind(row, &FunctionData::Evaluate)};
    return true;
}

void FunctionDB::OnInitialize() {
    Equations::Function::SetCustomBinding(this);
}

bool IdentifierDB::TryGetValue(std::string_view name, double& value) const {
    Ref<IdentifierData> row;
    // The `Ref` argument selects the table's own lookup, not this overload, which takes a
    // `double`.
    const bool found = !name.empty() && TryGetValue(name, row);
    // `value` is written on a miss as well, as 0, so only the returned flag tells a missing name
    // from a stored 0.
    value = found ? row->Value() : 0;
    return found;
}

void IdentifierDB::OnInitialize() {
    Equations::Identifier::SetCustomBinding(this);
}
