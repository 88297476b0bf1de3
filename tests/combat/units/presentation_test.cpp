/*
 * Runs hits and status trees against a Brute that is spawned three units in front of the hero. For
 * blocks and knockback a test adds the behaviour to the Brute, hands it the unit and feeds it hits
 * from inside the callback of HitBrute. Status trees go through the static Start and Stop calls,
 * each with an owner object, and are then followed by stepping time. The last test counts the
 * active renderers to learn what such a tree shows.
 */
#include <gmock/gmock.h>

#include "act/graph/act_tree.h"
#include "combat/units/blocking/block_meter_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/knockback_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/presentation/status_tree_behaviour.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/scene/scene_object.h"
#include "support/combat_arena.h"
#include "support/content.h"

namespace {

using test::CombatArena;

class UnitPartsTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero();
        m_Brute = m_Arena.SpawnMob("Brute", {0, 0, 3});
    }

    /// The results of a hit on the Brute, which the callback sees before the hit is applied.
    int HitBrute(const std::function<void(HitInstance&)>& onInitialize, Vector3 normal = {0, 0, -1}) {
        // Stays 0 if the callback is not reached, which reads as a hit without any result bit.
        int results = 0;
        // The hit point lies one normal away from the unit and the direction runs against the
        // normal. With the default normal, the Brute at (0, 0, 3) is hit at (0, 0, 2) along +z.
        HitInstance::Apply(HitContext(*m_Hero), *m_Brute, CombatArena::MakeHit("Tap", {}),
                           HitLocation(m_Brute->GetPosition() + normal, -normal, normal), [&](HitInstance& hit) {
                               // The behaviour must act before the results are read, or the bits
                               // that it sets would be lost.
                               onInitialize(hit);
                               results = hit.Results();
                           });
        return results;
    }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
};

TEST_F(UnitPartsTest, ABlockHoldsWhileAnyHandleAsksForIt) {
    const Ref<BlockMeterBehaviour> block = m_Brute->GetSceneObject()->AddComponent<BlockMeterBehaviour>();
    block->OnInitializeUnit(*m_Brute);
    const auto blocked = [&](Vector3 from) {
        return (HitBrute([&](HitInstance& hit) { block->OnAppyHit(hit); }, from) & HitResultBit(HitResult::Blocked)) !=
               0;
    };
    EXPECT_FALSE(blocked({0, 0, 1}));
    block->SetBlock(1);
    block->SetBlock(2);
    // Handle 2 still holds the block, so the next hits are blocked although handle 1 is gone.
    block->RemoveBlock(1);
    EXPECT_TRUE(blocked({0, 0, 1}));
    EXPECT_TRUE(blocked({0, 0, -1})) << "the whole circle is covered by default";
    block->RemoveBlock(2);
    EXPECT_FALSE(blocked({1, 0, 0}));
}

TEST_F(UnitPartsTest, KnockbackPowerPilesUpAgainstTheRestoredResistance) {
    const Ref<KnockbackBehaviour> knockback = m_Brute->GetSceneObject()->AddComponent<KnockbackBehaviour>();
    knockback->OnInitializeUnit(*m_Brute);
    const auto push = [&](float power) {
        // The 2 is the length of the push, as the offsets below show; only the power is weighed
        // against the resistance.
        HitBrute([&](HitInstance& hit) { knockback->ApplyKnockback(hit, power, 2); });
        return knockback->Offset();
    };
    EXPECT_EQ(push(3), Vector3(0, 0, 2)) << "the first push always lands, away from the hit";
    EXPECT_FLOAT_EQ(knockback->Resistance(), 4);
    StepFor(1);
    EXPECT_EQ(knockback->Offset(), Vector3(0)) << "the push is played out";
    // A power of 3 stays below the resistance of 4, but it is remembered: the next 3 makes 6,
    // which breaks through and moves the unit.
    EXPECT_EQ(push(3), Vector3(0));
    EXPECT_EQ(push(3), Vector3(0, 0, 2));
    EXPECT_FLOAT_EQ(knockback->Resistance(), 4);
}

TEST_F(UnitPartsTest, AStatusStartsWithItsFirstOwnerAndStopsWithItsLast) {
    const Ref<ActTree> burning = Cast<ActTree>(test::BuildAsset(
        R"({ StatusTree: { /Start: { Tracks: ["WaitTrack"] }, /Stop: { Tracks: [{ WaitTrack: { EndTime: 0.2 } }] } } })",
        "Burning"));
    const Ref<Object> torch = New<Object>();
    const Ref<Object> lava = New<Object>();
    StatusTreeBehaviour::Start(*m_Brute, *torch, burning);
    StatusTreeBehaviour::Start(*m_Brute, *lava, burning);
    const Ref<StatusTreeBehaviour> status = m_Brute->GetSharedComponent<StatusTreeBehaviour>();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->IsPlaying(burning));
    // An object that never started the status asks for its end, which must not count as one of the
    // two owners leaving.
    StatusTreeBehaviour::Stop(*m_Brute, *New<Object>(), burning);
    StatusTreeBehaviour::Stop(*m_Brute, *torch, burning);
    // Longer than the 0.2 seconds of /Stop, so a stop wrongly begun by the torch would be over by
    // now and the next check would fail.
    StepFor(0.5f);
    EXPECT_TRUE(status->IsPlaying(burning)) << "the start plays on while an owner is left";
    StatusTreeBehaviour::Stop(*m_Brute, *lava, burning);
    EXPECT_TRUE(status->IsPlaying(burning)) << "the stop plays";
    StepFor(0.5f);
    EXPECT_FALSE(status->IsPlaying(burning));
}

TEST_F(UnitPartsTest, TheStarterBurnHidesItsFlameWhileTheUnitIsOutOfSight) {
    const Ref<ActTree> burn = test::LoadStarterAsset<ActTree>("Status_Burn");
    // The flame's mesh, among the renderers that draw.
    const auto flames = [] {
        // An inactive renderer may still be listed, so the mesh name alone is not enough: the
        // object must also be active up through its parents.
        return static_cast<int>(
            std::ranges::count_if(engine::Renderer::All(), [](const Ref<engine::Renderer>& renderer) {
                const Ref<engine::Mesh> mesh = renderer->GetMesh();
                return mesh && mesh->Name() == "Art_StatusFlame_Mesh" &&
                       renderer->GetSceneObject()->ActiveInHierarchy();
            }));
    };
    // The arena's Brute has no spine for the flame to hang from; it gets one.
    const auto spine = engine::SceneObject::Create("spine")->GetTransform();
    spine->SetParent(m_Brute->Model()->GetTransform(), false);
    // The bone has to be known by its name before the status starts and looks for it.
    m_Brute->Model()->AddBone("spine", spine);
    const Ref<Object> ember = New<Object>();
    StatusTreeBehaviour::Start(*m_Brute, *ember, burn);
    StepFor(0.2f);
    EXPECT_EQ(flames(), 1);
    m_Brute->Model()->SetVisible(false);
    StepFor(0.2f);
    EXPECT_EQ(flames(), 0) << "a unit under the floor shows no flame over it";
    // The status was not stopped in between, so the flame that returns belongs to the same run.
    m_Brute->Model()->SetVisible(true);
    StepFor(0.2f);
    EXPECT_EQ(flames(), 1);
    StatusTreeBehaviour::Stop(*m_Brute, *ember, burn);
    StepFor(0.5f);
    EXPECT_EQ(flames(), 0);
}

} // namespace
