/*
 * Checks the conditions and the number, unit, position and direction providers that combat graphs
 * are made of. Each is built from text and evaluated on params that carry a unit and perhaps an
 * event, such as a hit, a move or a threat; some are also polled with a unit alone. A recurring
 * rule is that params of the wrong kind do not fail: a condition answers false and a provider
 * gives its default.
 */
#include <gmock/gmock.h>

#include "act/variables/act_var_behaviour.h"
#include "combat/act/act_float.h"
#include "combat/act/act_var_unit_conditions.h"
#include "combat/act/game_conditions.h"
#include "combat/act/unit_lambdas.h"
#include "combat/act/unit_params.h"
#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/movement/move_manager.h"
#include "combat/enemies/movement_state_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/stats/lock_priority.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/hit_params.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "combat/units/unit_move.h"
#include "engine/reflect/enum.h"
#include "engine/scene/scene_object.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/near.h"

namespace {

using test::CombatArena;

class UnitGraphsTest : public test::CombatArenaTest {
protected:
    // The hero stands at the origin and the Brute 4 ahead of her on z. Many expected positions and
    // directions below follow from these two places.
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({0, 0, 0});
        m_Brute = m_Arena.SpawnMob("Brute", {0, 0, 4});
        Step();
        m_Hero->GetTargeting()->SetTarget(m_Brute);
    }

    template <class T>
    static Ref<T> Make(std::string_view source) {
        return Cast<T>(test::BuildAsset(source));
    }
    // The result is false also when the params are of a kind that the condition cannot judge.
    static bool Passes(std::string_view condition, const Ref<ActParams>& params) {
        return Make<ActCondition>(condition)->Evaluate(params);
    }
    /// The params of a hit of the Brute on the hero, made while the hit is alive.
    Ref<HitParams> HitOnHero(int results, Vector3 normal = {}) {
        Ref<HitParams> params;
        const Ref<SOHit> hit = CombatArena::MakeHit("Bite", {CombatArena::MakeEffect("Bite", -8)});
        HitInstance::Apply(HitContext(*m_Brute), *m_Hero, hit, {{}, {}, normal}, [&](HitInstance& record) {
            // Bit n of the mask stands for the result whose enum value is n. The mask 512, for
            // example, has only bit 9 set and adds Crit.
            for (int bit = 0; bit < 12; ++bit) {
                if (results & (1 << bit)) record.AddResult(static_cast<HitResult>(bit));
            }
            record.AddResultDeltaHP(-8, -8);
            // The record is only handed to this callback for the time of the hit, so the params
            // are made here and carried out through the captured variable.
            params = New<HitParams>(*m_Hero, record);
        });
        return params;
    }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
};

TEST_F(UnitGraphsTest, UnitParamsKeepTheTargetOfTheirMomentAndNameBoth) {
    const auto params = New<UnitParams>(*m_Hero);
    EXPECT_EQ(params->GetSceneObject(), m_Hero->GetSceneObject());
    EXPECT_EQ(params->GetTarget(), m_Brute);
    EXPECT_EQ(params->ToString(), "UnitParams(Vessa,Brute)");
    // The params took their target when they were made, so clearing it changes only those made
    // afterwards.
    m_Hero->GetTargeting()->ClearTarget();
    EXPECT_EQ(params->GetTarget(), m_Brute);
    EXPECT_EQ(New<UnitParams>(*m_Hero)->ToString(), "UnitParams(Vessa,null)");

    // A unit condition judges unit params only.
    const auto exists = Make<ActCondition>("{ UnitExistsCondition: { Unit: { MeUnitLambda: {} } } }");
    EXPECT_TRUE(exists->Evaluate(params));
    // Params of a plain scene object name no unit even though the object belongs to the hero, so
    // the condition is false.
    EXPECT_FALSE(exists->Evaluate(New<GOParams>(m_Hero->GetSceneObject())));
    // Without a Unit provider there is nothing that could exist.
    EXPECT_FALSE(Passes("{ UnitExistsCondition: {} }", params));
}

