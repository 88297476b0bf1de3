/*
 * Checks the rim colours that hits and status effects write to a unit's materials. A hit from the
 * hero on the Brute goes through the combat arena, and Outer() then reads the result back from the
 * materials; the status test drives the shader component directly. In the hit test the steps are
 * fractions of the 0.5 s flash, so the expected colour is the share of the fade still left.
 */
#include "fx/animation/shader_animation_behaviour.h"

#include <gmock/gmock.h>

#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/hit_reaction_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/pixels.h"

namespace {

using engine::Material;
using test::CombatArena;

class ShaderAnimationBehaviourTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Brute = m_Arena.SpawnMob("Brute", {2, 0, 0});
        Step();
        // The flash lasts 0.5 s with a white outer rim, so its green channel starts at 1 and
        // serves as the measure of the fade; the inner rim is blue alone.
        m_Slash = CombatArena::MakeHit("Slash", {CombatArena::MakeEffect("Cut", -1)});
        m_Slash->SetShaderColorFX(Cast<SORimColorHit>(test::BuildAsset(
            R"({ SORimColorHit: { Duration: 0.5, RimColor: { InnerColor: "#00f", OuterColor: "#fff" } } })", "Flash")));
    }

    /// The outer rim of every material of the Brute, which must agree.
    float Outer() const {
        const auto shader = m_Brute->GetSharedComponent<ShaderAnimationBehaviour>();
        // No colour expected here goes below 0, so -1 fails a comparison instead of passing for
        // black.
        if (!shader || shader->Materials().empty()) return -1;
        const float outer = shader->Materials().front()->GetColor(ShaderAnimationBehaviour::HIT_OUTTER).g;
        for (const Ref<Material>& material : shader->Materials()) {
            // These checks don't abort, as gtest's fatal ones can't be used in a function that
            // returns a value.
            EXPECT_FLOAT_EQ(material->GetColor(ShaderAnimationBehaviour::HIT_OUTTER).g, outer);
            EXPECT_FLOAT_EQ(material->GetFloat(ShaderAnimationBehaviour::HIT_FADE), 1);
        }
        return outer;
    }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    Ref<SOHit> m_Slash;
};

TEST_F(ShaderAnimationBehaviourTest, ALandedHitFlashesTheModelAndASecondRestartsTheFlash) {
    m_Brute->GetHitReaction()->AddIgnoreHit(
        7, {Cast<SOBlockValue>(test::BuildAsset("{ SOBlockValue: { Value: 3 } }", "Priority"))});
    CombatArena::Hit(*m_Hero, *m_Brute, m_Slash);
    EXPECT_FALSE(m_Brute->GetSharedComponent<ShaderAnimationBehaviour>()) << "an immune unit does not flash";
    // Lifted by the id it was added under, or the hits below would be ignored as well.
    m_Brute->GetHitReaction()->RemoveIgnoreHit(7);
    CombatArena::Hit(*m_Hero, *m_Brute, CombatArena::MakeHit("Plain", {CombatArena::MakeEffect("Cut", -1)}));
    EXPECT_FALSE(m_Brute->GetSharedComponent<ShaderAnimationBehaviour>()) << "a hit without a flash shows none";

    CombatArena::Hit(*m_Hero, *m_Brute, m_Slash);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(Outer(), 0.5f) << "half way through its fade";
    const Ref<Material> first = m_Brute->GetSharedComponent<ShaderAnimationBehaviour>()->Materials().front();
    EXPECT_FLOAT_EQ(first->GetColor(ShaderAnimationBehaviour::HIT_INNER).b, 0.5f);
    EXPECT_FLOAT_EQ(first->GetColor(ShaderAnimationBehaviour::HIT_INNER).r, 0);

    CombatArena::Hit(*m_Hero, *m_Brute, m_Slash);
    // 0.125 s of 0.5 s leaves 0.75. Had the first flash run on, 0.375 s would have passed and 0.25
    // be left.
    Step(1, 0.125f);
    EXPECT_FLOAT_EQ(Outer(), 0.75f) << "restarted, not added to the running flash";
    test::SaveScreenshot("hit-rim-flash");
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(Outer(), 0) << "the flash ends on black and stays there";

    CombatArena::Hit(*m_Hero, *m_Brute, m_Slash);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(Outer(), 0.5f) << "a flash after a spell of none shows as the first did";
}

TEST_F(ShaderAnimationBehaviourTest, AStatusHighlightShowsUntilItsOwnerStopsIt) {
    const auto shader = m_Brute->GetOrAddSharedComponent<ShaderAnimationBehaviour>();
    ASSERT_FALSE(shader->Materials().empty()) << "added after registration, it still finds the model's materials";
    const auto frozen = Cast<SORimColorStacking>(
        test::BuildAsset(R"({ SORimColorStacking: { RimColor: { OuterColor: "#fff" } } })", "Frozen"));
    // The owner is the key under which the highlight is started and stopped; the colours come from
    // frozen.
    const Ref<Object> owner = New<SORimColor>();
    shader->Status().StartStatusHighlight(owner, frozen);
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(Outer(), 1);
    shader->Status().StopStatusHighlight(owner);
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(Outer(), 0);

    shader->Status().StartStatusHighlight(owner, frozen);
    // Had the earlier full highlight been kept, the rim would show 1 at once.
    Step(1, 0.125f);
    EXPECT_FLOAT_EQ(Outer(), 0.5f) << "started again after a spell of none, it fades in as the first did";
}

} // namespace
