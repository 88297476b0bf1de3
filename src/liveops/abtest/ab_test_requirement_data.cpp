#include "liveops/abtest/ab_test_requirement_data.h"

#include "data/authoring/validate_attributes.h"
#include "engine/reflect/register.h"
#include "fx/quality/quality_setting_data.h"
#include "items/keys/key_catalog.h"

using Data::Blanks;
using Data::Validate::String::ExistsInCatalog;
using Data::Validate::String::ForeignKey;

QUOR_ENUM(ABTestRequirementData::Condition, Equal, GreaterThanEqual, GreaterThan, LesserThan, LesserThanEqual);

QUOR_REGISTER(ABTestRequirementData) {
    type.Abstract();
}

QUOR_REGISTER(ABTestRequirementData_And) {
    QUOR_FIELD(m_Variable01).Mark(ForeignKey<ABTestRequirementDB>());
    QUOR_FIELD(m_Variable02).Mark(ForeignKey<ABTestRequirementDB>());
    QUOR_FIELD(m_Variable03).Mark(ForeignKey<ABTestRequirementDB>(Blanks::Allowed));
    QUOR_FIELD(m_Variable04).Mark(ForeignKey<ABTestRequirementDB>(Blanks::Allowed));
    QUOR_FIELD(m_Variable05).Mark(ForeignKey<ABTestRequirementDB>(Blanks::Allowed));
}

QUOR_REGISTER(ABTestRequirementData_Or) {
    QUOR_FIELD(m_Variable01).Mark(ForeignKey<ABTestRequirementDB>());
    QUOR_FIELD(m_Variable02).Mark(ForeignKey<ABTestRequirementDB>());
    QUOR_FIELD(m_Variable03).Mark(ForeignKey<ABTestRequirementDB>(Blanks::Allowed));
    QUOR_FIELD(m_Variable04).Mark(ForeignKey<ABTestRequirementDB>(Blanks::Allowed));
    QUOR_FIELD(m_Variable05).Mark(ForeignKey<ABTestRequirementDB>(Blanks::Allowed));
}

QUOR_REGISTER(ABTestRequirementData_KeyCount) {
    QUOR_FIELDS(m_Variable01, m_Variable02);
    QUOR_FIELD(m_Variable03).Mark(ExistsInCatalog<KeyCatalog>());
}

QUOR_REGISTER(ABTestRequirementData_Quality) {
    QUOR_FIELD(m_Variable01).Mark(ForeignKey<QualitySettingDB>());
}

QUOR_REGISTER(ABTestRequirementData_Location) {
    QUOR_FIELDS(m_Variable01);
}

QUOR_REGISTER(ABTestRequirementData_RealMoneySpent) {
    QUOR_FIELDS(m_Variable01, m_Variable02);
}

QUOR_REGISTER(ABTestRequirementData_CampaignComplete) {
    QUOR_FIELDS(m_Variable01, m_Variable02);
}

QUOR_REGISTER(ABTestRequirementData_IsTavorin) {
    QUOR_FIELDS(m_Variable01);
}

QUOR_REGISTER(ABTestRequirementDB) {}

const engine::Type* ABTestRequirementData::TypeNameToClassName(const std::string& type, const std::string&) const {
    return engine::TypeTable::Find("ABTestRequirementData_" + type);
}

void ABTestRequirementDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<QualitySettingDB>());
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}
