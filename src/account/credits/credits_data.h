#pragma once

#include "data/tables/collection_table.h"
#include "data/tables/data_table.h"

/// One person in the credits.
class CreditsMemberData : public DataBin {
    QUOR_TYPE(CreditsMemberData);

public:
    /// Shown as it stands, in every language.
    const std::string& MemberName() const { return m_MemberName; }
    const std::string& JobLoc() const { return m_JobLoc; }

private:
    std::string m_MemberName;
    std::string m_JobLoc;
};

/// Everybody who is credited.
class CreditsMemberDB : public DataBaseBin<CreditsMemberDB, CreditsMemberData> {};

/// Puts one person into a group.
class CreditsGroupData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(CreditsGroupData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& GroupLoc() const { return m_GroupLoc; }
    /// None when the ID names no member.
    Ref<CreditsMemberData> CreditMember() const;

private:
    std::string m_GroupID;
    std::string m_GroupLoc;
    std::string m_CreditMemberID;
};

/// One collection for each group, titled by its first row.
class CreditsGroupDB : public DataBaseWithCollectionBin<CreditsGroupDB, CreditsGroupData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// Puts one group under a studio.
class CreditsStudioData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(CreditsStudioData);

public:
    const std::string& CollectionID() const override { return m_GroupID; }
    const std::string& StudioLoc() const { return m_StudioLoc; }
    Ref<CreditsGroupDB::Collection> CreditsGroupCollection() const;

private:
    std::string m_GroupID;
    std::string m_StudioLoc;
    std::string m_CreditsGroupID;
};

/// One collection for each studio, named by its first row.
class CreditsStudioDB : public DataBaseWithCollectionBin<CreditsStudioDB, CreditsStudioData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
