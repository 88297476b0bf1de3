/*
 * Runs affix processes on a spawned mob and checks the rules that decide which affixes a unit may
 * get. The fixture spawns a hero and a brute; Promote builds an affix asset from text and pushes
 * it onto the brute's processor, after which stepping the arena drives it. The interval tests
 * steer the engine clock, and the elite test follows a stat change and a hit effect. The
 * requirement tests query groups of the requirement table with a context made of the affixes
 * chosen so far and the unit.
 */
#include <gmock/gmock.h>

#include "combat/abilities/affix_data.h"
#include "combat/abilities/affix_passives.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/unit_data.h"
#include "engine/reflect/register.h"
#include "engine/reflect/value.h"
#include "engine/scene/time.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/tables.h"

namespace {

using test::CombatArena;
using testing::HasSubstr;

/// Counts its intervals.
class CountingInterval : public SOAffixInterval {
    // This macro and the QUOR_REGISTER at the end belong together: Promote writes the type's name
    // into the asset text, and the type has to be found by that name.
    QUOR_TYPE(CountingInterval);

public:
    int Count = 0;

protected:
    void OnInterval() override { ++Count; }
};

class AffixTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({1, 0, 1});
        m_Brute = m_Arena.SpawnMob("Brute", {4, 0, 1});
        Step();
    }
    template <class T>
    Ref<T> Promote(std::string_view fields) {
        // The text becomes, for example, { CountingInterval: { InitalDelay: 10, Interval: 10 } }.
        // What PushProcess returns is cast back to T, so that a test can watch the running
        // process.
        const auto asset = Cast<T>(test::BuildAsset(Concat("{ ", TypeOf<T>().Name(), ": { ", fields, " } }"), "Affix"));
        return Cast<T>(m_Brute->Processor()->PushProcess(HitContext(*m_Brute), asset));
    }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
};

TEST_F(AffixTest, AnIntervalCatchesUpOnEveryIntervalALateFrameMissed) {
    const auto interval = Promote<CountingInterval>("InitalDelay: 10, Interval: 10");
    Step();
    ASSERT_TRUE(interval && interval->IsActive());
    // The first interval is due 10 seconds after the start, so the start is worked back from it.
    // Measuring later due times from here keeps the time that the setup took out of the check.
    const double start = interval->NextIntervalTime() - 10;
    struct Case {
        float Step;
        int Count;
        double Next;
    };
    // From the start: 10 and 20 run one each; 35 runs the one of 30; 52 runs those of 40 and 50.
    for (const Case& c : {Case{10.01f, 1, 20}, Case{10, 2, 30}, Case{15, 3, 40}, Case{17, 5, 60}}) {
        // One late frame: frames are at most a third of a second long, so the clock runs faster for it.
        engine::Time::SetTimeScale(c.Step * 3);
        Step(1, 1.0f / 3);
        // The scale is global, so it goes back to 1 before anything else steps.
        engine::Time::SetTimeScale(1);
        EXPECT_EQ(interval->Count, c.Count);
        // Due times stay on the grid of ten: at 35 the next one is 40, not 45, so a late frame
        // doesn't push the later intervals back.
        EXPECT_NEAR(interval->NextIntervalTime() - start, c.Next, 1e-3);
    }
}

TEST_F(AffixTest, AnIntervalOfNothingRunsOnceAFrameAndSaysSo) {
    const auto interval = Promote<CountingInterval>("InitalDelay: 0, Interval: 0");
    Step(5);
    // Adding an interval of 0 never moves the due time past the clock, so catching up has to stop
    // at one run a frame: five frames, five runs.
    EXPECT_EQ(interval->Count, 5);
    EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("runs once a frame")));
}

TEST_F(AffixTest, AnEliteRunsItsAffixesAndItsHitsCarryTheirEffect) {
    // The brute is already spawned, so the component added now is given its unit by hand.
    m_Brute->GetSceneObject()->AddComponent<AffixCollectionBehaviour>()->OnInitializeUnit(*m_Brute);
    const auto tougher = Promote<SOAffixModifyStat>(R"(ModifierValue: 0.5, Modifier: "Add", Stat: "Damage")");
    const auto venom = Promote<SOAffixHitEffect>(R"(OnTakerTeam: "Enemy")");
    Step();
    // Add sums, so 5.5 is a damage of 5 plus the affix's 0.5.
    EXPECT_FLOAT_EQ(m_Brute->Stats()->GetFloat(CoreUnitStat::Damage), 5.5f);

    // The venom has no effect of its own here; the arena's effect stands in for it.
    const Ref<test::ArenaHealthEffect> sting = CombatArena::MakeEffect("Venom", -3);
    // Reflection finds the field by its name, so renaming it breaks this line when the test runs,
    // not when it compiles.
    venom->GetType().FindField("m_HitEffect")->Of(engine::Value::Of(*venom)).As<Ref<SOHitEffect>>() = sting;
    // The list is static and may hold entries from earlier hits, so it is emptied first. The two
    // hits below carry no effects of their own, so an entry has to come from the venom.
    test::ArenaHealthEffect::Applied.clear();
    CombatArena::Hit(*m_Brute, *m_Hero, CombatArena::MakeHit("Bite", {}));
    EXPECT_THAT(test::ArenaHealthEffect::Applied, testing::ElementsAre("Venom")) << "an enemy gets the venom";
    // Here the brute hits itself, so attacker and taker share a side and the Enemy filter keeps
    // the list at one entry.
    CombatArena::Hit(*m_Brute, *m_Brute, CombatArena::MakeHit("Bite", {}));
    EXPECT_EQ(test::ArenaHealthEffect::Applied.size(), 1u) << "an ally does not";
    static_cast<void>(tougher);
}

