#pragma once

#include <string>
#include <vector>

#include "core/services/director.h"
#include "core/states/game_state_message.h"

class OutfitPerkSetData;

/// Unlocks the perks of the worn-in ranks whose requirement is met, each once, at every arrival in the hub and after a
/// completed run; keeps the perks unlocked since the last run ended; and lists the perks and abilities that a run
/// takes.
class PerkDirector : public IDirector {
public:
    static Ref<PerkDirector> Instance();

    void OnCreate() override;
    void OnDestroy() override;

    const std::vector<std::string>& UnlockedPerks() const { return m_UnlockedPerks; }
    int UnlockedPerkCount() const { return static_cast<int>(m_UnlockedPerks.size()); }
    /// The IDs joined for analytics.
    std::string UnlockedPerkString() const;

    /// Grants the key of every perk of the unlocked outfits' ranks that is not held and whose requirement is met.
    void CheckPerkUnlocks();
    /// Clears the run's list, then checks again when the run completed its chapter.
    void OnBattleOver(bool completed);
    /// The held perks of every unlocked outfit that are not equip-only, then the held equip-only ones of the worn one.
    std::vector<Ref<OutfitPerkSetData>> GetAllUnlockedPerks() const;
    void GetAllUnlockedPerkAbilities(std::vector<std::string>& abilityIDs) const;

private:
    void OnGameStateChanged(const GameStateMessage::StateChange& change);

    std::vector<std::string> m_UnlockedPerks;
};
