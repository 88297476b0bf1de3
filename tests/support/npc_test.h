#pragma once

#include <string>

#include "support/combat_arena.h"
#include "support/tables.h"

class AbilityData;
class CombatUnit;
class NpcManager;
class NpcReward;

namespace test {

/// Small NPC tables over the arena's abilities: the groups "Angel" (one row), "Pair" (A weight 1, B weight 3),
/// "Forced" (a row forced while the hero is unhurt), "Dropped" (a row that drops out once its requirement holds),
/// "TwoForced" (a data fault), "Wheel" (the lucky wheel with its ad wheel of eight slices) and "PaidWheel" (the same
/// wheel, whose own dispenser costs one ad key).
SheetTexts NpcSheets();

/// Taps away the full-screen reveal of what a wheel won, as the player would, when it is open; whether it was.
bool DismissWheelPrize();

/// Records the outcomes that an NPC menu or room item hands back, as a room item would.
class OutcomeLog : public virtual Object {
public:
    void OnCollect(const Ref<NpcReward>& reward) { Outcomes.push_back(reward); }
    void OnAction(const std::string& action) { Actions.push_back(action); }
    void OnAbility(const Ref<AbilityData>& ability);

    std::vector<Ref<NpcReward>> Outcomes;
    std::vector<std::string> Actions;
    std::vector<std::string> Abilities;
};

/// An arena with the NPC tables, its hero as the test player, an account and the run's NPC service.
class NpcTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override { m_Arena.TearDown(); }

    CombatArena m_Arena{NpcSheets()};
    Ref<CombatUnit> m_Hero;
    Ref<NpcManager> m_Npcs;
};

} // namespace test