TEST_F(AffixTest, RequirementsSeeTheAffixesChosenSoFarAndTheUnitsPropertiesOfPlay) {
    test::LoadTables({
        {"AffixData", "ID,StatsID,AffixAssetName\nFrenzy,,Frenzy\nShield,,Shield"},
        {"AffixRequirementData", R"(ID,GroupID,Type,ReqVar01
            R1,NotTwice,HasNotAffix,Frenzy
            R2,Flier,HasProperty,Flying
            R3,Twice,HasAffix,Frenzy
            R4,Grounded,HasNotProperty,Flying)"},
    });
    std::vector<Ref<AffixData>> chosen;
    const auto meets = [&](const char* group) {
        // A new context is built for each query around the same vector, so an affix pushed to
        // chosen counts from the next query on. The vector itself must exist: a null pointer makes
        // the constructor throw.
        return AffixRequirementDB::Instance()->MeetsRequirements(group, {New<AffixSelectionContext>(&chosen, m_Brute)});
    };
    EXPECT_TRUE(meets("NotTwice"));
    EXPECT_FALSE(meets("Twice"));
    chosen.push_back(AffixDataDB::Get("Frenzy"));
    EXPECT_FALSE(meets("NotTwice"));
    EXPECT_TRUE(meets("Twice"));

    EXPECT_FALSE(meets("Flier"));
    m_Brute->AddProperty(UnitProperty::Flying);
    EXPECT_TRUE(meets("Flier")) << "properties given in play count";
    EXPECT_FALSE(meets("Grounded"));
    // The brute is flying by now and passed this group a moment ago, yet a bare unit in place of
    // the context fails it.
    EXPECT_FALSE(AffixRequirementDB::Instance()->MeetsRequirements("Flier", {m_Brute})) << "only a selection context";
    // Shield names no child affix, and such a row answers with itself.
    EXPECT_TRUE(AffixDataDB::Get("Shield")->ChildAffix() == AffixDataDB::Get("Shield"));
    EXPECT_THROW(AffixSelectionContext(nullptr, m_Brute), std::exception);
}

TEST_F(AffixTest, AMobTypeRequirementKnowsMobsByTheirRowAndEveryOtherUnitAsNoMob) {
    test::LoadTables({
        {"MobTypeData", "ID\nBeast\nSwarm"},
        {"AffixRequirementData", R"(ID,GroupID,Type,ReqVar01
            R1,Beasts,MobTypeMatch,Beast
            R2,NoBeasts,MobTypeNotMatch,Beast
            R3,Ghosts,MobTypeMatch,Ghost)"},
    });
    const Ref<UnitData> row = m_Brute->Data();
    // The type is written into the brute's data row, which is where the requirement gets it from.
    row->GetType().FindField("m_MobType")->Of(engine::Value::Of(*row)).As<std::string>() = "Beast";
    std::vector<Ref<AffixData>> chosen;
    const auto meets = [&](const char* group, const Ref<CombatUnit>& unit) {
        return AffixRequirementDB::Instance()->MeetsRequirements(group, {New<AffixSelectionContext>(&chosen, unit)});
    };
    // NoBeasts is the case to watch: a unit without a type doesn't match Beast, so the negated
    // test lets the hero through. Ghost is missing from MobTypeData and matches neither unit.
    const struct {
        const char* group;
        bool brute;
        bool hero;
    } cases[] = {{"Beasts", true, false}, {"NoBeasts", false, true}, {"Ghosts", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(meets(c.group, m_Brute), c.brute);
        EXPECT_EQ(meets(c.group, m_Hero), c.hero) << "the hero is no mob, so has no type";
    }
    // In play an unknown type just matches nothing; validation is what reports it by name.
    const std::string report = test::ValidateTables(
        {{"MobTypeData", "ID\nBeast"},
         {"AffixRequirementData",
          "ID,GroupID,Type,ReqVar01\nR1,Beasts,MobTypeMatch,Beast\nR3,Ghosts,MobTypeMatch,Ghost"}});
    EXPECT_THAT(report, HasSubstr("Ghost mob type is not valid!"));
    EXPECT_THAT(report, testing::Not(HasSubstr("Beast mob type")));
}

} // namespace

QUOR_REGISTER(CountingInterval) {}
