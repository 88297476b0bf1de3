#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "engine/base/containers.h"

class AbilityData;
class AbilitySetCollection;

/// How often the run has gained each ability, as a roll sees it. A snapshot: it does not change while a roll runs.
class AbilityRollContext : public virtual Object {
public:
    void SetAbilityCount(const std::string& id, int count) { m_AbilityCounts[id] = count; }
    /// 0 for an ability never gained.
    int GetAbilityCount(std::string_view id) const;

private:
    OrderedMap<std::string, int> m_AbilityCounts;
};

/// One row of an ability set: an ability with its weight, or a nested set that stands for one of its own rows.
class AbilitySetData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(AbilitySetData);

public:
    /// One candidate of a roll: the row it came from (for a nested set, the row drawn inside it), its ability and
    /// that row's weight.
    struct WheightedAbilityData {
        std::string AbilitySetId;
        Ref<::AbilityData> AbilityData;
        float Wheight = 0;

        bool operator==(const WheightedAbilityData&) const = default;
    };

    using Collection = AbilitySetCollection;

    const std::string& CollectionID() const override { return m_SetID; }
    const std::string& SetID() const { return m_SetID; }
    const std::string& AbilityID() const { return m_AbilityID; }
    const std::string& AbilitySetID() const { return m_AbilitySetID; }
    float Weight() const { return m_Weight; }
    bool HasNestedSet() const { return !m_AbilitySetID.empty(); }
    /// None when the row names no ability, or one that the table lacks.
    Ref<::AbilityData> AbilityData() const;
    /// The nested set, or none.
    Ref<AbilitySetCollection> AbilitySet() const;

    /// Whether a weight can ever be picked.
    static bool HasWeightToRoll(float weight);
    /// The abilities that this row stands for, nested sets opened in order; none when a nested set is missing.
    std::optional<std::vector<Ref<::AbilityData>>> GetAllAbilities() const;
    /// The candidate that this row gives under `context`; a nested set draws one of its rows now.
    static bool TryGetWeightedAbilityData(const AbilitySetData& row, const AbilityRollContext* context,
                                          WheightedAbilityData& candidate);

    std::string OnDataValidate() override;

private:
    std::string m_AbilityID;
    std::string m_AbilitySetID;
    std::string m_SetID;
    float m_Weight = 0;
};

/// The rows of one ability set, in table order.
class AbilitySetCollection : public DataCollection<AbilitySetData> {
    QUOR_TYPE(AbilitySetCollection);
};

class AbilitySetDB : public DataBaseWithCollectionAndDictionaryBin<AbilitySetDB, AbilitySetData, AbilitySetCollection> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// Rolls distinct abilities from the candidates of one set, by weight, from the run's seeded stream, so that the same
/// run seed and room give the same offers.
class AbilitySet : public virtual Object {
public:
    using Candidate = AbilitySetData::WheightedAbilityData;

    /// The most pick attempts in one roll.
    static constexpr int MAX_ROLLS = 1000;

    /// Every row that gives a candidate under `context` adds it; an equal candidate is not added twice.
    AbilitySet(const std::vector<Ref<AbilitySetData>>& rows, const AbilityRollContext* context);

    const std::vector<Candidate>& AllAbilities() const { return m_AllAbilities; }

    /// Exactly `count` abilities. Those in `abilitiesToAvoid` come last, and when too few can be picked the default
    /// ability fills the rest; a roll never fails. A set with fewer candidates than `count` is an error of the
    /// caller's: it is logged, and the roll goes on and fills.
    std::vector<Ref<AbilityData>> Roll(int count, const AbilityRollContext* context,
                                       const OrderedSet<std::string>* abilitiesToAvoid);

    static bool CanRollAbility(const Candidate& candidate, const AbilityRollContext* context);
    /// 0 uses: never; negative: always; else while the run has gained it fewer times.
    static bool CanRollAbility(int abilityMaxUses, std::string_view abilityDataId, const AbilityRollContext* context);

private:
    bool TryPick(const AbilityRollContext* context, Ref<AbilityData>& picked);

    std::vector<Candidate> m_AllAbilities;
    std::vector<Candidate> m_AvailableAbilitiesToRoll;
};
