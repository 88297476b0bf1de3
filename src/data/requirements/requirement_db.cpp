/*
 * Registers the table of requirement groups with its source workbook, and gathers the tables its
 * validation depends on from the marks that requirement kinds carry.
 */
#include "data/requirements/requirement_db.h"

#include "core/types/type_utility.h"
#include "engine/reflect/register.h"

void RequirementDB::AddValidationDependencies(TypeList& dependencies) {
    for (const engine::Type* kind : TypeUtility::GetTypesWithAttribute(TypeOf<RequirementValidationDependencies>()))
        kind->FindMark<RequirementValidationDependencies>()->Add(dependencies);
}

QUOR_REGISTER(RequirementData) {}

QUOR_REGISTER(RequirementDB) {
    type.Mark(DatabaseSourceAttribute{"RequirementData.xlsx"});
}