TEST_F(UnitGraphsTest, ProvidersReadTheUnitOrTheirEventAndOtherwiseGiveTheirDefault) {
    const auto params = New<UnitParams>(*m_Hero);
    const Ref<HitParams> hit = HitOnHero(HitResultBit(HitResult::Hit), {0, 1, 0});
    const auto number = [](std::string_view kind, const UnitParams& at) {
        return Make<BaseFloatLambda>(Concat("{ ", kind, ": {} }"))->Evaluate(at);
    };
    EXPECT_FLOAT_EQ(number("CurrentArmourPercentFloatLambda", *params), 0);
    // Percentages run to 100 and not to 1. The hit made above has landed, so she is no longer at
    // full health.
    EXPECT_FLOAT_EQ(number("CurrentHealthPercentFloatLambda", *params), 96);
    EXPECT_FLOAT_EQ(number("ResultDeltaHPHitEventFloatLambda", *hit), -8);
    // Plain unit params carry no hit, so the number falls back to 0.
    EXPECT_FLOAT_EQ(number("ResultDeltaHPHitEventFloatLambda", *params), 0);
    // One Brute is in the arena and no unit called Nobody, which makes 1. The count needs no unit
    // of its own, so it can be polled with null.
    EXPECT_FLOAT_EQ(
        Make<BaseFloatLambda>(R"({ UnitCountLambda: { IDArray: ["Brute", "Nobody"] } })")->EvaluatePoling(nullptr), 1);

    const auto unit = [](std::string_view kind, const UnitParams& at) {
        return Make<BaseUnitLambda>(Concat("{ ", kind, ": {} }"))->Evaluate(at);
    };
    EXPECT_EQ(unit("HitGiverEventUnitLambda", *hit), m_Brute);
    EXPECT_EQ(unit("HitGiverEventUnitLambda", *params), nullptr);
    EXPECT_EQ(unit("AutoTargetUnitLambda", *params), m_Brute);
    // Gives the unit that is targeted, here the Brute, and not the hero.
    EXPECT_EQ(unit("TargetPlayerLambda", *params), m_Brute);

    const auto vector = [](std::string_view source, const UnitParams& at) {
        return Make<BasePositionLambda>(source)->Evaluate(at);
    };
    // The inner provider is evaluated for the unit that the outer one picks, so "my position" is
    // the Brute's (0, 0, 4) and not the hero's origin.
    EXPECT_THAT(
        vector("{ UnitPositionLambda: { Unit: { AutoTargetUnitLambda: {} }, Position: { MyPositionLambda: {} } } }",
               *params),
        test::Near(Vector3(0, 0, 4)));
    // Without a move the destination is where the unit already stands.
    EXPECT_THAT(vector("{ MyDestinationLambda: {} }", *params), test::Near(Vector3(0)));
    const auto direction = [](std::string_view kind, const UnitParams& at) {
        return Make<BaseDirectionLambda>(Concat("{ ", kind, ": {} }"))->Evaluate(at);
    };
    EXPECT_THAT(direction("HitNormalEventDirectionLambda", *hit), test::Near(Vector3(0, 1, 0)));
    EXPECT_EQ(direction("HitNormalEventDirectionLambda", *params), engine::Axis::Forward);
    EXPECT_THAT(direction("ForwardDirectionLambda", *params), test::Near(engine::Axis::Forward));

    // A move's end, and the way to it; a move that goes nowhere warns and gives the default.
    const MoveParams move(*m_Hero, New<UnitMove>(*m_Hero, 3, 4), LockPriority::Move, m_Brute);
    // The move goes 3 along x and 4 along z, a length of 5, so its direction is (3/5, 0, 4/5).
    EXPECT_THAT(vector("{ MyDestinationLambda: {} }", move), test::Near(Vector3(3, 0, 4)));
    EXPECT_THAT(direction("MoveEventDirectionLambda", move), test::Near(Vector3(0.6f, 0, 0.8f)));
    const MoveParams still(*m_Hero, New<UnitMove>(*m_Hero, 0, 0), LockPriority::Move, m_Brute);
    EXPECT_EQ(direction("MoveEventDirectionLambda", still), engine::Axis::Forward);
    // The warning is expected, and it is taken out of the log here.
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("Move length is zero MoveParams(")));
}

