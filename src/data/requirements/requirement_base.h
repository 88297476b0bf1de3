#pragma once

#include "data/requirements/requirement_operator.h"
#include "data/tables/collection_table.h"

/// One test of a requirement group. The "Type" cell "X" picks the class `XRequirement`.
class RequirementBaseData : public DataBin,
                            public virtual IDataGeneric,
                            public virtual IDataCollectionItem,
                            public virtual IDataValidate {
    QUOR_TYPE(RequirementBaseData);

public:
    using Operator = RequirementOperator;

    const std::string& GroupID() const { return m_GroupID; }
    const std::string& CollectionID() const override { return m_GroupID; }
    /// The localisation key of the row's text, if it has one, and the arguments of that text.
    virtual std::string Loc() const { return {}; }
    virtual std::vector<std::string> Vars() const { return {}; }
    /// Throws unless a kind overrides it.
    virtual bool Evaluate(const RequirementArgs& args) const;

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;
    std::string OnDataValidate() override;

protected:
    std::string m_GroupID;
};

/// A table of requirement groups.
class IRequirementDB : public virtual Object {
public:
    /// Whether every row of the group holds. An ID that names no group is met.
    virtual bool MeetsRequirements(std::string_view id, const RequirementArgs& args = {}) const = 0;
    virtual int GetRequirementsCount(std::string_view collectionID) const = 0;
};

/// What every table of requirement groups does, whatever its row class.
class RequirementTableBase : public DBCollectionBase, public IRequirementDB {
public:
    bool MeetsRequirements(std::string_view id, const RequirementArgs& args = {}) const override;
    int GetRequirementsCount(std::string_view collectionID) const override;
    /// The texts of the group's rows. Each one but that of the group's first row follows a space.
    std::string GetRequirementText(std::string_view id) const;
};

template <class TData>
using RequirementBaseCollection = DataCollection<TData>;
template <class TCollection>
using RequirementBaseCollections = DataCollections<TCollection>;

/// The base of a table of requirement groups; `TData` is a `RequirementBaseData`.
template <class TSingleton, class TData, class TCollection = RequirementBaseCollection<TData>>
using RequirementBaseDB = DBCollection<TSingleton, TData, TCollection, RequirementTableBase>;

/// A row that is available only while a requirement group is met.
class IRequired : public virtual Object {
public:
    virtual std::string RequirementCollectionID() const = 0;
};

/// Tells whether rows are available.
class IRequirementChecker : public virtual Object {
public:
    virtual bool MeetsRequirements(const Ref<IRequired>& required, const RequirementArgs& args = {}) const = 0;
    virtual int GetRequirementsCount(const Ref<IRequired>& required) const = 0;
};

/// Asks one table of requirement groups. A missing table or row throws `ArgumentNullException`.
class RequirementDataChecker : public IRequirementChecker {
public:
    explicit RequirementDataChecker(const Ref<IRequirementDB>& requirementDB);

    bool MeetsRequirements(const Ref<IRequired>& required, const RequirementArgs& args = {}) const override;
    int GetRequirementsCount(const Ref<IRequired>& required) const override;

private:
    Ref<IRequirementDB> m_RequirementDB;
};
