#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/object.h"
#include "engine/base/ref.h"

/// What became of one ability offer: the abilities dealt, in card order, and those taken.
class ResultAbilitySelectionChoice : public virtual Object {
    QUOR_TYPE(ResultAbilitySelectionChoice);

public:
    enum class Result { Reroll = 0, FinalRoll = 1, Rejected = 2, NotAvailable = 3 };

    static constexpr const char* DATA_DEFAULT_EMPTY = R"({"data":[]})";
    static constexpr const char* DATA_DEFAULT_REJECTED = R"({"data":["rejected"]})";

    /// The deal was replaced by a reroll. An empty deal is a developer error, and gives a record without abilities.
    static Ref<ResultAbilitySelectionChoice> CreateReroll(const std::vector<std::string>& rolledIDs);
    static Ref<ResultAbilitySelectionChoice> CreateFinalRoll(const std::vector<std::string>& rolledIDs,
                                                             const OrderedSet<std::string>& selected);
    /// A reroll was offered and not taken.
    static Ref<ResultAbilitySelectionChoice> CreateRejected();
    static Ref<ResultAbilitySelectionChoice> CreateNotAvailable();

    /// The record as the room's analytics event carries it.
    std::string ToJson() const;

    Result GetResult() const { return m_Result; }
    const std::vector<std::string>& RolledIDs() const { return m_RolledIDs; }
    int Level() const { return m_Level; }

private:
    static Ref<ResultAbilitySelectionChoice> CreateRolled(Result result, const std::vector<std::string>& rolledIDs,
                                                          std::optional<OrderedSet<std::string>> selected);

    Result m_Result = Result::NotAvailable;
    std::vector<std::string> m_RolledIDs;
    std::optional<OrderedSet<std::string>> m_Selected;
    int m_Level = 0;
};

/// The ability offers of one room, one record for each kind of roll; a later record of a kind replaces the earlier.
class ResultAbilitySelectionDictionary : public virtual Object {
    QUOR_TYPE(ResultAbilitySelectionDictionary);

public:
    enum class RollType { LevelUp = 0, Ads = 1, Events = 2 };

    void Add(RollType type, const Ref<ResultAbilitySelectionChoice>& choice);
    /// A new `NotAvailable` record when none is stored.
    Ref<ResultAbilitySelectionChoice> GetByRollType(RollType type) const;
    void Reset() { m_AbilitySelectionResult.clear(); }

private:
    OrderedMap<RollType, Ref<ResultAbilitySelectionChoice>> m_AbilitySelectionResult;
};
