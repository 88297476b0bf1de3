/*
 * Checks that a unit's animation player takes its speed from the unit's animation speed stat, by
 * adding a modifier and removing it again. The speed component shares the player that is already
 * on the unit, and writes to it on a change of the stat, not when it is added.
 */
#include "fx/animation/unit_animation_speed_behaviour.h"

#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "fx/animation/animation_behaviour2.h"
#include "support/combat_arena.h"

namespace {

using UnitAnimationSpeedBehaviourTest = test::CombatArenaTest;

TEST_F(UnitAnimationSpeedBehaviourTest, TheUnitsAnimationFollowsEachChangeOfItsAnimationSpeed) {
    const Ref<CombatUnit> brute = m_Arena.SpawnMob("Brute", {2, 0, 0});
    const auto animation = brute->GetOrAddSharedComponent<AnimationBehaviour2>();
    animation->SetSpeed(3);
    brute->GetOrAddSharedComponent<UnitAnimationSpeedBehaviour>();
    EXPECT_EQ(brute->GetSharedComponent<AnimationBehaviour2>(), animation) << "it drives the unit's own player";
    EXPECT_FLOAT_EQ(animation->GetSpeed(), 3) << "the player keeps its speed until the stat changes";

    const float base = brute->Stats()->GetFloat(CoreUnitStat::AnimationSpeedScale);
    // Adding 0.5 - base brings the stat to 0.5 whatever its base is. The handle is what takes this
    // one modifier off again.
    const int handle = brute->Stats()->ModifyStat(CoreUnitStat::AnimationSpeedScale, AppliedStatMod::ModType::Add,
                                                  0.5f - base, AppliedStatMod::ModSource::Track);
    EXPECT_FLOAT_EQ(animation->GetSpeed(), 0.5f);
    brute->Stats()->RemoveMod(CoreUnitStat::AnimationSpeedScale, handle);
    EXPECT_FLOAT_EQ(animation->GetSpeed(), base);
}

} // namespace
