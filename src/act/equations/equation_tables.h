#pragma once

#include <array>
#include <set>

#include "act/equations/token.h"
#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"

/// A row whose "Source" column is compiled at import.
class EquationSourceData : public DataBin, public virtual IDataValidate {
    QUOR_TYPE(EquationSourceData);

public:
    std::string OnDataValidate() override { return m_EquationCreateException; }

protected:
    /// Throws when the source is blank or did not compile.
    double EvaluateSource(const Equations::Identifiers& identifiers) const;

    Ref<Equation> m_Equation;

private:
    void ImportSource(const std::string& text);

    std::string m_EquationCreateException;
};

/// A function that designers define. Its ID is its name.
class FunctionData : public EquationSourceData {
    QUOR_TYPE(FunctionData);

public:
    int Arity() const { return m_Arity; }
    /// The argument's alias, or else "arg0", "arg1" and so on.
    std::string GetArgName(int index) const;
    /// Throws when the function comes to call itself: with no lazy branches, that could never end.
    double Evaluate(Equations::Arguments arguments) const;

    std::string OnDataValidate() override;

private:
    void ImportArg0Alias(const std::string& alias) { m_ArgumentAliases[0] = alias; }
    void ImportArg1Alias(const std::string& alias) { m_ArgumentAliases[1] = alias; }
    void ImportArg2Alias(const std::string& alias) { m_ArgumentAliases[2] = alias; }
    void ImportArg3Alias(const std::string& alias) { m_ArgumentAliases[3] = alias; }
    void ImportArg4Alias(const std::string& alias) { m_ArgumentAliases[4] = alias; }

    bool Calls(const FunctionData& target, std::set<const FunctionData*>& visited) const;

    int m_Arity = 1;
    std::array<std::string, 5> m_ArgumentAliases;
    mutable Equations::Identifiers m_Arguments;
    mutable bool m_Running = false;
};

/// The functions that equations can call besides the built-in ones.
class FunctionDB : public DataBaseBin<FunctionDB, FunctionData>, public Equations::IFunctionBinding {
public:
    bool TryGetFunction(std::string_view name, Equations::BuiltInFunction& function) const override;

private:
    void OnInitialize() override;
};

/// A named value that designers define. Its ID is its name.
class IdentifierData : public DataBin {
    QUOR_TYPE(IdentifierData);

public:
    double Value() const { return m_Value; }

private:
    double m_Value = 0;
};

/// The names that equations can use besides the caller's and the constants.
class IdentifierDB : public DataBaseBin<IdentifierDB, IdentifierData>, public Equations::IIdentifierBinding {
public:
    using DBDict::TryGetValue;
    bool TryGetValue(std::string_view name, double& value) const override;

private:
    void OnInitialize() override;
};

/// A named equation.
class EquationData : public EquationSourceData {
public:
    /// Empty when the source is blank or did not compile.
    const Ref<Equation>& GetEquation() const { return m_Equation; }
    double Evaluate(const Equations::Identifiers& identifiers) const { return EvaluateSource(identifiers); }
};

class EquationDB : public DataBaseBin<EquationDB, EquationData> {};
