#pragma once

#include <cstdint>
#include <string>

#include "data/tables/data_row.h"
#include "liveops/challenges/challenge_check.h"

class AccountPropertyData;
class IAccountPropertyContext;
class IChallengeInfo;

/// The generation of the registry of tables that a look-up made now may be kept for; 0, which never matches, in the
/// authoring tool, which records every look-up of a table and so must always look again.
uint64_t KeptTableGeneration();

/// The part that the challenge rows of tasks, achievements and events share: up to two conditions, which decide
/// whether an update of the row's property counts, and by how much.
class BaseChallengeData : public DataBin {
    QUOR_TYPE(BaseChallengeData);

public:
    /// How a counted update changes the progress: by adding its delta, or by setting the progress to it.
    enum class PropertyProgress { Add = 0, Set = 1 };

    /// With no condition every update counts 1; with one, its delta; with two, the larger. An empty ID, or one that
    /// names no row, is passed over.
    static bool IsConditionMet(const std::string& condition01, const std::string& condition02,
                               const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                               const Ref<IAccountPropertyContext>& context, int32_t& delta);
    static bool CanProgressOnStart(const std::string& condition01, const std::string& condition02);

    const std::string& Condition01() const { return m_Condition01; }
    const std::string& Condition02() const { return m_Condition02; }

    bool IsConditionMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                        const Ref<IAccountPropertyContext>& context, int32_t& delta) const;
    /// The same, with what the update offers found once for every challenge that it is offered to.
    bool IsConditionMet(const ChallengeFacts& facts, const IChallengeInfo* challenge, int32_t& delta) const {
        return Check().IsMet(facts, challenge, delta);
    }
    bool CanProgressOnStart() const;
    /// Whether its conditions' answer may depend on the challenge asked for; see `ConditionCheck::AsksChallenge`.
    bool AsksChallenge() const { return Check().AsksChallenge(); }

protected:
    /// The property row of that ID, found once for each load of the tables: it is asked on every hit. None for an
    /// unknown ID.
    const Ref<AccountPropertyData>& PropertyNamed(const std::string& id) const {
        return m_PropertyGeneration == DBManager::Generation() ? m_Property : FindProperty(id);
    }

    std::string m_Condition01;
    std::string m_Condition02;

private:
    /// The conditions resolved, again after each load of the tables.
    const ChallengeCheck& Check() const { return m_CheckGeneration == DBManager::Generation() ? m_Check : Resolve(); }
    const ChallengeCheck& Resolve() const;
    const Ref<AccountPropertyData>& FindProperty(const std::string& id) const;

    mutable ChallengeCheck m_Check;
    /// The generation of the registry of tables that `m_Check` was resolved in; 0 before the first and in the authoring
    /// tool, which records every look-up of a table and so must always look again.
    mutable uint64_t m_CheckGeneration = 0;
    mutable Ref<AccountPropertyData> m_Property;
    mutable uint64_t m_PropertyGeneration = 0;
};
