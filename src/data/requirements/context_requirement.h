#pragma once

#include <set>

#include "data/requirements/requirement_operator.h"
#include "data/tables/data_table.h"

// A feature's family of context requirements is a row interface, a registered row base that is named like the sheet,
// and one registered class `<row base>_<kind>` for each kind that it offers:
//
//     class INewsRequirementData : public virtual IContextRequirementData {};
//     class NewsRequirementData : public ContextRequirementData, public virtual INewsRequirementData {};
//     class NewsRequirementDB : public DataBaseBin<NewsRequirementDB, INewsRequirementData> { /* SheetName() */ };
//     class NewsRequirementData_And : public ContextRequirementData_And<NewsRequirementDB, INewsRequirementData> {};
//     class NewsRequirementData_IsIOS : public ContextRequirementData_IsIOS, public virtual INewsRequirementData {};

/// A test of a context that the caller hands in, keyed by its own ID.
class IContextRequirementData : public virtual IDataDictItem, public virtual IDataGeneric {
public:
    virtual bool Evaluate(const RequirementArgs& args = {}) const = 0;
};

/// The base of all context requirement rows.
class ContextRequirementData : public DataBin, public virtual IContextRequirementData {
public:
    using Operator = RequirementOperator;

    /// Throws unless a kind overrides it.
    bool Evaluate(const RequirementArgs& args = {}) const override;
    /// Looks for `<class>_<type>`, from the class named like the sheet up through its bases.
    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

    static bool TryGetRequirementTypeFromData(const engine::Type& requirementType, const std::string& dataType,
                                              const engine::Type*& dataRequirementType);
};

/// A row that combines other rows of its own table. One that depends on itself logs an error and is not met.
class ContextRequirementOperator : public ContextRequirementData, public virtual IDataValidate {
public:
    bool Evaluate(const RequirementArgs& args = {}) const final;
    std::string OnDataValidate() final;

    bool TryGetRequirement(const std::string& requirementID, Ref<IContextRequirementData>& data) const;
    bool TryEvaluateRequirementID(const std::string& requirementID, bool& result, const RequirementArgs& args) const;

protected:
    /// The IDs of the rows that it combines, and how many of the first of them may not be blank.
    struct Operands {
        std::vector<std::string> IDs;
        size_t Mandatory;
    };

    virtual const engine::Type& TableType() const = 0;
    virtual Operands GetOperands() const = 0;
    virtual bool Combine(const RequirementArgs& args) const = 0;

    /// Empty when the table is not loaded.
    Ref<DBDictBase> Table() const;

private:
    bool DependsOn(const std::string& id, std::set<std::string>& visited) const;

    mutable bool m_Evaluating = false;
};

/// The opposite of one row; true when that row is missing.
class ContextRequirementNot : public ContextRequirementOperator {
    QUOR_TYPE(ContextRequirementNot);

    Operands GetOperands() const final { return {{m_RequirementID}, 1}; }
    bool Combine(const RequirementArgs& args) const final;
    void ImportVariable01(const std::string& id) { m_RequirementID = id; }

    std::string m_RequirementID;
};

/// Combines two to five rows. All are evaluated, up to the first optional one that is blank or missing.
class ContextRequirementList : public ContextRequirementOperator {
    QUOR_TYPE(ContextRequirementList);

protected:
    Operands GetOperands() const final;
    /// How many of the optional rows answer `wanted`.
    int CountOptional(bool wanted, const RequirementArgs& args) const;

    std::string m_Variable01;
    std::string m_Variable02;
    std::string m_Variable03;
    std::string m_Variable04;
    std::string m_Variable05;
};

/// Holds when all do. A missing mandatory row counts as false.
class ContextRequirementAnd : public ContextRequirementList {
    bool Combine(const RequirementArgs& args) const final;
};

/// Holds when any does. A missing mandatory row is a developer error, and counts as false.
class ContextRequirementOr : public ContextRequirementList {
    bool Combine(const RequirementArgs& args) const final;
    bool EvaluateMandatory(const std::string& id, const RequirementArgs& args) const;
};

/// Ties a combinator to a table and to that table's row interface.
template <class TOperator, class TTable, class TRow>
class ContextRequirementOperatorT : public TOperator, public virtual TRow {
    const engine::Type& TableType() const final { return TypeOf<TTable>(); }
};

template <class TTable, class TRow>
using ContextRequirementData_Not = ContextRequirementOperatorT<ContextRequirementNot, TTable, TRow>;
template <class TTable, class TRow>
using ContextRequirementData_And = ContextRequirementOperatorT<ContextRequirementAnd, TTable, TRow>;
template <class TTable, class TRow>
using ContextRequirementData_Or = ContextRequirementOperatorT<ContextRequirementOr, TTable, TRow>;

class ContextRequirementData_IsAndroid : public ContextRequirementData {
public:
    bool Evaluate(const RequirementArgs& args = {}) const override;
};

class ContextRequirementData_IsIOS : public ContextRequirementData {
public:
    bool Evaluate(const RequirementArgs& args = {}) const override;
};

class ContextRequirementData_IsTavorin : public ContextRequirementData {
public:
    bool Evaluate(const RequirementArgs& args = {}) const override;
};

class ContextRequirementData_AlwaysTrue : public ContextRequirementData {
public:
    bool Evaluate(const RequirementArgs& = {}) const override { return true; }
};

class ContextRequirementData_AlwaysFalse : public ContextRequirementData {
public:
    bool Evaluate(const RequirementArgs& = {}) const override { return false; }
};
