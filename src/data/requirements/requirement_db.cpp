#include "data/requirements/requirement_db.h"

#include "engine/reflect/register.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"

void RequirementDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ChapterDataDB>());
    CampaignCatalog::AddValidationDependenciesAndSelf(dependencies);
}

QUOR_REGISTER(RequirementData) {}

QUOR_REGISTER(RequirementDB) {
    type.Mark(DatabaseSourceAttribute{"RequirementData.xlsx"});
}
