/*
 * Runs processes on units in the combat arena and checks their stacking, timing, effect on stats
 * and health, and clean-up. A template built from content text is either pushed, which clones and
 * starts it in one go, or added first, so that a test can set the clone's hit before requesting
 * it. Stepping the arena then moves time on, and the tests read the clone, the unit's stats, its
 * health or the shared log of applied effects. The mine test is also driven by room messages,
 * which tell the layer when to lay and when to clear.
 */
#include <gmock/gmock.h>

#include "combat/processes/process_kinds.h"
#include "combat/processes/processor.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/character_intention.h"
#include "combat/stats/so_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/health/hp_change_mods.h"
#include "combat/units/hits/so_hit.h"
#include "engine/reflect/value.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "run/battle_message.h"
#include "support/combat_arena.h"
#include "support/content.h"
#include "support/pixels.h"

namespace {

using test::ArenaHealthEffect;
using test::CombatArena;
using test::SetField;
using testing::HasSubstr;

class ProcessKindsTest : public test::CombatArenaTest {
protected:
    void SetUp() override {
        m_Hero = m_Arena.SpawnHero({1, 0, 1});
        m_Brute = m_Arena.SpawnMob("Brute", {4, 0, 1});
        Step();
        // The log is static, so whatever earlier tests or the spawning left in it would spoil the
        // counts below.
        ArenaHealthEffect::Applied.clear();
    }

