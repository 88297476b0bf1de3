#pragma once

#include "data/requirements/requirement_db.h"

/// Holds when a fact of the build equals the row's "ReqVar01".
class BuildFactRequirement : public RequirementData {
    QUOR_TYPE(BuildFactRequirement);

public:
    bool Evaluate(const RequirementArgs&) const final { return Fact() == m_Value; }

private:
    virtual bool Fact() const = 0;
    void ImportReqVar01(bool value) { m_Value = value; }

    bool m_Value = false;
};

class IsAndroidRequirement : public BuildFactRequirement {
    bool Fact() const override;
};

class IsIOSRequirement : public BuildFactRequirement {
    bool Fact() const override;
};

class IsTavorinRequirement : public BuildFactRequirement {
    bool Fact() const override;
};

class AlwaysTrueRequirement : public RequirementData {
public:
    bool Evaluate(const RequirementArgs&) const override { return true; }
};

/// A store row's requirement that the store is ready to sell, which it always is once it can be asked.
class StoreReadyRequirement : public RequirementData {
public:
    bool Evaluate(const RequirementArgs&) const override { return true; }
};

class AlwaysFalseRequirement : public RequirementData {
public:
    bool Evaluate(const RequirementArgs&) const override { return false; }
};
