/*
 * Holds the conditions that news rows name by requirement ID, read from the same workbook as the
 * news. NewsManager::Choose looks a row's condition up and calls Evaluate; only the chapter
 * condition has its own logic here.
 */
#include "liveops/news/news_requirement_data.h"

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "liveops/news/news_data.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(NewsRequirementData) {}
QUOR_REGISTER(NewsRequirementDB) {
    type.Mark(DatabaseSourceAttribute{NewsData::Workbook});
}
QUOR_REGISTER(NewsRequirementData_ChapterComplete) {
    QUOR_FIELDS(m_Variable01, m_Variable02);
}
// The empty bodies add no fields of their own; these conditions take their behaviour from the
// shared context requirement classes.
QUOR_REGISTER(NewsRequirementData_AlwaysTrue) {}
QUOR_REGISTER(NewsRequirementData_AlwaysFalse) {}
QUOR_REGISTER(NewsRequirementData_And) {}
QUOR_REGISTER(NewsRequirementData_Or) {}
QUOR_REGISTER(NewsRequirementData_Not) {}
QUOR_REGISTER(NewsRequirementData_KeyCount) {}
QUOR_REGISTER(NewsRequirementData_IsTavorin) {}
QUOR_REGISTER(NewsRequirementData_IsAndroid) {}
QUOR_REGISTER(NewsRequirementData_IsIOS) {}

void NewsRequirementDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ChapterDataDB>());
}

// With Variable02 false the condition holds until the chapter is complete: false == false is true.
// An unknown chapter must return before that comparison, or it could pass as not completed.
bool NewsRequirementData_ChapterComplete::Evaluate(const RequirementArgs&) const {
    if (!ChapterDataDB::Contains(m_Variable01)) {
        Core::DebugUtil::DevException(Concat("[NewsRequirementData] ChapterRequirement ", ID(),
                                             " could not find chapter ", m_Variable01, " in the ChapterDB"));
        return false;
    }
    return QuorAccount::Progress()->IsChapterComplete(m_Variable01) == m_Variable02;
}
