/*
 * Registers the row kinds of the mob and trigger requirement tables and holds the tests with logic
 * of their own. A mob test takes the `MobData` row from argument 0 and compares one of its values
 * with the fields of the requirement row. The chapter test ignores its arguments and asks the
 * chapter director, which is why both tables can use it. Fields are registered on the abstract
 * bases, so the concrete kinds add nothing here.
 */
#include "combat/enemies/mobs/mob_requirements.h"

#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "run/chapter_director.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(MobRequirementData) {}
QUOR_REGISTER(MobRequirementDB) {}
QUOR_REGISTER(TriggerRequirementData) {}
QUOR_REGISTER(TriggerRequirementDB) {}
QUOR_REGISTER(ContextRequirementData_BattleChapter) {
    type.Abstract();
    QUOR_FIELDS(m_Variable01, m_Variable02);
}
QUOR_REGISTER(BaseMobRequirementData) {
    type.Abstract();
}
QUOR_REGISTER(BaseMobRequirementData_UnitProperty) {
    type.Abstract();
    QUOR_FIELDS(m_Mask);
    // All five columns feed one mask, so their order does not matter and a property given twice
    // changes nothing.
    QUOR_METHOD(ImportVariable01);
    QUOR_METHOD(ImportVariable02);
    QUOR_METHOD(ImportVariable03);
    QUOR_METHOD(ImportVariable04);
    QUOR_METHOD(ImportVariable05);
}
QUOR_REGISTER(BaseMobRequirementData_MobType) {
    type.Abstract();
    QUOR_FIELDS(m_Variable01);
}
QUOR_REGISTER(BaseMobRequirementData_Size) {
    type.Abstract();
    QUOR_FIELDS(m_Variable01);
}
QUOR_REGISTER(MobRequirementData_AlwaysTrue) {}
QUOR_REGISTER(MobRequirementData_AlwaysFalse) {}
QUOR_REGISTER(MobRequirementData_And) {}
QUOR_REGISTER(MobRequirementData_Or) {}
QUOR_REGISTER(MobRequirementData_Not) {}
QUOR_REGISTER(MobRequirementData_KeyCount) {}
QUOR_REGISTER(MobRequirementData_IsTavorin) {}
QUOR_REGISTER(MobRequirementData_IsAndroid) {}
QUOR_REGISTER(MobRequirementData_IsIOS) {}
QUOR_REGISTER(MobRequirementData_BattleChapter) {}
QUOR_REGISTER(MobRequirementData_UnitProperty) {}
QUOR_REGISTER(MobRequirementData_MobType) {}
QUOR_REGISTER(MobRequirementData_Size) {}
QUOR_REGISTER(TriggerRequirementData_AlwaysTrue) {}
QUOR_REGISTER(TriggerRequirementData_AlwaysFalse) {}
QUOR_REGISTER(TriggerRequirementData_And) {}
QUOR_REGISTER(TriggerRequirementData_Or) {}
QUOR_REGISTER(TriggerRequirementData_Not) {}
QUOR_REGISTER(TriggerRequirementData_KeyCount) {}
QUOR_REGISTER(TriggerRequirementData_IsTavorin) {}
QUOR_REGISTER(TriggerRequirementData_IsAndroid) {}
QUOR_REGISTER(TriggerRequirementData_IsIOS) {}
QUOR_REGISTER(TriggerRequirementData_BattleChapter) {}

void MobRequirementDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<MobTypeDB>());
}

// The index counts from 0, so the first campaign chapter gives 1. An index of -1, for a chapter
// outside the campaign, gives 0 and so stays apart from the -1 returned without a run.
int ContextRequirementData_BattleChapter::CurrentCampaignNumber() {
    const Ref<ChapterDirector> director = Director::Get<ChapterDirector>();
    const Ref<IChapterData> chapter = director ? director->GetChapterData() : nullptr;
    if (!chapter) return -1;
    return CampaignDB::CampaignIndexForChapter(*chapter) + 1;
}

// Without a run the test fails before the operator is looked at, whichever operator the row holds.
// A chapter outside the campaign is still compared, as 0, so an `Equal` row with 0 matches it.
bool ContextRequirementData_BattleChapter::Evaluate(const RequirementArgs&) const {
    const int number = CurrentCampaignNumber();
    return number >= 0 && EvaluateOperator(static_cast<float>(number), m_Variable01, static_cast<float>(m_Variable02));
}

bool BaseMobRequirementData_UnitProperty::Evaluate(const RequirementArgs& args) const {
    const Ref<MobData> mob = RequirementArg<MobData>(args, 0);
    return mob && HasAnyProperty(mob->Properties(), m_Mask);
}

bool BaseMobRequirementData_MobType::Evaluate(const RequirementArgs& args) const {
    const Ref<MobData> mob = RequirementArg<MobData>(args, 0);
    return mob && mob->MobType() == m_Variable01;
}

bool BaseMobRequirementData_Size::Evaluate(const RequirementArgs& args) const {
    const Ref<MobData> mob = RequirementArg<MobData>(args, 0);
    return mob && mob->Size() == m_Variable01;
}
