#pragma once

#include <string>

#include "combat/abilities/ability_data.h"
#include "combat/units/hits/hit_result.h"
#include "combat/units/unit_property.h"
#include "liveops/challenges/challenge_condition_data.h"

class SOHitProperty;
class SOProjectileProperty;

// The kinds that look at a run: its hits and kills, its rooms, the hero, and how it ended. Those of hits take the
// `HitInstance` of the "Hits" or "Kills" update; those of rooms the room's state record of a "RoomClear"; those of the
// end the finished run's `AccountBattleState`. Each is met with a delta of 1 but `HealthDelta`.

/// Met by an ability taken whose properties share a flag with the row's.
class ChallengeConditionDataAbilityProperty : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataAbilityProperty);

public:
    QUOR_CONDITION_IS_MET;

private:
    void ImportVar01(AbilityProperty property) { m_Property = property; }

    AbilityProperty m_Property = AbilityProperty::None;
};

/// Compares a cleared room's hits per shot (a fraction; 0 when nothing was shot) with the row's.
class ChallengeConditionDataAccuracy : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataAccuracy);

public:
    QUOR_CONDITION_IS_MET;

private:
    void ImportVar01(Operator oper) { m_Operator = oper; }
    void ImportVar02(float percent) { m_AccuracyPercent = percent; }

    Operator m_Operator = Operator::GreaterThanEqual;
    float m_AccuracyPercent = 0;
};

/// Compares the place of a finished run's campaign, from 0 in table order, with the row's.
class ChallengeConditionDataCampaignComplete : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataCampaignComplete);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(int index) { m_CampaignIndex = index; }
    void ImportVar02(Operator oper) { m_Operator = oper; }

    int m_CampaignIndex = 0;
    Operator m_Operator = Operator::Equal;
};

/// Met in a run of the account's current campaign, or of one of the row's number of campaigns before it.
class ChallengeConditionDataCurrentCampaign : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataCurrentCampaign);

public:
    QUOR_CONDITION_IS_MET;

private:
    void ImportVar01(int count) { m_PreviousChaptersToInclude = count; }

    int m_PreviousChaptersToInclude = 0;
};

/// Compares how far from the hero, on the ground, a kill landed with the row's distance in world units.
class ChallengeConditionDataDistance : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataDistance);

public:
    QUOR_CONDITION_IS_MET;

private:
    void ImportVar01(Operator oper) { m_Operator = oper; }
    void ImportVar02(float distance) { m_Distance = distance; }

    Operator m_Operator = Operator::GreaterThanEqual;
    float m_Distance = 0;
};

/// Compares how many seconds of the run a cleared room took with the row's.
class ChallengeConditionDataDuration : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataDuration);

public:
    QUOR_CONDITION_IS_MET;

private:
    void ImportVar01(Operator oper) { m_Operator = oper; }
    void ImportVar02(float seconds) { m_Duration = seconds; }

    Operator m_Operator = Operator::GreaterThanEqual;
    float m_Duration = 0;
};

/// Compares a hit's signed change of health with the row's; counts the change's whole magnitude.
class ChallengeConditionDataHealthDelta : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataHealthDelta);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(Operator oper) { m_Operator = oper; }
    void ImportVar02(int minimum) { m_DeltaMin = minimum; }

    Operator m_Operator = Operator::GreaterThan;
    int m_DeltaMin = 0;
};

/// Met by a hit whose kind carries the row's tag.
class ChallengeConditionDataHitProperty : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataHitProperty);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(const Ref<SOHitProperty>& property) { m_Property = property; }

    Ref<SOHitProperty> m_Property;
};

/// Met by a hit with the row's result among its results.
class ChallengeConditionDataHitResult : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataHitResult);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(HitResult result) { m_HitResult = result; }

    HitResult m_HitResult = HitResult::None;
};

/// Met by a hit on a mob of the row's; for any property, so one row serves hits and kills.
class ChallengeConditionDataMobID : public ChallengeConditionData, public virtual IDataValidate {
    QUOR_TYPE(ChallengeConditionDataMobID);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;
    std::string OnDataValidate() override;

private:
    void ImportVar01(const std::string& mob) { m_MobID = mob; }

    std::string m_MobID;
};

/// Met by a hit on a unit with any of the row's flags, its row's or those it was given in play; for any property.
class ChallengeConditionDataMobProperty : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataMobProperty);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(UnitProperty property) { m_Property = property; }

    UnitProperty m_Property = UnitProperty::None;
};

/// Met by an item that one of the row's NPCs gave.
class ChallengeConditionDataNpcID : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataNpcID);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(const std::string& npc) { m_NpcID1 = npc; }
    void ImportVar02(const std::string& npc) { m_NpcID2 = npc; }
    void ImportVar03(const std::string& npc) { m_NpcID3 = npc; }

    std::string m_NpcID1;
    std::string m_NpcID2;
    std::string m_NpcID3;
};

/// Compares the hero's share of her health, as a fraction, with the row's when a room is cleared or a mob killed.
class ChallengeConditionDataPlayerHealthPercent : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataPlayerHealthPercent);

public:
    QUOR_CONDITION_IS_MET;

private:
    void ImportVar01(Operator oper) { m_Operator = oper; }
    void ImportVar02(float percent) { m_HealthPercent = percent; }

    Operator m_Operator = Operator::GreaterThanEqual;
    float m_HealthPercent = 0;
};

/// Met by a hit of a projectile that carries the row's tag.
class ChallengeConditionDataProjectileProperty : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataProjectileProperty);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(const Ref<SOProjectileProperty>& property) { m_Property = property; }

    Ref<SOProjectileProperty> m_Property;
};

/// Met by a finished run of the row's chapter.
class ChallengeConditionDataRunComplete : public ChallengeConditionData {
    QUOR_TYPE(ChallengeConditionDataRunComplete);

public:
    QUOR_CONDITION_IS_MET;
    QUOR_CONDITION_RESOLVE;

private:
    void ImportVar01(const std::string& chapter) { m_ChapterID = chapter; }

    std::string m_ChapterID;
};
