#include <gmock/gmock.h>

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"

namespace {

using test::CombatArena;
using testing::ElementsAre;

class HitRoadTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Brute = m_Arena.SpawnMob("Brute", {2, 0, 0});
        Step();
    }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
};

TEST_F(HitRoadTest, ADamageHitLowersHealthAndIsRouted) {
    std::vector<int> seen;
    BattleMessage::RegisterAction(BattleMessage::Type::UnitHit,
                                  [&](HitInstance& hit) { seen.push_back(hit.Results()); });
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Slash", {CombatArena::MakeEffect("Cut", -15)}));
    EXPECT_FLOAT_EQ(m_Brute->GetHealth()->GetCurrentHealth(), 25);
    EXPECT_THAT(seen, ElementsAre(HitResultBit(HitResult::Hit)));
}

} // namespace
