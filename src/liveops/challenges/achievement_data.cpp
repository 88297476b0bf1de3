#include "liveops/challenges/achievement_data.h"

#include "account/account_property_data.h"
#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "items/dispensers/item_dispenser_data.h"
#include "liveops/challenges/challenge_condition_data.h"

using namespace Data::Validate;

QUOR_REGISTER(AchievementChallengeData) {
    QUOR_FIELDS(m_SetID);
    QUOR_FIELD(m_PlayerProperty).Mark(String::ForeignKey<AccountPropertyDB>());
    QUOR_FIELDS(m_ModifyType, m_TargetValue);
    QUOR_FIELD(m_RewardDispenserID).Mark(String::ForeignKey<ItemDispenserDB>());
    QUOR_FIELDS(m_DescriptionLoc, m_ToastLoc);
}

QUOR_REGISTER(AchievementChallengeDB) {}

Ref<AccountPropertyData> AchievementChallengeData::Property() const {
    return AccountPropertyDB::GetOrDefault(m_PlayerProperty);
}

Ref<ItemDispenserData> AchievementChallengeData::Dispenser() const {
    return ItemDispenserDB::Get(m_RewardDispenserID);
}

void AchievementChallengeDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<AccountPropertyDB>());
    dependencies.push_back(&TypeOf<ItemDispenserDB>());
    dependencies.push_back(&TypeOf<ChallengeConditionDB>());
}
