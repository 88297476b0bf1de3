#pragma once

#include "data/requirements/context_requirement.h"
#include "items/keys/key_count_requirement.h"

/// The requirements that decide whether a news row is shown, evaluated without arguments when the news are chosen.
class INewsRequirementData : public virtual IContextRequirementData {};
class NewsRequirementData : public ContextRequirementData, public virtual INewsRequirementData {};

class NewsRequirementDB : public DataBaseBin<NewsRequirementDB, INewsRequirementData> {
public:
    std::string SheetName() const override { return "NewsRequirementData"; }
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// Met while the chapter's completion equals Variable02. A chapter that is not in the table is an error, and not met.
class NewsRequirementData_ChapterComplete : public NewsRequirementData {
    QUOR_TYPE(NewsRequirementData_ChapterComplete);

public:
    bool Evaluate(const RequirementArgs& args = {}) const override;

private:
    std::string m_Variable01;
    bool m_Variable02 = true;
};

class NewsRequirementData_AlwaysTrue : public ContextRequirementData_AlwaysTrue, public virtual INewsRequirementData {};
class NewsRequirementData_AlwaysFalse : public ContextRequirementData_AlwaysFalse,
                                        public virtual INewsRequirementData {};
class NewsRequirementData_And : public ContextRequirementData_And<NewsRequirementDB, INewsRequirementData> {};
class NewsRequirementData_Or : public ContextRequirementData_Or<NewsRequirementDB, INewsRequirementData> {};
class NewsRequirementData_Not : public ContextRequirementData_Not<NewsRequirementDB, INewsRequirementData> {};
class NewsRequirementData_KeyCount : public ContextRequirementData_KeyCount, public virtual INewsRequirementData {};
class NewsRequirementData_IsTavorin : public ContextRequirementData_IsTavorin, public virtual INewsRequirementData {};
class NewsRequirementData_IsAndroid : public ContextRequirementData_IsAndroid, public virtual INewsRequirementData {};
class NewsRequirementData_IsIOS : public ContextRequirementData_IsIOS, public virtual INewsRequirementData {};
