/*
 * Keeps the run's ability counts, gain order and the list of abilities already offered, and turns
 * set rolls into offers. OnCreate restores the counts before it builds the chapter's set, because
 * the set leaves out abilities that are at their limit. Each roll works on a fresh copy of the
 * counts, and rolls that use the avoid list add their results to it afterwards. AddAbility is
 * where a gain enters the counts, so later rolls see it.
 */
#include "combat/abilities/ability_manager.h"

#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_set.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "run/account_battle.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(AbilityManager) {}
QUOR_REGISTER(AbilityStateBase) {}

void AbilityManager::OnCreate() {
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    if (!battle) return;
    if (const Ref<BattleResult>& result = battle->Result()) {
        // One order entry per stored ability, however often it was gained.
        for (const auto& [id, count] : result->Abilities) {
            m_AbilityCounts[id] = count;
            m_AbilityOrder.push_back(id);
        }
    }
    Ref<ChapterData> chapter;
    // The chapter is read only after the context is found valid. On either failure the counts stay
    // restored but the chapter set stays empty, which RollChapterAbilities handles.
    if (!battle->ContextIsValid() || !ChapterDataDB::TryGet(battle->Chapter(), chapter)) return;
    const Ref<AbilityRollContext> context = GetRollContext();
    // Nested sets draw their row here, once, so chapter rolls keep choosing from the same
    // candidates until this object is replaced. Limits reached later are still applied, since each
    // roll passes current counts.
    m_ChapterAbilitySet = New<AbilitySet>(chapter->GetCampaignAbilitySet(), context.Get());
}

Ref<AbilityRollContext> AbilityManager::GetRollContext() const {
    const Ref<AbilityRollContext> context = New<AbilityRollContext>();
    for (const auto& [id, count] : m_AbilityCounts) context->SetAbilityCount(id, count);
    return context;
}

std::vector<Ref<AbilityData>> AbilityManager::Roll(const std::string& abilitySetID, int count, bool useAvoidList) {
    Ref<AbilitySetCollection> rows;
    if (!AbilitySetDB::TryGetCollection(abilitySetID, rows)) {
        Core::DebugUtil::DevException(
            Concat("Tried requesting an AbilitySet from with ID ", abilitySetID, " but it doesn't exist."));
        return std::vector<Ref<AbilityData>>(std::max(count, 0), AbilityData::DefaultAbility());
    }
    // Built anew on each call, so nested sets are drawn again, and those draws come before the
    // picks. The temporary context lasts long enough because the constructor does not keep it.
    AbilitySet set(rows->List(), GetRollContext().Get());
    const Ref<AbilityRollContext> context = GetRollContext();
    if (useAvoidList) return RollWithAvoidList(set, count, *context);
    return set.Roll(count, context.Get(), nullptr);
}

std::vector<Ref<AbilityData>> AbilityManager::RollChapterAbilities(int count) {
    if (!m_ChapterAbilitySet) {
        // Without a run there is no chapter to offer from; the cards still need filling.
        Core::DebugUtil::Warning("AbilityManager.RollChapterAbilities() there is no chapter ability set");
        // The empty set is kept, so the warning comes once. Rolling from it finds no candidates
        // and returns default abilities only.
        m_ChapterAbilitySet = New<AbilitySet>(std::vector<Ref<AbilitySetData>>(), nullptr);
    }
    return RollWithAvoidList(*m_ChapterAbilitySet, count, *GetRollContext());
}

std::vector<Ref<AbilityData>> AbilityManager::RollWithAvoidList(AbilitySet& set, int count,
                                                                const AbilityRollContext& context) {
    // The seen list is read during the roll and extended after it. With A and B seen, a roll of 3
    // from A, B, C and D gives C and D first, then A or B.
    std::vector<Ref<AbilityData>> rolled = set.Roll(count, &context, &m_AlreadySeenAbilities);
    for (const Ref<AbilityData>& ability : rolled) m_AlreadySeenAbilities.insert(ability->ID());
    return rolled;
}

void AbilityManager::AddAbility(const Ref<AbilityData>& ability) {
    Core::DebugUtil::ArgumentNullCheck(ability, "ability");
    if (!ability) return;
    // A first gain starts from 0 and becomes 1. Count and order are updated before the message, so
    // that its receivers read the new values.
    ++m_AbilityCounts[ability->ID()];
    m_AbilityOrder.push_back(ability->ID());
    BattleMessage::Route(BattleMessage::Type::AbilityAquired, ability);
}

int AbilityManager::GetAbilityCount(std::string_view id) const {
    const int* count = FindValue(m_AbilityCounts, id);
    return count ? *count : 0;
}

std::vector<int> AbilityManager::GetSelectionOrderForAbility(std::string_view id) const {
    std::vector<int> places;
    // For the order a, b, a, the ability a gives 1 and 3. An ability never gained gives an empty
    // list.
    for (int i = 0; i < CountOf(m_AbilityOrder); ++i) {
        if (m_AbilityOrder[i] == id) places.push_back(i + 1);
    }
    return places;
}

Ref<AbilityStateBase> ability_state_detail::Restore(const std::string& abilityID, const engine::Type& type,
                                                    const Ref<AbilityStateBase>& fresh) {
    const Ref<AccountBattle> battle = Director::Get<AccountBattle>();
    Ref<AbilityStateBase> stored;
    // The type test matters because AbilityState casts the result to its own type. A stored state
    // of another type is replaced by the fresh one; without a battle the fresh one is returned but
    // stored nowhere.
    if (battle && battle->TryGetAbilityState(abilityID, stored) && stored && stored->GetType().IsA(type)) return stored;
    if (battle) battle->SetAbilityState(abilityID, fresh);
    return fresh;
}
