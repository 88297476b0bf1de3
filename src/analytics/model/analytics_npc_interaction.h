#pragma once

#include <string>

#include "engine/base/object.h"
#include "engine/base/ref.h"

class AbilityStatData;
class NpcReward;

/// One reward that an NPC offered, as analytics reports it: what it was, where it came from, whether it was taken, and
/// the hero's health around the choice. Kept with the run on the device only.
class AnalyticsNpcInteraction : public virtual Object {
    QUOR_TYPE(AnalyticsNpcInteraction);

public:
    /// None when the reward holds neither an ability nor a key.
    static Ref<AnalyticsNpcInteraction> GetNewInteraction(const NpcReward& reward, const std::string& npcEncID,
                                                          const std::string& npcID, bool isSelected);

    /// The choice is known: the health figures follow it.
    void NpcSetSelection(bool isSelected);
    /// The run's health before the NPC's choice.
    static float GetHealthBeforeChoice();
    /// `Currency`, `CurrencyAmount` and `Amount` of the offer, from the main player; nothing without one.
    void GetHealthStats();

    std::string NpcEncGroupID;
    std::string NpcName;
    /// The requirement or group of the encounter row, or "none" without a row.
    std::string Condition = "none";
    std::string Source = "Undefined";
    /// The ability's or the key's ID.
    std::string ID;
    /// "na", "HPBoost" or "Heal".
    std::string Currency;
    float CurrencyAmount = 0;
    float Amount = 0;
    bool IsAbility = false;
    bool IsSelected = false;
    float HpBeforeChoice = 0;
    float MaxHP = 0;
    int32_t Gem = 0;
    /// The offered ability's stats; not kept.
    Ref<AbilityStatData> abilityStats;
};
