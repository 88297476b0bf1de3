#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"

class RequirementData;

/// One variant of an A/B test and the test groups that it serves. The server assigns the players; the client only
/// carries and checks these rows, and sends them to the server with its other tables.
class ABTestData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(ABTestData);

public:
    const std::string& CollectionID() const override { return m_TestName; }
    const std::string& TestName() const { return m_TestName; }
    const std::string& Variant() const { return m_Variant; }
    const std::string& VariantForServer() const { return m_Variant; }
    /// The row of the eligibility table; may be blank.
    const std::string& ABTestRequirementID() const { return m_ABTestRequirementID; }
    /// One letter each.
    const std::vector<std::string>& TestGroups() const { return m_TestGroupList; }
    bool TryGetRequirements(Ref<DataCollection<RequirementData>>& collection) const;

    /// The first group that is neither a letter from A to T nor Z.
    std::string OnDataValidate() override;

private:
    /// Every character but space, "," and "_" is a group, so "A,B" and "AB" give the same two.
    void ImportTestGroups(const std::string& text);

    std::string m_TestName;
    std::string m_Variant = "Base";
    std::string m_ABTestRequirementID;
    std::vector<std::string> m_TestGroupList;
};

/// The A/B tests, each the rows of one test name. At most one may run.
class ABTestDB : public DataBaseWithCollectionBin<ABTestDB, ABTestData>, public virtual IDataValidate {
public:
    static constexpr const char* BaseVariant = "Base";

    /// The first test, when there is one.
    static bool TryGetActive(Ref<Collection>& test);

    void AddValidationDependencies(TypeList& dependencies) override;
    std::string OnDataValidate() override;
};

/// The rows of one test, and all tests.
using ABTestCollection = ABTestDB::Collection;
using ABTestCollections = ABTestDB::Collections;
