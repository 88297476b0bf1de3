#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/tables/data_table.h"

class AccountPropertyData;
class ConditionCheck;
class HitInstance;
class IAccountPropertyContext;
class IChallengeInfo;

/// Decides whether one account-property update counts for a challenge, and by how much. The "Type" column picks the
/// kind; a kind's own values come from the columns "Var01" to "Var03". Rows are shared by every owner of challenges,
/// and an evaluation keeps nothing in them.
class ChallengeConditionData : public DataBin, public virtual IDataGeneric {
    QUOR_TYPE(ChallengeConditionData);

public:
    enum class Operator { Equal = 0, GreaterThanEqual = 1, GreaterThan = 2, LesserThan = 3, LesserThanEqual = 4 };

    /// The measured value is `a`, the row's threshold `b`. Throws `ArgumentException` for a value of no operator.
    static bool OperationCompare(float a, float b, Operator oper);

    const engine::Type* TypeNameToClassName(const std::string& type, const std::string& sheet) const override;

    /// Whether the account's state alone can meet it, with no update to look at.
    virtual bool CanProgressOnStart() const { return false; }
    /// `challenge`, `property` and `context` may each be empty. `delta` matters only when the answer is true. A
    /// context of the wrong type is reported once for the row and never meets it; nothing here throws for it.
    virtual bool IsMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                       const Ref<IAccountPropertyContext>& context, int32_t& delta) const;
    /// A kind that `ConditionCheck` can answer without asking the row sets it up here; the rest leave it as it is.
    virtual void Resolve(ConditionCheck& check) const {}
    /// Whether its answer to an update may differ from one challenge to the next, or asking for one challenge changes
    /// what it answers for the next: then every challenge asks it for itself. The rest answer an update alike for
    /// every challenge, which may then share one answer.
    virtual bool DependsOnChallenge() const { return false; }
    /// As `WrongContext`, for a check that answers for the row.
    void ReportWrongContext(const IAccountPropertyContext& context, std::string_view expected) const {
        WrongContext(context, expected);
    }

protected:
    /// Reports, the first time for this row, that it was handed a context of another type. Answers false.
    bool WrongContext(const IAccountPropertyContext& context, std::string_view expected) const;
    /// The hit of a "Hits" or "Kills" update; none for no context, a hit without a kind or taker, or a context of
    /// another type, which is reported as `WrongContext` does.
    const HitInstance* HitOf(const Ref<IAccountPropertyContext>& context) const;

private:
    mutable bool m_ReportedWrongContext = false;
};

class ChallengeConditionDB;

/// Declares a kind's override of `IsMet`, whose parameters every kind shares.
#define QUOR_CONDITION_IS_MET                                                                  \
    bool IsMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property, \
               const Ref<IAccountPropertyContext>& context, int32_t& delta) const override
/// Declares a kind's override of `Resolve`.
#define QUOR_CONDITION_RESOLVE void Resolve(ConditionCheck& check) const override

/// The condition row that an ID names, found once for each load of the condition table: conditions are asked on every
/// hit. Empty for an empty ID, or one that names no row.
class ChallengeConditionLink {
public:
    const ChallengeConditionData* Find(const std::string& id) const {
        return m_Generation == DBManager::Generation() ? m_Row.Get() : Search(id);
    }

private:
    const ChallengeConditionData* Search(const std::string& id) const;

    /// The generation of the registry of tables that `m_Row` was found in; 0 before the first search and in the
    /// authoring tool, which records every look-up of a table and so must always search.
    mutable uint64_t m_Generation = 0;
    mutable Weak<ChallengeConditionData> m_Row;
};

/// The base of the kinds that combine two conditions, or three, named in "Var01" to "Var03"; the third may be blank.
class ChallengeConditionDataGroup : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataGroup);

public:
    /// A group asked as a row (one that names itself) may hold any part.
    bool DependsOnChallenge() const override { return true; }

protected:
    /// Whether part `index` (0 to 2) is met. A part that names no row was reported by validation and is never met.
    bool IsPartMet(int index, const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                   const Ref<IAccountPropertyContext>& context, int32_t& delta) const;
    bool CanPartProgressOnStart(int index) const;
    bool HasThirdPart() const { return !m_ConditionID3.empty(); }
    /// Resolves the parts into the check, as `ChallengeConditionDataAND` (`any` false) or `ChallengeConditionDataOR`
    /// join them.
    void ResolveParts(ConditionCheck& check, bool any) const;

