/*
 * Tests the rules that swap one mob for another as it spawns, and the requirements those rules ask
 * of a mob. Both fixtures load the shared `MOBS` sheets, and the replacement tests add a rule
 * table of their own. A call to `Replace` offers one mob to one group and gives the new id, or an
 * empty string. The counts and the random sequence carry over from call to call, so the order of
 * calls within a test matters.
 */
#include <string>
#include <vector>

#include "combat/enemies/mob_data.h"
#include "combat/enemies/mobs/mob_replacement.h"
#include "combat/enemies/mobs/mob_requirements.h"
#include "core/services/director.h"
#include "run/battle_message.h"
#include "run/seed_director.h"
#include "support/engine_test.h"
#include "support/tables.h"

namespace {

const test::SheetTexts MOBS = {
    {"MobData", R"(ID,Property1,Property2,MobType,Size
        Gnasher,Mob,Melee,Beast,Small
        Spitter,Mob,Ranged,Beast,Medium
        Snowling,Mob,Melee,Frost,Small)"},
    {"MobTypeData", "ID\nBeast\nFrost"},
    {"MobRequirementData", R"(ID,Type,Variable01,Variable02,Variable03
        MeleeOrRanged,UnitProperty,Melee,Ranged,
        OnlyBoss,UnitProperty,Boss,,
        Beasts,MobType,Beast,,
        Medium,Size,Medium,,
        Any,AlwaysTrue,,,)"},
    {"TriggerRequirementData", "ID,Type\nAlways,AlwaysTrue\nNever,AlwaysFalse"},
};

class MobRequirementsTest : public EngineTest {
protected:
    MobRequirementsTest() { test::LoadTables(MOBS); }

