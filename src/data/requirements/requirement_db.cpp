#include "data/requirements/requirement_db.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(RequirementData) {}

QUOR_REGISTER(RequirementDB) {
    type.Mark(DatabaseSourceAttribute{"RequirementData.xlsx"});
}
