#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/space/hit_box_shapes.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/so_hit.h"
#include "engine/base/object.h"
#include "support/combat_arena.h"
#include "support/near.h"

namespace {

using test::CombatArena;
using testing::ElementsAre;
using testing::IsEmpty;
using States = MovementStateBehaviour::MovementStates;

class HitBoxTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        test::CombatArenaTest::SetUp();
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Brute = m_Arena.SpawnMob("Brute", {2, 0, 0});
        Step();
        m_Brute->MoveState()->ChangeMovementState(States::Grounded);
        m_Hit = CombatArena::MakeHit("Poke", {CombatArena::MakeEffect("Poke", -1)});
        test::ArenaHealthEffect::Applied.clear();
    }
    template <class T>
    Ref<T> Box() {
        const Ref<T> box = New<T>();
        box->AddAllowedState(States::Grounded);
        return box;
    }
    static size_t Hits() { return test::ArenaHealthEffect::Applied.size(); }
    HitContext Context() const { return HitContext(*m_Hero); }
    void MoveBrute(Vector3 position) { m_Brute->GetTransform()->SetPosition(position); }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    Ref<SOHit> m_Hit;
};

TEST_F(HitBoxTest, AHistoryHitsOncePerCooldownAndForgetsUnitsPastIt) {
    const Ref<CircleHitBox> circle = Box<CircleHitBox>();
    circle->SetRadius(3);
    HitHistory history;
    EXPECT_TRUE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history));
    EXPECT_EQ(Hits(), 1u);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_TRUE(history.contains(m_Brute->GetID())) << "keyed by the unit's id";
    Step(29);
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history));
    EXPECT_EQ(Hits(), 1u) << "within the cooldown";
    Step(2);
    EXPECT_TRUE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history));
    EXPECT_EQ(Hits(), 2u);

    // Once gone, the unit leaves the history when its cooldown has run out.
    MoveBrute({7, 0, 0});
    StepFor(0.6f);
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history));
    EXPECT_THAT(history, IsEmpty());

    // Without a history every evaluation hits.
    MoveBrute({2, 0, 0});
    for (int i = 0; i < 3; ++i) circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr);
    EXPECT_EQ(Hits(), 5u);
}

TEST_F(HitBoxTest, WithoutACooldownAUnitIsHitOnEachEntry) {
    const Ref<CircleHitBox> circle = Box<CircleHitBox>();
    circle->SetRadius(3);
    circle->SetHitCooldown(0);
    HitHistory history;
    std::vector<size_t> hits;
    for (const float x : {2.0f, 2.0f, 2.0f, 7.0f, 2.0f, 2.0f}) {
        MoveBrute({x, 0, 0});
        circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, &history);
        hits.push_back(Hits());
        Step();
    }
    EXPECT_THAT(hits, ElementsAre(1, 1, 1, 1, 2, 2));
}

TEST_F(HitBoxTest, OnlyAllowedMovementStatesAreHit) {
    const Ref<CircleHitBox> circle = New<CircleHitBox>();
    circle->SetRadius(3);
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr)) << "no state allowed";
    circle->AddAllowedState(States::Flying);
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr));
    m_Brute->MoveState()->ChangeMovementState(States::Flying);
    EXPECT_TRUE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr));
    EXPECT_EQ(Hits(), 1u);
    MoveBrute({6, 0, 0});
    EXPECT_FALSE(circle->Evaluate({}, {0, 0, 1}, m_Hit, Context(), nullptr, nullptr)) << "nobody inside";
    EXPECT_EQ(Hits(), 1u);
}

TEST_F(HitBoxTest, AContinuousBoxEvaluatesOnTheFirstCallThenEveryThird) {
    const Ref<CircleHitBox> circle = Box<CircleHitBox>();
    circle->SetRadius(3);
    circle->SetHitCooldown(0);
    ContinuousHitbox continuous(circle, Context());
    // With no cooldown an evaluation stamps every unit inside with its time, so a new stamp marks an evaluation.
    std::vector<int> evaluated;
    double stamp = -1;
    for (int call = 1; call <= 9; ++call) {
        if (call == 6) continuous.ResetTimeSlicing();
        HitList list;
        continuous.EvaluateNoHits(list, {}, {0, 0, 1}, nullptr);
        const double now = continuous.History().at(m_Brute->GetID());
        if (now != stamp) evaluated.push_back(call);
        stamp = now;
        Step();
    }
    EXPECT_THAT(evaluated, ElementsAre(1, 4, 6, 9));
    EXPECT_EQ(Hits(), 0u) << "finding applies nothing";
    continuous.ResetTimeSlicing();
    MoveBrute({7, 0, 0});
    HitList list;
    continuous.EvaluateNoHits(list, {}, {0, 0, 1}, nullptr);
    EXPECT_THAT(continuous.History(), IsEmpty()) << "gone out";
    MoveBrute({2, 0, 0});
    continuous.ResetTimeSlicing();
    EXPECT_TRUE(continuous.Evaluate(m_Hit, {}, {0, 0, 1}, nullptr)) << "back in";
    EXPECT_EQ(Hits(), 1u);
}

} // namespace