TEST_F(UnitGraphsTest, ThreatProvidersReadTheThreatThatLandsSoonestOfTheUnitsTree) {
    const Ref<BaseUnitLambda> giver = Make<BaseUnitLambda>("{ ThreatGiverEventUnitLambda: {} }");
    const Ref<BaseDirectionLambda> way = Make<BaseDirectionLambda>("{ ThreatEventDirectionLambda: {} }");
    // The arena's mobs run no behaviour tree: this one gets a tree that only waits, set before the host wakes.
    EXPECT_FALSE(m_Brute->GetSharedComponent<AITreeBehaviour>());
    // Adding the component to an active object would wake it at once, without a tree. It is
    // therefore added while the object is off, and wakes with the tree in place.
    m_Brute->GetSceneObject()->SetActive(false);
    const Ref<AITreeBehaviour> tree = m_Brute->AddSharedComponent<AITreeBehaviour>();
    tree->GetType()
        .FindField("m_Tree")
        ->Of(engine::Value::Of(*tree))
        .SetTarget(test::BuildAsset(R"({ AITree: { /Wait: { Tracks: ["WaitTrack"] } } })"));
    m_Brute->GetSceneObject()->SetActive(true);
    // From the first Brute at (0, 0, 4) this one lies towards +x, and the hero towards -z. The
    // direction alone thus tells whose threat was read.
    const Ref<CombatUnit> far = m_Arena.SpawnMob("Brute", {4, 0, 4});
    const auto params = New<UnitParams>(*m_Brute);

    // The cases build on each other, because the threats sent earlier stay pending. Their order
    // must not be changed.
    struct Case {
        const char* what;
        Ref<CombatUnit> sent;
        float timeToHit;
        Ref<CombatUnit> giver;
        Vector3 way;
    };
    // Each case sends one more threat; the last column is what both providers then read.
    const Case cases[] = {
        {"no threat yet", nullptr, -1, nullptr, engine::Axis::Forward},
        {"a threat landing now is skipped", m_Hero, 0, nullptr, engine::Axis::Forward},
        {"one pending threat", far, 1.0f, far, {1, 0, 0}},
        {"a later one loses", m_Hero, 2.0f, far, {1, 0, 0}},
        {"an equal time loses to the first", m_Hero, 1.0f, far, {1, 0, 0}},
        {"a sooner one wins", m_Hero, 0.5f, m_Hero, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // A negative time marks the case that sends nothing; 0 does send a threat, one that lands
        // at once.
        if (c.timeToHit >= 0) tree->SendThreat(New<ThreatParams>(*m_Brute, c.sent, nullptr, c.timeToHit));
        EXPECT_EQ(giver->Evaluate(*params), c.giver) << c.what;
        // Polling with only the unit has to agree with evaluating its params, since both read the
        // same tree.
        EXPECT_EQ(giver->EvaluatePoling(m_Brute), c.giver) << c.what;
        EXPECT_THAT(way->Evaluate(*params), test::Near(c.way)) << c.what;
    }

    // Once the soonest lands, the next pending one is read; a unit without a tree has no threat.
    StepFor(0.6f);
    // After 0.6 seconds the hero's threat of 0.5 has landed. Those of 1.0 have about 0.4 left, and
    // of the two the other Brute's was sent first.
    EXPECT_EQ(giver->EvaluatePoling(m_Brute), far);
    EXPECT_EQ(giver->EvaluatePoling(m_Hero), nullptr);
    EXPECT_EQ(way->EvaluatePoling(m_Hero), engine::Axis::Forward);
    EXPECT_EQ(giver->EvaluatePoling(nullptr), nullptr);
}

TEST_F(UnitGraphsTest, ALineOfSightIsBlockedByAUnitBetweenUnlessItNamesNoCollision) {
    constexpr auto sight = R"({ LineOfSightCondition: { Collision: { SOMoveCollision: {} } } })";
    EXPECT_TRUE(Passes(sight, New<UnitParams>(*m_Hero)));
    // Placed at z 2, right on the line from the hero at 0 to her target at 4.
    m_Arena.SpawnMob("Spitter", {0, 0, 2});
    Step();
    EXPECT_FALSE(Passes(sight, New<UnitParams>(*m_Hero)));
    // The Spitter still stands in the way, but without a Collision nothing is tested and the sight
    // counts as clear.
    EXPECT_TRUE(Passes("{ LineOfSightCondition: {} }", New<UnitParams>(*m_Hero)));
}

TEST_F(UnitGraphsTest, HitConditionsReadTheResultsPropertiesAndTypeOfTheHit) {
    const Ref<HitParams> crit = HitOnHero(HitResultBit(HitResult::Crit));
    const Ref<ActParams> unitParams = New<UnitParams>(*m_Hero);
    struct Case {
        const char* Condition;
        bool OnHit;
    };
    // The hit is a Crit, bit 512. The mask 514 is 512 + 2 and shares that bit, while 2 alone does
    // not, and an empty mask matches nothing. Neither the hit nor the conditions name a property:
    // None and All then hold trivially, but Any has nothing to find.
    for (const Case& c : {
             Case{"{ HitResultCondition: {} }", false},
             Case{"{ HitResultCondition: { Results: 514 } }", true},
             Case{"{ HitResultCondition: { Results: 2 } }", false},
             Case{R"({ HitPropertiesCondition: { Operator: "None" } })", true},
             Case{R"({ HitPropertiesCondition: { Operator: "All" } })", true},
             Case{R"({ HitPropertiesCondition: { Operator: "Any" } })", false},
             Case{"{ HitTypeCondition: {} }", false},
         }) {
        EXPECT_EQ(Passes(c.Condition, crit), c.OnHit) << c.Condition;
        // Even the conditions that hold trivially for the hit are false here, because unit params
        // carry no hit.
        EXPECT_FALSE(Passes(c.Condition, unitParams)) << c.Condition;
    }
    // A mask of several results is printed as Many, and a single one by its name.
    EXPECT_EQ(Make<ActCondition>("{ HitResultCondition: { Results: 514 } }")->ToString(),
              "HitResultCondition(Many...)");
    EXPECT_EQ(Make<ActCondition>("{ HitResultCondition: { Results: 512 } }")->ToString(), "HitResultCondition(Crit)");
}

TEST_F(UnitGraphsTest, NumbersAnglesStatesAndVariablesAreCompared) {
    const auto params = New<UnitParams>(*m_Hero);
    struct Case {
        const char* Condition;
        bool Passes;
    };
    const auto forward = R"({ ConstantDirectionLambda: { Direction: [0, 0, 1] } })";
    const auto right = R"({ ConstantDirectionLambda: { Direction: [1, 0, 0] } })";
    const auto slant = R"({ ConstantDirectionLambda: { Direction: [1, 0, 2] } })";
    const auto angle = [&](const char* to, const char* rest) {
        return Concat("{ AngleCondition: { From: ", forward, ", To: ", to, ", ", rest, " } }");
    };
    // The slant of (1, 0, 2) is about 26.6 degrees from forward, well below 90. To the right it is
    // exactly 90, which is above 89 and, in the check after these, not below 80.
    const std::string angles[] = {
        angle(slant, R"(Operator: "LessThan", Degrees: 90, AbsoluteValue: true)"),
        angle(right, R"(Operator: "Approximately", Degrees: 90)"),
        angle(right, R"(Operator: "GreaterThan", Degrees: 89)"),
    };
    for (const std::string& condition : angles) EXPECT_TRUE(Passes(condition, params)) << condition;
    EXPECT_FALSE(Passes(angle(right, R"(Operator: "LessThan", Degrees: 80, AbsoluteValue: true)"), params));

    for (const Case& c : {
             // The hero is at full health; without a B provider or stat the constant counts.
             Case{R"({ FloatCondition: { LambdaA: { CurrentHealthPercentFloatLambda: {} }, ConstantB: 99 } })", true},
             Case{R"({ FloatCondition: { LambdaA: { CurrentHealthPercentFloatLambda: {} }, Operator: "LessThan",
                     ConstantB: 99 } })",
                  false},
             Case{R"({ FloatCondition: { StatA: 3, Operator: "Approximately", ConstantB: 3 } })", true},
             Case{R"({ UnitMovementStateCondition: { Unit: { MeUnitLambda: {} }, State: "Flying" } })", false},
             Case{R"({ UnitShouldShowBuffFXCondition: { Unit: { MeUnitLambda: {} } } })", true},
         }) {
        EXPECT_EQ(Passes(c.Condition, params), c.Passes) << c.Condition;
    }
    // The answer is false because the params carry no unit, before any numbers are compared.
    EXPECT_FALSE(Passes("{ FloatCondition: { ConstantB: -1 } }", New<GOParams>(m_Hero->GetSceneObject())));

    // Takes the state that the hero is really in and puts its name into the condition, so the
    // check holds whichever state she starts in.
    const std::string state = engine::EnumName(m_Hero->MoveState()->CurrentState());
    EXPECT_TRUE(Passes(
        Concat(R"({ UnitMovementStateCondition: { Unit: { MeUnitLambda: {} }, State: ")", state, R"(" } })"), params));
    // Hiding the model is enough to turn the buff effects off; the same condition passed above
    // while it was shown.
    m_Hero->Model()->SetVisible(false);
    EXPECT_FALSE(Passes(R"({ UnitShouldShowBuffFXCondition: { Unit: { MeUnitLambda: {} } } })", params));

    // A missing variable reads as 0, and a timer never started as the age of the store.
    const auto stat = [&](const char* op, float value) {
        return Passes(Concat(R"({ ActVarStatCondition: { Operator: ")", op, R"(", StatValue: )", value, " } }"),
                      params);
    };
    // The 0 of the missing variable is compared from both sides: it is above -1, but neither above
    // nor below 0.
    EXPECT_TRUE(stat("GreaterThan", -1));
    EXPECT_FALSE(stat("GreaterThan", 0));
    EXPECT_TRUE(stat("GreaterThanEquals", 0));
    EXPECT_TRUE(stat("Equal", 0));
    EXPECT_FALSE(stat("LessThan", 0));
    // The age is measured against a bound far larger than a test can reach, so the outcome does
    // not depend on how long the test has run.
    EXPECT_TRUE(Passes(R"({ TimerStatCondition: { Operator: "LessThan", StatValue: 1000000 } })", params));
    EXPECT_FALSE(Passes(R"({ TimerStatCondition: { Operator: "GreaterThan", StatValue: 1000000 } })", params));

    ActFloat fallback(7);
    // The constant counts only as long as no provider is set. Afterwards the provider's 100 for
    // full health replaces the 7.
    EXPECT_FLOAT_EQ(fallback.GetValue(*params), 7);
    fallback.m_Lambda = Make<BaseFloatLambda>("{ CurrentHealthPercentFloatLambda: {} }");
    EXPECT_FLOAT_EQ(fallback.GetValue(*params), 100);
}

} // namespace