private:
    void ImportVar01(const std::string& id) { m_ConditionID1 = id; }
    void ImportVar02(const std::string& id) { m_ConditionID2 = id; }
    void ImportVar03(const std::string& id) { m_ConditionID3 = id; }
    const ChallengeConditionData* Part(int index) const;

    std::string m_ConditionID1;
    std::string m_ConditionID2;
    std::string m_ConditionID3;
    ChallengeConditionLink m_Part1;
    ChallengeConditionLink m_Part2;
    ChallengeConditionLink m_Part3;
};

/// Met when all of its two or three conditions are, with a delta of 1 whatever theirs are.
class ChallengeConditionDataAND : public ChallengeConditionDataGroup {
    QUOR_TYPE(ChallengeConditionDataAND);

public:
    bool CanProgressOnStart() const override;
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;
};

/// Met when any of its conditions is, in order, with the delta of the first that is.
class ChallengeConditionDataOR : public ChallengeConditionDataGroup {
    QUOR_TYPE(ChallengeConditionDataOR);

public:
    bool CanProgressOnStart() const override;
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;
};

/// Always met; counts the account's level, from 1.
class ChallengeConditionDataAccountLevelCount : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataAccountLevelCount);

public:
    bool CanProgressOnStart() const override { return true; }
    QUOR_CONDITION_IS_MET;
};

/// Always met, with a delta of 1.
class ChallengeConditionDataChapterIsComplete : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataChapterIsComplete);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;
};

/// Always met; counts the days in a row on which the player logged in.
class ChallengeConditionDataConsecutiveLoginCount : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataConsecutiveLoginCount);

public:
    bool CanProgressOnStart() const override { return true; }
    QUOR_CONDITION_IS_MET;
};

/// Met once a login day for each challenge, which keeps the day it last counted in the account's preferences.
class ChallengeConditionDataDailyLogin : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataDailyLogin);

public:
    bool CanProgressOnStart() const override { return true; }
    bool DependsOnChallenge() const override { return true; }
    QUOR_CONDITION_IS_MET;
};

/// Met from the account's second day on.
class ChallengeConditionDataNotFirstAccountDay : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataNotFirstAccountDay);

public:
    bool CanProgressOnStart() const override { return true; }
    QUOR_CONDITION_IS_MET;
};

/// Met by a reward sequence whose chest has a tag, or is a certain model.
class ChallengeConditionDataRewardSequenceModel : public ChallengeConditionData, public virtual IDataValidate {
    QUOR_TYPE(ChallengeConditionDataRewardSequenceModel);

public:
    QUOR_CONDITION_IS_MET;
    std::string OnDataValidate() override;

private:
    void ImportVar01(const std::string& tag) { m_Tag = tag; }
    void ImportVar02(const std::string& model) { m_ModelAsset = model; }

    std::string m_Tag;
    std::string m_ModelAsset;
};

/// Met by a purchase of one store item. Validation refuses a row that names none, which would be met by any.
class ChallengeConditionDataStorePurchase : public ChallengeConditionData, public virtual IDataValidate {
    QUOR_TYPE(ChallengeConditionDataStorePurchase);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;
    std::string OnDataValidate() override;

private:
    void ImportVar01(const std::string& item) { m_ItemID = item; }

    std::string m_ItemID;
};

/// Counts what a transaction gains, loses, or both, of one or two items.
class ChallengeConditionDataTransaction : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataTransaction);

public:
    enum class Direction { Gain = 0, Loss = 1, Both = 2 };

    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(const std::string& item) { m_ItemID1 = item; }
    void ImportVar02(const std::string& item) { m_ItemID2 = item; }
    void ImportVar03(Direction direction) { m_ItemDirection = direction; }

    std::string m_ItemID1;
    std::string m_ItemID2;
    Direction m_ItemDirection = Direction::Both;
};

// The kinds Gear and EquippedGearCount are in meta/gear/gear_conditions.h.
// The kind WorkshopRewards is in meta/workshop/workshop_rewards_condition.h.
// The kind Outfit is in meta/outfits/outfit_conditions.h.
// The kinds that look at hits, rooms and runs are in liveops/challenges/battle_conditions.h.

class ChallengeConditionDB : public DataBaseBin<ChallengeConditionDB, ChallengeConditionData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};
