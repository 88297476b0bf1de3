/*
 * Looks up the features that code refers to by name, and checks the feature table's data.
 * OnDataValidate runs ValidateCondition row by row, then tests that the required IDs exist, and
 * returns the first error it meets. Conditions point at room lists and keys, so those tables are
 * declared as validation dependencies.
 */
#include "liveops/features/feature_token_data.h"

#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "run/chapters/chapter_room_list.h"

Ref<FeatureTokenData> FeatureTokenData::Events() {
    return FeatureTokenDB::Get(EventsName);
}

Ref<FeatureTokenData> FeatureTokenData::TasksAndAchievements() {
    return FeatureTokenDB::Get(TasksAndAchievementsName);
}

Ref<FeatureTokenData> FeatureTokenData::DailyDash() {
    return FeatureTokenDB::Get(DailyDashName);
}

Ref<FeatureTokenData> FeatureTokenData::Workshop() {
    return FeatureTokenDB::Get(WorkshopName);
}

Ref<FeatureTokenData> FeatureTokenData::Consumables() {
    return FeatureTokenDB::Get(ConsumablesName);
}

Ref<FeatureTokenData> FeatureTokenData::ReshuffleAbilities() {
    return FeatureTokenDB::Get(ReshuffleAbilitiesName);
}

Ref<FeatureTokenData> FeatureTokenData::Dungeons() {
    return FeatureTokenDB::Get(DungeonsName);
}

Ref<FeatureTokenData> FeatureTokenData::Store() {
    return FeatureTokenDB::Get(StoreName);
}

std::string FeatureTokenData::ValidateCondition() const {
    // An empty value of a build condition has its own report, before the general one.
    if (m_ConditionType == ConditionType::TavorinBuild && m_ConditionValue.empty()) {
        return Format("token of type :{0} can not have empty condition value!", m_ConditionType);
    }
    // Every kind needs an integer value, so a text such as "abc" is reported here before the
    // condition key is looked at.
    int32_t value = 0;
    if (!engine::TryParse(m_ConditionValue, value)) {
        return m_ID + " : ValueForVisible and ValueForUnlocked should be set as Integer.";
    }
    const auto report = [this](std::string_view format) { return Format(format, m_ConditionType, m_ConditionKey); };
    switch (m_ConditionType) {
        case ConditionType::Days: return {};
        // FeatureManager treats any value but 0 as true, so 2 would act like 1 there; here it is
        // refused.
        case ConditionType::TavorinBuild:
            return value == 0 || value == 1 ? "" : "condition value is not a valid boolean value!";
        // The key has to name a room list, since FeatureManager asks the player's progress for the
        // room index under that key.
        case ConditionType::Room:
            if (ChapterRoomListDataDB::ContainsCollection(m_ConditionKey)) return {};
            return report("{0} : ConditionKey {1} for Type Room is Incorrect.");
        // The key-count kinds end here. An empty key is reported apart from an unknown one, and
        // being found in either the catalog or KeyDB is enough.
        default:
            if (m_ConditionKey.empty()) return report("{0} : ConditionKey {1} for Type Inventory Key is Empty.");
            if (KeyCatalog::CatalogContains(m_ConditionKey) || KeyDB::Contains(m_ConditionKey)) return {};
            return report("{0} : ConditionKey {1} for Type Inventory Key is Incorrect.");
    }
}

void FeatureTokenDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ChapterRoomListDataDB>());
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
    // Feature rows are keys themselves, so the catalog's dependencies may include this table. It
    // is taken out again to keep the table from depending on itself.
    std::erase(dependencies, &TypeOf<FeatureTokenDB>());
}

std::string FeatureTokenDB::OnDataValidate() {
    for (const Ref<FeatureTokenData>& row : m_List) {
        if (std::string error = row->ValidateCondition(); !error.empty()) return error;
    }
    return ValidateIDsExist(FeatureTokenData::VALIDATE_FEATURE_TOKEN_IDS_EXIST);
}

// GetLocal in FeatureManager parses a saved status from its text, so renaming an enumerator would
// leave texts saved under the old name unmatched.
QUOR_ENUM(FeatureTokenData::FeatureStatus, Hidden, Locked, Unlocked, None);
QUOR_ENUM(FeatureTokenData::ConditionType, Days, Room, KeyCGreater, KeyCGreaterEqual, KeyCEqual, KeyCLess,
          KeyCLessEqual, TavorinBuild);

QUOR_REGISTER(FeatureTokenData) {
    QUOR_FIELDS(m_Enabled, m_DeprecatedID, m_ConditionType, m_FeatureStatus, m_ConditionKey, m_ConditionValue,
                m_AnalyticsID, m_AnalyticsRequirment);
}

QUOR_REGISTER(FeatureTokenDB) {
    // Every feature token is tracked.
    type.Mark(EveryRowReachedAttribute{});
}
