#pragma once

#include "liveops/challenges/challenge_condition_data.h"
#include "meta/gear/gear_data.h"

class GearInstance;

/// Whether a piece passes a rarity and a family, either of which may be left empty.
bool GearPasses(const GearInstance& gear, const std::string& rarityID, const std::string& groupID);
/// The check of a family ID that the gear table must know.
std::string ValidateGearGroupID(const std::string& groupID);

/// Met by a gear change (the context is the piece) whose piece has the slot kind, rarity and family asked for.
class ChallengeConditionDataGear : public ChallengeConditionData, public virtual IDataValidate {
    QUOR_TYPE(ChallengeConditionDataGear);

public:
    QUOR_CONDITION_IS_MET;
    std::string OnDataValidate() override { return ValidateGearGroupID(m_GearGroupID); }

private:
    void ImportVar01(const std::string& rarity) { m_GearRarity = rarity; }
    void ImportVar02(GearSlot slot) { m_GearSlot = slot; }
    void ImportVar03(const std::string& group) { m_GearGroupID = group; }

    std::string m_GearRarity;
    GearSlot m_GearSlot = GearSlot::None;
    std::string m_GearGroupID;
};

/// Counts the worn pieces that pass, in one slot row or in all eight.
class ChallengeConditionDataEquippedGearCount : public ChallengeConditionData, public virtual IDataValidate {
    QUOR_TYPE(ChallengeConditionDataEquippedGearCount);

public:
    bool CanProgressOnStart() const override { return true; }
    QUOR_CONDITION_IS_MET;
    std::string OnDataValidate() override { return ValidateGearGroupID(m_GearGroupID); }

private:
    void ImportVar01(const std::string& rarity) { m_GearRarity = rarity; }
    void ImportVar02(const std::string& slot) { m_GearSlot = slot; }
    void ImportVar03(const std::string& group) { m_GearGroupID = group; }

    std::string m_GearRarity;
    std::string m_GearSlot;
    std::string m_GearGroupID;
};
