#pragma once

#include <string>

#include "data/tables/data_table.h"

/// Who may enter an A/B test. The "Type" column picks the kind; the server evaluates the rows, the client only carries
/// and checks them. Every kind has a row in the data.
class ABTestRequirementData : public DataBin, public virtual IDataGeneric {
    QUOR_TYPE(ABTestRequirementData);

public:
    enum class Condition { Equal = 0, GreaterThanEqual = 1, GreaterThan = 2, LesserThan = 3, LesserThanEqual = 4 };

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;
};

/// All of two to five other requirements.
class ABTestRequirementData_And : public ABTestRequirementData {
    QUOR_TYPE(ABTestRequirementData_And);

    std::string m_Variable01;
    std::string m_Variable02;
    std::string m_Variable03;
    std::string m_Variable04;
    std::string m_Variable05;
};

/// Any of two to five other requirements.
class ABTestRequirementData_Or : public ABTestRequirementData {
    QUOR_TYPE(ABTestRequirementData_Or);

    std::string m_Variable01;
    std::string m_Variable02;
    std::string m_Variable03;
    std::string m_Variable04;
    std::string m_Variable05;
};

/// A count of a key, compared.
class ABTestRequirementData_KeyCount : public ABTestRequirementData {
    QUOR_TYPE(ABTestRequirementData_KeyCount);

    Condition m_Variable01 = Condition::Equal;
    int m_Variable02 = 0;
    std::string m_Variable03;
};

/// A quality setting of the device.
class ABTestRequirementData_Quality : public ABTestRequirementData {
    QUOR_TYPE(ABTestRequirementData_Quality);

    std::string m_Variable01;
};

/// Where the player is.
class ABTestRequirementData_Location : public ABTestRequirementData {
    QUOR_TYPE(ABTestRequirementData_Location);

    std::string m_Variable01;
};

/// What the player has spent, compared.
class ABTestRequirementData_RealMoneySpent : public ABTestRequirementData {
    QUOR_TYPE(ABTestRequirementData_RealMoneySpent);

    Condition m_Variable01 = Condition::Equal;
    float m_Variable02 = 0;
};

/// How many steps of the campaign are complete, compared.
class ABTestRequirementData_CampaignComplete : public ABTestRequirementData {
    QUOR_TYPE(ABTestRequirementData_CampaignComplete);

    Condition m_Variable01 = Condition::Equal;
    int m_Variable02 = 0;
};

/// Whether the game runs in the streaming service's flavour.
class ABTestRequirementData_IsTavorin : public ABTestRequirementData {
    QUOR_TYPE(ABTestRequirementData_IsTavorin);

    bool m_Variable01 = false;
};

class ABTestRequirementDB : public DataBaseBin<ABTestRequirementDB, ABTestRequirementData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