    template <class T>
    static Ref<T> Make(std::string_view fields, const char* name = "Process") {
        // The type's own name becomes the outer key, so callers pass only the fields and the text
        // cannot disagree with the type cast to.
        return Cast<T>(test::BuildAsset(Concat("{ ", TypeOf<T>().Name(), ": { ", fields, " } }"), name));
    }
    // The hero counts as the source. The result is the running clone and not the template; state
    // such as stacks and remaining time must be read from it.
    Ref<BaseProcess> PushOnBrute(const Ref<BaseProcess>& process) {
        return m_Brute->Processor()->PushProcess(HitContext(*m_Hero), process);
    }
    float BruteDamage() const { return m_Brute->Stats()->GetFloat(CoreUnitStat::Damage); }

    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
};

TEST_F(ProcessKindsTest, AStatPassiveStacksToItsLimitAndARefreshNeverShortensIt) {
    // The Brute's damage is 5.
    const auto rage = Make<ModifyStatPassive>(R"(Duration: 2, MaxStacks: 3, Stat: "Damage", ModValue: 1)");
    const auto clone = Cast<ModifyStatPassive>(PushOnBrute(rage));
    ASSERT_TRUE(clone);
    Step();
    EXPECT_FLOAT_EQ(BruteDamage(), 6);
    StepFor(1.5f);
    // Pushing the same template again adds to the clone already running, with 1.5 of its 2 seconds
    // gone.
    PushOnBrute(rage);
    PushOnBrute(rage);
    Step();
    EXPECT_EQ(clone->Stacks(), 3);
    EXPECT_FLOAT_EQ(BruteDamage(), 8) << "three stacks of one";
    PushOnBrute(rage);
    Step();
    EXPECT_EQ(clone->Stacks(), 3) << "a fourth refresh only extends the time";
    EXPECT_TRUE(clone->IsMaxReached());
    // Back near the full 2 seconds. Without the refreshes less than half a second would remain.
    EXPECT_NEAR(clone->RemainingTime(), 2, 0.05f);

    StepFor(2.1f);
    EXPECT_FALSE(clone->IsActive());
    EXPECT_FLOAT_EQ(BruteDamage(), 5) << "the modifier goes with the clone";
}

TEST_F(ProcessKindsTest, AHealthPassiveMovesTheMaximumWhileItRuns) {
    const Ref<HealthBehaviour>& health = m_Brute->GetHealth();
    ASSERT_FLOAT_EQ(health->GetMaxHealth(), 40);
    ASSERT_TRUE(PushOnBrute(Make<HPChangePassive>(R"(Duration: 1, Stat: "HP", ModValue: 20)")));
    Step();
    EXPECT_FLOAT_EQ(health->GetMaxHealth(), 60);
    StepFor(1.2f);
    EXPECT_FLOAT_EQ(health->GetMaxHealth(), 40) << "and gives it back when it ends";
}

TEST_F(ProcessKindsTest, ANegativeDurationLastsUntilStoppedAndZeroEndsAtOnce) {
    const auto forever = Cast<TimedPassive>(PushOnBrute(Make<ModifyArmourPassive>("Duration: -1, ModifyValue: 0.5")));
    const auto never =
        Cast<TimedPassive>(PushOnBrute(Make<ModifyArmourPassive>("Duration: 0, ModifyValue: 0.25", "B")));
    // Gives the zero-duration passive time to start and end.
    Step(2);
    EXPECT_FALSE(never->IsActive());
    StepFor(10);
    EXPECT_TRUE(forever->IsActive());
    // Exactly 0.5: had the ended passive left its 0.25 behind, the sum would differ.
    EXPECT_FLOAT_EQ(m_Brute->Stats()->GetFloat(CoreUnitStat::ResistAll), 0.5f);
    // Teardown is what stops the endless passive here, and its modifier has to go with it.
    m_Brute->Processor()->TearDown();
    EXPECT_FLOAT_EQ(m_Brute->Stats()->GetFloat(CoreUnitStat::ResistAll), 0);
}

TEST_F(ProcessKindsTest, AHitOverTimeSpreadsItsTicksOverItsDuration) {
    struct Case {
        float Period;
        int Ticks;
        // Seconds from the start to the first tick, which is the duration divided by the ticks and
        // not the period: with period 2 it is 5 / 2 = 2.5.
        float FirstAfter;
    };
    // Duration 5: 2.5 rounds to the even 2; 1.25 to 1; 0.25 to none; a period of nothing gives one tick.
    for (const Case& c : {Case{2, 2, 2.5f}, Case{4, 1, 5}, Case{20, 0, 0}, Case{0, 1, 5}}) {
        SCOPED_TRACE(Concat("period ", c.Period));
        ArenaHealthEffect::Applied.clear();
        // Drops warnings of the previous case, so the check at the end sees only those of this
        // one.
        TakeWarnings();
        const Ref<SOHit> hit = CombatArena::MakeHit("Poison", {CombatArena::MakeEffect("Sting", -1)});
        const auto poison = Make<HitOverTimePassive>(Concat("Duration: 5, Period: ", c.Period));
        poison->SetName(Concat("Poison", c.Period));
        const auto clone = Cast<HitOverTimePassive>(m_Brute->Processor()->AddProcess(HitContext(*m_Hero), poison));
        ASSERT_TRUE(clone);
        // The hit is an object built in the test and not part of the content text, so it is set on
        // the clone between adding and requesting. Once requested, the clone would run without it.
        SetField(*clone, "m_Hit", hit);
        ASSERT_TRUE(m_Brute->Processor()->RequestProcess(clone));
        Step();
        EXPECT_EQ(clone->Ticks(), c.Ticks);
        if (c.Ticks > 0) {
            // Looks 0.1 seconds before and after the expected tick, which pins its time and not
            // just its count.
            StepFor(c.FirstAfter - 0.1f);
            EXPECT_TRUE(ArenaHealthEffect::Applied.empty());
            StepFor(0.2f);
            EXPECT_EQ(ArenaHealthEffect::Applied.size(), 1u);
        }
        // Runs well past the duration of 5, so a surplus tick would show, and a passive without
        // ticks must still come to its end.
        StepFor(6);
        EXPECT_EQ(static_cast<int>(ArenaHealthEffect::Applied.size()), c.Ticks);
        EXPECT_FALSE(clone->IsActive());
        if (c.Period == 0) EXPECT_THAT(TakeWarnings(), testing::Contains(HasSubstr("is too short, one tick")));
    }
}

TEST_F(ProcessKindsTest, EachStackOfAHitPassiveDealsItsDamageOnceMore) {
    const auto bite = Cast<SOHitEffect>(test::BuildAsset(R"({ SOHitEffectDamage: { Damage: 4 } })", "Bite"));
    const Ref<SOHit> hit = CombatArena::MakeHit("Gnaw", {bite});
    const auto gnaw = Make<HitPassive>("Period: 1, MaxStats: 2");
    const auto clone = Cast<HitPassive>(m_Brute->Processor()->AddProcess(HitContext(*m_Hero), gnaw));
    SetField(*clone, "m_Hit", hit);
    m_Brute->Processor()->RequestProcess(clone);
    Step();
    // Requesting the running clone again adds the second stack instead of starting another
    // process.
    m_Brute->Processor()->RequestProcess(clone);
    Step();
    ASSERT_EQ(clone->Stacks(), 2);
    // Read only once both stacks are on, so the one period that follows accounts for the whole
    // loss: 2 * 4 = 8.
    const float before = m_Brute->GetHealth()->GetCurrentHealth();
    StepFor(1);
    EXPECT_FLOAT_EQ(m_Brute->GetHealth()->GetCurrentHealth(), before - 8);
}

TEST_F(ProcessKindsTest, APoisonedMobIsStunnedAndThenImmuneToAnotherStunUntilItsImmunityRunsOut) {
    const auto poison = Cast<HitOverTimePassive>(
        m_Brute->Processor()->AddProcess(HitContext(*m_Hero), Make<HitOverTimePassive>("Duration: 6, Period: 1")));
    SetField(*poison, "m_Hit", CombatArena::MakeHit("Poison", {CombatArena::MakeEffect("Sting", -3)}));
    ASSERT_TRUE(m_Brute->Processor()->RequestProcess(poison));
    // Stops between the first and the second tick, which keeps the later tick counts clear of a
    // tick's exact moment.
    StepFor(1.6f);
    EXPECT_EQ(ArenaHealthEffect::Applied.size(), 1u);
    test::SaveScreenshot("arena-mob-poisoned");

    // The arena's mobs act without an intention; a stun is played through one.
    m_Brute->GetSceneObject()->AddComponent<CharacterIntention>();
    const auto stun = Cast<StunActive>(
        m_Brute->Processor()->AddProcess(HitContext(*m_Hero), Make<StunActive>("Duration: 1, ImmuneDuration: 3")));
    ASSERT_TRUE(m_Brute->Processor()->RequestProcess(stun));
    Step();
    EXPECT_EQ(m_Brute->Processor()->CurrentActive(), stun);
    StepFor(0.5f);
    test::SaveScreenshot("arena-mob-stunned");
    EXPECT_TRUE(poison->IsActive()) << "the poison ticks on beside the stun";
    // The stun is now about 1.5 seconds old: past its duration of 1, still within the immunity of
    // 3.
    StepFor(1);
    EXPECT_FALSE(stun->IsActive()) << "the stun is over";
    EXPECT_FALSE(stun->CanActivate()) << "and the mob is immune";
    EXPECT_FALSE(m_Brute->Processor()->RequestProcess(stun));
    // Brings the time since the stun began to about 3.1 seconds. Immunity counts from the start of
    // the stun; counted from its end, it would still hold here.
    StepFor(1.6f);
    EXPECT_TRUE(stun->CanActivate()) << "until three seconds after the stun began";
    EXPECT_EQ(ArenaHealthEffect::Applied.size(), 4u) << "a tick a second";
    // About 4.7 seconds of poison make four ticks of 3, so 40 - 12 = 28. The stun itself takes no
    // health.
    EXPECT_FLOAT_EQ(m_Brute->GetHealth()->GetCurrentHealth(), 28);
}

TEST_F(ProcessKindsTest, AHealthModifierAppliesWhileTheTakerRunsItsProcess) {
    const auto ward = Make<ModifyArmourPassive>("Duration: 3", "Ward");
    const auto modifier = New<SOHpChangeModUnitProcess>();
    // The two equal entries are deliberate: the second must be reported and ignored.
    SetField(*modifier, "m_Mods",
             std::vector<SOHpChangeModUnitProcess::Mod>{
                 {ward, SOHPChangeModBase::Operator::ScaleAmount, StatValue::Unit::Float(-0.5f)},
                 {ward, SOHPChangeModBase::Operator::ScaleAmount, StatValue::Unit::Float(-0.5f)}});
    // The entries were set by hand, so the loading step that checks them for duplicates has to be
    // called by hand too.
    modifier->OnLoaded();
    EXPECT_THAT(TakeWarnings(),
                testing::Contains(testing::HasSubstr("Ward cannot have two mods with the same process")));
    m_Brute->GetHealth()->SetHPChangeModifier(modifier);
    const Ref<SOHit> hit = CombatArena::MakeHit("Cut", {CombatArena::MakeEffect("Cut", -10)});

    CombatArena::Hit(*m_Hero, *m_Brute, hit);
    EXPECT_FLOAT_EQ(m_Brute->GetHealth()->GetCurrentHealth(), 30);
    PushOnBrute(ward);
    Step();
    // The same cut of 10 now takes 10 * (1 - 0.5) = 5. Had both entries counted, it would have
    // taken less than 5.
    CombatArena::Hit(*m_Hero, *m_Brute, hit);
    EXPECT_FLOAT_EQ(m_Brute->GetHealth()->GetCurrentHealth(), 25)
        << "half the damage while the ward runs, by its first entry only";
}

} // namespace