    // Looks both rows up by id and passes the mob as the sole argument, which is the one the mob
    // kinds read.
    static bool Meets(const std::string& requirement, const std::string& mob) {
        return MobRequirementDB::Get(requirement)->Evaluate({Ref<Object>(MobDB::Get(mob))});
    }
};

TEST_F(MobRequirementsTest, MobKindsTestTheMobOfTheFirstArgument) {
    const struct {
        const char* requirement;
        const char* mob;
        bool met;
    } cases[] = {
        {"MeleeOrRanged", "Spitter", true}, {"OnlyBoss", "Gnasher", false}, {"Beasts", "Spitter", true},
        {"Beasts", "Snowling", false},      {"Medium", "Spitter", true},    {"Medium", "Gnasher", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Meets(c.requirement, c.mob), c.met) << c.requirement << " " << c.mob;
    // An empty argument list gives false for these kinds; it is not an error.
    for (const char* kind : {"MeleeOrRanged", "Beasts", "Medium"}) {
        EXPECT_FALSE(MobRequirementDB::Get(kind)->Evaluate({})) << kind << " without a mob";
    }
    EXPECT_FALSE(ContextRequirementData_BattleChapter::CurrentCampaignNumber() >= 0) << "no run, no chapter";
}

/// The replacement rules of one group, tried the way a running event of that group has them tried.
class MobReplacementTest : public EngineTest {
protected:
    void Load(const std::string& rules) {
        // A copy, so adding the rules leaves the shared sheets as they are for other tests.
        test::SheetTexts sheets = MOBS;
        sheets["MobReplacementData"] =
            "ID,GroupID,MobReplacementID,TriggerRequirementID,ReplacementProbability,MobRequirementID,MaxPerRoom,"
            "RunLimit\n" +
            rules;
        test::LoadTables(sheets);
        m_Seeds = Director::GetOrCreate<SeedDirector>();
        // A fixed seed makes the draws for ReplacementProbability the same on each run of the
        // test.
        m_Seeds->SetBaseSeed(1234);
        m_Replacements = Director::GetOrCreate<MobReplacementDirector>();
    }

    std::string Replace(const std::string& mob, const std::string& group = "Winter") {
        // Stays empty when no rule passes, which is how the tests recognise a refusal.
        std::string replacement;
        m_Replacements->TryReplaceFromGroup(nullptr, "Event_Winter", group, *MobDB::Get(mob), replacement);
        return replacement;
    }

    // Sends the message that a finished room sends, which makes the director start its room count
    // again.
    static void CompleteRoom() {
        BattleMessage::RoomStateChangedData data;
        data.State = RoomStates::Complete;
        BattleMessage::Route(BattleMessage::Type::RoomStateChanged, data);
    }

    Ref<SeedDirector> m_Seeds;
    Ref<MobReplacementDirector> m_Replacements;
};

TEST_F(MobReplacementTest, TheFirstRuleThatPassesWinsAndFailedRulesAreSkipped) {
    Load(R"(Off,Winter,Spitter,Never,1,Any,0,0
            Unlikely,Winter,Spitter,Always,0,Any,0,0
            NotBeasts,Winter,Spitter,Always,1,OnlyBoss,0,0
            Frosty,Winter,Snowling,Always,1,Beasts,0,0
            Late,Winter,Spitter,Always,1,Any,0,0)");
    // Off fails its trigger, Unlikely has probability 0 and NotBeasts wants a boss. Frosty is the
    // first to accept a beast, so Late is not reached.
    EXPECT_EQ(Replace("Gnasher"), "Snowling");
    EXPECT_EQ(Replace("Snowling"), "Spitter") << "not a beast, so the last rule";
    // Two calls replaced a mob; the rules skipped on the way add nothing.
    EXPECT_EQ(m_Replacements->RunCount(), 2);
}

TEST_F(MobReplacementTest, LimitsCountEveryReplacementPerRoomAndPerRun) {
    // A limit of 0 means no limit: RoomCap is bound to 2 per room, RunCap to 3 per run.
    Load(R"(RoomCap,Winter,Snowling,Always,1,Any,2,0
            RunCap,Spring,Spitter,Always,1,Any,0,3)");
    // The room cap counts the other group's replacements too, and opens again once the room completes.
    EXPECT_EQ(Replace("Gnasher", "Spring"), "Spitter");
    EXPECT_EQ(Replace("Gnasher"), "Snowling");
    EXPECT_EQ(Replace("Gnasher"), "") << "two in this room already";
    CompleteRoom();
    EXPECT_EQ(m_Replacements->RoomCount(), 0);
    // This is the third replacement of the run, since completing the room cleared the room count
    // but not the run count. RunCap therefore refuses the next call.
    EXPECT_EQ(Replace("Gnasher"), "Snowling");
    EXPECT_EQ(Replace("Gnasher", "Spring"), "") << "three in the run already";
    GameStateMessage::StateChange battle(GameState::Battle, GameState::MainMenu, nullptr);
    // The start of the change into Battle is what clears the run count.
    GameStateMessage::Route(GameStateMessage::Type::OnStateChangeStart, &battle);
    EXPECT_EQ(m_Replacements->RunCount(), 0);
    EXPECT_EQ(Replace("Gnasher", "Spring"), "Spitter") << "a new battle counts again";
}

TEST_F(MobReplacementTest, TheSameSeedReplacesTheSameMobsAndAnotherSeedOthers) {
    // With both limits at 0, the counts left by an earlier sequence cannot affect a later one.
    Load("Half,Winter,Snowling,Always,0.5,Any,0,0\n");
    const auto run = [&](int32_t seed) {
        // Setting the seed again restarts the draws, so the same 24 tries can be repeated.
        m_Seeds->SetBaseSeed(seed);
        std::string replaced;
        for (int i = 0; i < 24; ++i) replaced += Replace("Gnasher").empty() ? '-' : 'S';
        return replaced;
    };
    const std::string first = run(77);
    EXPECT_EQ(run(77), first);
    EXPECT_NE(run(78), first);
    // Both outcomes must occur, which shows that 0.5 is treated neither as certain nor as
    // impossible.
    EXPECT_NE(first.find('S'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

} // namespace
