/*
 * Registers the achievement tiers and their table for reflection, and names the tables that
 * validating them depends on.
 */
#include "liveops/challenges/achievement_data.h"

#include "account/account_property_data.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "liveops/challenges/challenge_condition_data.h"

using namespace Data::Validate;

QUOR_REGISTER(AchievementChallengeData) {}

QUOR_REGISTER(AchievementChallengeDB) {
    // The achievements list every collection.
    type.Mark(EveryRowReachedAttribute{});
}

// Tiers refer to properties, reward dispensers and conditions by ID, so these tables are needed to
// check them.
void AchievementChallengeDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<AccountPropertyDB>());
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<ChallengeConditionDB>());
}
