#pragma once

#include <string>

#include "engine/base/object.h"
#include "engine/base/ref.h"

class NpcReward;

/// One reward that an NPC offered, as analytics reports it: what it was, where it came from and whether it was taken.
class AnalyticsNpcInteraction : public virtual Object {
    QUOR_TYPE(AnalyticsNpcInteraction);

public:
    /// None when the reward holds neither an ability nor a key.
    static Ref<AnalyticsNpcInteraction> GetNewInteraction(const NpcReward& reward, const std::string& encounterRowID,
                                                          const std::string& npcDataID, bool selected);

    void NpcSetSelection(bool selected) { IsSelected = selected; }

    std::string NpcEncGroupID;
    std::string NpcName;
    /// The requirement reference of the encounter row, or "none".
    std::string Condition = "none";
    std::string Source;
    std::string ID;
    std::string Currency;
    int32_t CurrencyAmount = 0;
    int32_t Amount = 0;
    bool IsAbility = false;
    bool IsSelected = false;
    float HpBeforeChoice = 0;
    float MaxHP = 0;
    int32_t Gem = 0;
};