namespace {

/// A mine source that lays copies of one template.
class TestMine : public MinesPassive::IMine {
public:
    explicit TestMine(Ref<engine::SceneObject> trap) : m_Trap(std::move(trap)) {}
    Ref<engine::SceneObject> TrapPrefab() const override { return m_Trap; }

private:
    Ref<engine::SceneObject> m_Trap;
};

// Stands in for the run by sending the room's state as a message, which the mine layer reacts to.
void Room(RoomStates state) {
    BattleMessage::Route(BattleMessage::Type::RoomStateChanged,
                         BattleMessage::RoomStateChangedData{.State = state, .Index = 1, .ID = "Room"});
}

std::vector<Ref<engine::SceneObject>> Mines(const MinesPassive& layer) {
    std::vector<Ref<engine::SceneObject>> mines;
    for (const auto& cluster : layer.MineInstances()) {
        for (const auto& mine : cluster) {
            // A destroyed mine leaves an empty reference in its cluster, so only living ones are
            // counted.
            if (mine) mines.push_back(mine);
        }
    }
    return mines;
}

} // namespace

TEST_F(ProcessKindsTest, ThreeMineSourcesLayATriangleWhereTheUnitStandsAndTeardownClearsThem) {
    const auto trap = engine::SceneObject::Create("Trap");
    trap->SetActive(false);
    // The limit of 2 counts clusters and not single mines: with three sources, two clusters make
    // six mines.
    const auto layer = Cast<MinesPassive>(m_Hero->Processor()->PushProcess(Make<MinesPassive>(
        "AllowedByDefault: true, StationaryDuration: 1, MaxMineCount: 2, MinDistanceBetweenMines: 2, "
        "MultiMineOffsetDist: 1.5")));
    ASSERT_TRUE(layer);
    for (int i = 0; i < 3; ++i) layer->AddMine(New<TestMine>(trap));
    Room(RoomStates::Active);
    // Short of the stationary second. The next 0.4 seconds carry it past.
    StepFor(0.8f);
    EXPECT_TRUE(Mines(*layer).empty()) << "it stands for a second first";
    EXPECT_GT(layer->TimeToDeploy(), 0);
    StepFor(0.4f);
    const auto laid = Mines(*layer);
    ASSERT_EQ(laid.size(), 3u);
    const Vector3 at = m_Hero->GetRootPosition();
    for (size_t i = 0; i < laid.size(); ++i) {
        const Vector3 offset = laid[i]->GetTransform()->Position() - at;
        EXPECT_NEAR(engine::Magnitude(offset), 1.5f, 1e-3f) << "mine " << i;
        const Vector3 next = laid[(i + 1) % 3]->GetTransform()->Position() - at;
        // Dividing the dot product by the squared radius gives the cosine of the angle between
        // neighbours, and cos 120 is -0.5. The modulo also compares the last mine with the first,
        // closing the triangle.
        EXPECT_NEAR(engine::Dot(offset, next) / (1.5f * 1.5f), -0.5f, 1e-3f) << "120 degrees apart";
    }

    StepFor(3);
    EXPECT_EQ(Mines(*layer).size(), 3u) << "no second cluster before the unit moves away";
    // 3 units away is more than the minimum distance of 2. The unit must then stand still for a
    // second again before it lays.
    m_Hero->GetTransform()->SetPosition(at + Vector3(3, 0, 0));
    StepFor(1.2f);
    EXPECT_EQ(Mines(*layer).size(), 6u) << "the second slot";
    // Again 3 units from the last cluster, so distance and waiting are satisfied and only the
    // limit of two clusters can hold the layer back.
    m_Hero->GetTransform()->SetPosition(at + Vector3(6, 0, 0));
    StepFor(1.2f);
    EXPECT_EQ(Mines(*layer).size(), 6u) << "every slot is taken";

    Room(RoomStates::Teardown);
    Step();
    EXPECT_TRUE(Mines(*layer).empty());
    // The references are still held here, yet they test as empty because teardown destroyed the
    // objects behind them.
    for (const auto& mine : laid) EXPECT_FALSE(mine);
    Room(RoomStates::Active);
    StepFor(1.2f);
    EXPECT_EQ(Mines(*layer).size(), 3u) << "the slots are free again";
}

TEST_F(ProcessKindsTest, RoomEndInvincibilityNeedsARoomPastTheFirst) {
    const auto shield =
        m_Hero->Processor()->AddProcess(HitContext(*m_Hero), Make<InvincibilityOnRoomEndPassive>("Duration: -1"));
    ASSERT_TRUE(shield);
    EXPECT_FALSE(m_Hero->Processor()->RequestProcess(shield)) << "no run, no room to end";
    // Gives a refused request time to start after all, which it must not; the resistance has to
    // stay at 0 as well.
    StepFor(1);
    EXPECT_FALSE(shield->IsActive());
    EXPECT_FLOAT_EQ(m_Hero->Stats()->GetFloat(CoreUnitStat::ResistAll), 0);
}
