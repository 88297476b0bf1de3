#pragma once

#include <string>
#include <vector>

#include "core/services/director.h"
#include "engine/base/containers.h"
#include "engine/base/exception.h"

class AbilityData;
class AbilityRollContext;
class AbilitySet;

/// The abilities that the run has gained, and the rolls that offer new ones: at level-ups from the chapter's set, in
/// wave choices and reward tables from named sets. Created on first use in a battle; it restores the stored run's
/// counts, so a resumed run keeps counting towards each ability's limit. Main thread only.
class AbilityManager : public IDirector {
    QUOR_TYPE(AbilityManager);

public:
    const OrderedMap<std::string, int>& AbilityCounts() const { return m_AbilityCounts; }
    /// A copy of the counts.
    Ref<AbilityRollContext> GetRollContext() const;

    /// `count` abilities of the named set, built with the current counts. A missing set is a developer error, and
    /// gives default abilities where it returns; a roll never fails.
    std::vector<Ref<AbilityData>> Roll(const std::string& abilitySetID, int count, bool useAvoidList);
    /// The level-up offer: from the chapter's set, avoiding what earlier rolls offered.
    std::vector<Ref<AbilityData>> RollChapterAbilities(int count);
    std::vector<Ref<AbilityData>> RollWithAvoidList(AbilitySet& set, int count, const AbilityRollContext& context);
    /// The level-up menu and the wheel NPC start afresh when they open.
    void ClearAlreadySeenAbilities() { m_AlreadySeenAbilities.clear(); }
    const OrderedSet<std::string>& AlreadySeenAbilities() const { return m_AlreadySeenAbilities; }

    /// Counts the gain and announces `AbilityAquired`, which gives it to every ability collection in the battle.
    void AddAbility(const Ref<AbilityData>& ability);
    bool HasAbility(std::string_view id) const { return m_AbilityCounts.contains(id); }
    int GetAbilityCount(std::string_view id) const;
    const std::vector<std::string>& AbilityOrder() const { return m_AbilityOrder; }
    /// The 1-based places in the gain order at which the ability stands.
    std::vector<int> GetSelectionOrderForAbility(std::string_view id) const;

    void OnCreate() override;

private:
    OrderedMap<std::string, int> m_AbilityCounts;
    std::vector<std::string> m_AbilityOrder;
    Ref<AbilitySet> m_ChapterAbilitySet;
    OrderedSet<std::string> m_AlreadySeenAbilities;
};

/// The base of what an ability upgrade keeps through a resumed run, stored with the run under the ability's ID.
class AbilityStateBase : public virtual Object {
    QUOR_TYPE(AbilityStateBase);
};

namespace ability_state_detail {
/// The stored state of that ID when it is a `type`; otherwise `fresh`, which is stored.
Ref<AbilityStateBase> Restore(const std::string& abilityID, const engine::Type& type,
                              const Ref<AbilityStateBase>& fresh);
} // namespace ability_state_detail

/// What one ability upgrade keeps through a resumed run.
template <class T>
class AbilityState {
public:
    /// Takes the state stored under the ID, or stores a new one there.
    void Initalize(const std::string& abilityID) {
        m_State = Cast<T>(ability_state_detail::Restore(abilityID, TypeOf<T>(), New<T>()));
    }
    T& Value() const {
        if (!m_State)
            throw engine::ArgumentNullException(
                "AbilityState.Value can not access this property without calling Initalize");
        return *m_State;
    }
    bool IsInitialized() const { return !m_State.IsEmpty(); }

private:
    Ref<T> m_State;
};
