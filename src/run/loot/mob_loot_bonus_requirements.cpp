/*
 * Decides whether a killed mob meets the condition attached to a loot bonus. The table finds a
 * row's kind among the classes registered here, and that kind's Evaluate answers for the kill. Two
 * of the checks defined here read the run's chapter or the account's progress and ignore the
 * arguments, while the dispenser check reads the mob passed as argument 0.
 */
#include "run/loot/mob_loot_bonus_requirements.h"

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "run/chapters/chapter_data.h"

// A new kind needs its own entry here, with QUOR_FIELDS when it declares fields itself, as
// ChapterRoomCompleted does.
QUOR_REGISTER(MobLootBonusRequirementData) {}
QUOR_REGISTER(MobLootBonusRequirementDB) {}
QUOR_REGISTER(MobLootBonusRequirementData_AlwaysFalse) {}
QUOR_REGISTER(MobLootBonusRequirementData_AlwaysTrue) {}
QUOR_REGISTER(MobLootBonusRequirementData_And) {}
QUOR_REGISTER(MobLootBonusRequirementData_Or) {}
QUOR_REGISTER(MobLootBonusRequirementData_Not) {}
QUOR_REGISTER(MobLootBonusRequirementData_IsAndroid) {}
QUOR_REGISTER(MobLootBonusRequirementData_IsIOS) {}
QUOR_REGISTER(MobLootBonusRequirementData_IsTavorin) {}
QUOR_REGISTER(MobLootBonusRequirementData_KeyCount) {}
QUOR_REGISTER(MobLootBonusRequirementData_BattleChapter) {}
QUOR_REGISTER(MobLootBonusRequirementData_ChapterRoomCompleted) {
    QUOR_FIELDS(m_Variable01, m_Variable02);
}
QUOR_REGISTER(MobLootBonusRequirementData_MobDataDispenserType) {
    QUOR_FIELDS(m_Variable01);
}
QUOR_REGISTER(MobLootBonusRequirementData_MobType) {}
QUOR_REGISTER(MobLootBonusRequirementData_Size) {}
QUOR_REGISTER(MobLootBonusRequirementData_UnitProperty) {}

void MobLootBonusRequirementDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<MobTypeDB>());
    dependencies.push_back(&TypeOf<ChapterDataDB>());
    dependencies.push_back(&TypeOf<KeyCatalog>());
}

bool MobLootBonusRequirementData_BattleChapter::Evaluate(const RequirementArgs&) const {
    const int number = CurrentCampaignNumber();
    // Without the lower bound, a number of 0 would pass a comparison such as "less than 5".
    return number >= 1 && EvaluateOperator(static_cast<float>(number), m_Variable01, static_cast<float>(m_Variable02));
}

bool MobLootBonusRequirementData_ChapterRoomCompleted::Evaluate(const RequirementArgs&) const {
    const Ref<AccountProgress> progress = QuorAccount::Progress<AccountProgress>();
    if (m_Variable02 == -1) return progress->IsChapterComplete(m_Variable01);
    // With a stored index of 3, a recorded room of 2 fails and 3 passes.
    return progress->GetRoomIndex(m_Variable01) >= m_Variable02;
}

bool MobLootBonusRequirementData_MobDataDispenserType::Evaluate(const RequirementArgs& args) const {
    const Ref<MobData> mob = RequirementArg<MobData>(args, 0);
    // A missing mob fails the check, even when the stored number is 0.
    return mob && static_cast<int>(mob->DispenserType()) == m_Variable01;
}
