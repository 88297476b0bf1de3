/*
 * Asks the battle kinds of challenge condition about hits, cleared rooms and finished runs, and
 * expects a table row and its resolved form to agree on each question. Hits are really applied in
 * an arena: a UnitHit listener evaluates the rows while the hit is being processed and leaves the
 * outcomes for the test to read. Rooms and runs are contexts built by hand, and their conditions
 * also draw on the account's accuracy counters, the battle timer and the recorded progress. One
 * test walks a ChallengeIndex inside a hit, to see that answers shared between rows belong to one
 * walk. The last test takes its hit from a simulated room with the starter content.
 */
#include "liveops/challenges/battle_conditions.h"

#include <functional>
#include <span>

#include "account/account_progress.h"
#include "account/account_property_context.h"
#include "account/account_property_data.h"
#include "account/prefs/account_battle_stats.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/unit_data.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/reflect/serializer.h"
#include "engine/reflect/value.h"
#include "liveops/challenges/challenge_check.h"
#include "liveops/challenges/challenge_index.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "support/account_test.h"
#include "support/battle_room.h"
#include "support/combat_arena.h"
#include "support/parked_state.h"
#include "support/test_challenge_owner.h"

namespace {

// Has to stay above the tables: globals of one source file are initialised in the order they are
// defined, and both tables are built from this string.
const std::string Header = "ID,Type,Var01,Var02,Var03\n";

/// Asks the row, and the row as resolved for the challenges' walk of a hit, which must answer the same.
int32_t Evaluate(std::string_view id, const Ref<AccountPropertyData>& property,
                 const Ref<IAccountPropertyContext>& context, bool& met) {
    // Each call puts the question twice, to the row and to a check built from it. Tests that count
    // errors depend on a row reporting a wrong context just the first time.
    const Ref<ChallengeConditionData> row = ChallengeConditionDB::Get(id);
    // A value no condition here gives, so a delta left unwritten cannot pass for 0.
    int32_t delta = -99;
    met = row->IsMet(nullptr, property, context, delta);
    int32_t checkDelta = -99;
    const bool checkMet = ConditionCheck(*row).IsMet(ChallengeFacts(property, context), nullptr, checkDelta);
    // A mismatch is recorded without stopping, and the caller gets the row's own answer.
    EXPECT_EQ(checkMet, met) << id;
    EXPECT_EQ(checkDelta, delta) << id;
    return delta;
}

// Hits, in an arena: a hero at the origin and a Brute (a melee mob) beside her.

const std::string HitConditions = Header + R"(
    OnBrute,MobID,Brute,,
    OnSpitter,MobID,Spitter,,
    OnMelee,MobProperty,Melee,,
    OnBoss,MobProperty,Boss,,
    Crit,HitResult,Crit,,
    Killing,HitResult,DeathBlow,,
    Harm,HealthDelta,LesserThan,-10,
    Heal,HealthDelta,,,
    Tagged,HitProperty,,,
    Shot,ProjectileProperty,,,
    Far,Distance,,3.0,
    Near,Distance,LesserThan,3.0,
    Healthy,PlayerHealthPercent,,0.5,
)";

// In the rows above, the threshold of a Distance or health row stands in Var02 and its operator in
// Var01. An empty operator means at least: Far is met at 3.0 and beyond, Near just below 3.0.
class BattleHitConditionsTest : public EngineTest {
protected:
    BattleHitConditionsTest()
        : m_Arena({{"ChallengeConditionData", HitConditions},
                   {"AccountPropertyData", "ID\nHits\nKills\nRoomClear\nRunComplete\nAbilityAcquired"}}) {}

    void SetUp() override {
        test::EnterParkedState(GameState::Battle);
        m_Hero = m_Arena.SpawnHero();
        // The Brute stands 1 away from the hero, but the distance rows measure to the point where
        // the hit lands, which each test passes to HitBrute.
        m_Brute = m_Arena.SpawnMob("Brute", {1, 0, 0});
        m_Pierce->SetName("Pierce");
        // Each test runs in a process of its own, which the listener does not outlive.
        BattleMessage::RegisterAction(BattleMessage::Type::UnitHit,
                                      [this](const Ref<HitInstance>& landed) { OnUnitHit(landed); });
        // A hit-property cell names an asset; this one is given to the row directly.
        engine::ReadJson(
            engine::Json::Parse(R"({"m_Property": "Pierce"})"), engine::Value::Of(*ChallengeConditionDB::Get("Tagged")),
            {.AllowAbsent = true,
             .Resolve = [this](const engine::Json&, const engine::Type&) { return Ref<Object>(m_Pierce); }});
    }
    void TearDown() override { m_Arena.TearDown(); }

    struct Outcome {
        bool Met = false;
        int32_t Delta = 0;
    };

    /// Gives the Brute one hit of this health change, landing at `at`, and evaluates the conditions on it for the
    /// property, from inside the hit as the challenges do.
    std::map<std::string, Outcome> HitBrute(float change, Vector3 at, const Ref<AccountPropertyData>& property,
                                            bool tagged = false, HitResult extra = HitResult::None) {
        // A fresh hit for each call, so the tag added below does not carry over to the next one.
        const Ref<SOHit> hit = test::CombatArena::MakeHit("Jab", {test::CombatArena::MakeEffect("Jab", change)});
        if (tagged) hit->EditProperties().Add(m_Pierce);
        // The listener runs inside Apply and reads these members, so they must be set, and the old
        // outcomes cleared, before the hit is applied.
        m_Property = property;
        m_Extra = extra;
        m_Outcomes.clear();
        HitInstance::Apply(HitContext(*m_Hero), *m_Brute, hit, HitLocation(at, {1, 0, 0}, {0, 1, 0}));
        // Returned by value, so a test can keep the outcomes of one hit while it gives the next.
        // If the listener saw no hit on the Brute the map is empty, and at() in the tests throws.
        return m_Outcomes;
    }

    void OnUnitHit(const Ref<HitInstance>& landed) {
        // The message is sent for other units too; a hit they take must not overwrite the Brute's
        // outcomes.
        if (landed->Taker() != m_Brute) return;
        // Added before the rows are asked, so that Crit finds the result on the hit without
        // depending on a critical roll.
        if (m_Extra != HitResult::None) landed->AddResult(m_Extra);
        const auto context = New<AccountPropertyContext<Ref<HitInstance>>>(landed);
        // Runs ahead of the loop when a test has set it; an empty std::function tests as false.
        if (m_InsideHit) m_InsideHit(context);
        for (const char* id : {"OnBrute", "OnSpitter", "OnMelee", "OnBoss", "Crit", "Killing", "Harm", "Heal", "Tagged",
                               "Shot", "Far", "Near", "Healthy"}) {
            Outcome& outcome = m_Outcomes[id];
            // Evaluate writes Met through the reference into the map entry while its return value
            // fills Delta.
            outcome.Delta = Evaluate(id, m_Property, context, outcome.Met);
        }
    }

    test::CombatArena m_Arena;
    Ref<CombatUnit> m_Hero;
    Ref<CombatUnit> m_Brute;
    Ref<SOHitProperty> m_Pierce = New<SOHitProperty>();
    Ref<AccountPropertyData> m_Property;
    // None means the hit keeps just the results that the combat code gave it.
    HitResult m_Extra = HitResult::None;
    std::map<std::string, Outcome> m_Outcomes;
    /// Runs inside each hit on the Brute, with the hit's context.
    std::function<void(const Ref<IAccountPropertyContext>&)> m_InsideHit;
};

TEST_F(BattleHitConditionsTest, HitKindsLookAtTheHitTheTakerAndTheHero) {
    struct Case {
        const char* Condition;
        bool Met;
        int32_t Delta;
    };
    // A hit of -15.7 on the Brute, 3 away on the ground and far below the hero, counted as a hit.
    const auto hits = HitBrute(-15.7f, {3, -100, 0}, AccountPropertyData::Hits(), true, HitResult::Crit);
    // Harm is met because -15.7 is below -10, and it counts 15, the size of the change with its
    // fraction cut off. Heal is not met yet also reports 15, so a delta means something only
    // together with Met.
    for (const Case& test :
         {Case{"OnBrute", true, 1}, Case{"OnSpitter", false, 0}, Case{"OnMelee", true, 1}, Case{"OnBoss", false, 0},
          Case{"Crit", true, 1}, Case{"Killing", false, 0}, Case{"Harm", true, 15}, Case{"Heal", false, 15},
          Case{"Tagged", true, 1}, Case{"Shot", false, 0},
          // Distance and health count kills only.
          Case{"Far", false, 0}, Case{"Healthy", false, 0}}) {
        SCOPED_TRACE(test.Condition);
        EXPECT_EQ(hits.at(test.Condition).Met, test.Met);
        EXPECT_EQ(hits.at(test.Condition).Delta, test.Delta);
    }

    // The killing blow of -30, 2.9 away and high above, counted as a kill: the mob kinds serve kills too; the hit
    // kinds of "Hits" do not.
    const auto kills = HitBrute(-30, {2.9f, 100, 0}, AccountPropertyData::Kills());
    // Near is met at 2.9 although the hit lands 100 up, so height does not enter the distance.
    // Harm gives a delta of 0 here, unlike the unmet Heal above, because its kind turns the
    // property away before it measures.
    for (const Case& test :
         {Case{"OnBrute", true, 1}, Case{"OnMelee", true, 1}, Case{"Killing", false, 0}, Case{"Harm", false, 0},
          Case{"Far", false, 0}, Case{"Near", true, 1}, Case{"Healthy", true, 1}}) {
        SCOPED_TRACE(test.Condition);
        EXPECT_EQ(kills.at(test.Condition).Met, test.Met);
        EXPECT_EQ(kills.at(test.Condition).Delta, test.Delta);
    }
}

TEST_F(BattleHitConditionsTest, AKillExactlyAtTheDistanceIsFarAndTheUntaggedHitIsNot) {
    // On the ground the point is 3 away, the 40 of height being ignored. The boundary belongs to
    // Far, which is at least 3.0, and not to Near, which is less than 3.0.
    const auto kill = HitBrute(-5, {0, 40, 3}, AccountPropertyData::Kills());
    EXPECT_TRUE(kill.at("Far").Met);
    EXPECT_FALSE(kill.at("Near").Met);
    const auto hit = HitBrute(-5, {0, 0, 3}, AccountPropertyData::Hits());
    EXPECT_FALSE(hit.at("Tagged").Met);
    EXPECT_FALSE(hit.at("Heal").Met);
    // A change of -5 is not below -10, so Harm is not met.
    EXPECT_FALSE(hit.at("Harm").Met);
}

TEST_F(BattleHitConditionsTest, AnIndexWalksAPropertysRowsInOrderAndAsksEachSharedCheckAfreshForEachHit) {
    using Row = test::TestChallengeRow;
    const Ref<AccountPropertyData> hits = AccountPropertyData::Hits();
    const Ref<AccountPropertyData> kills = AccountPropertyData::Kills();
    // Rows 0, 3, 4 and 5 name the same Harm condition, which gives the index a check to share. Row
    // 4 adds a second condition and row 5 has no property.
    const std::vector<Ref<Row>> rows{New<Row>("Harm", "", hits),        New<Row>("OnSpitter", "", hits),
                                     New<Row>("OnBrute", "", kills),    New<Row>("Harm", "", hits),
                                     New<Row>("Harm", "OnBrute", hits), New<Row>("Harm", "", nullptr)};
    ChallengeIndex index;
    for (size_t i = 0; i < rows.size(); ++i)
        index.Add(*rows[i], rows[i]->Property.Get(), rows[i]->Mode, static_cast<uint32_t>(i));
    // Entries are looked up only after Finish, once all the rows have been added.
    index.Finish();
    ASSERT_TRUE(index.IsCurrent());
    const auto slots = [](std::span<const ChallengeIndex::Entry> entries) {
        std::vector<uint32_t> found;
        for (const ChallengeIndex::Entry& entry : entries) found.push_back(entry.Slot);
        return found;
    };
    // Slots come back in the order the rows were added. Row 5, without a property, is in neither
    // this list nor the one for kills.
    EXPECT_EQ(slots(index.EntriesOf(hits.Get())), (std::vector<uint32_t>{0, 1, 3, 4}));
    EXPECT_EQ(slots(index.EntriesOf(kills.Get())), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(index.EntriesOf(AccountPropertyData::RoomClear().Get()).empty());

    // Each walk's answers, as "slot:delta" for those met; a walk with no context runs inside each, after the first
    // row was asked, and must leave the outer walk's shared answers as they were.
    std::vector<std::string> answers;
    // Captures the index and the answers by reference, which holds because the hits that run it
    // are given further down in this same test.
    m_InsideHit = [&](const Ref<IAccountPropertyContext>& context) {
        const ChallengeFacts facts(m_Property, context);
        const ChallengeIndex::Walk walk(index, facts);
        for (const ChallengeIndex::Entry& entry : index.EntriesOf(m_Property.Get())) {
            int32_t delta = 0;
            if (walk.IsMet(entry, nullptr, delta)) answers.push_back(Format("{0}:{1}", entry.Slot, delta));
            // The inner walk runs once, right after slot 0 was answered, when the outer walk
            // already holds Harm's answer and slots 3 and 4 have yet to use it.
            if (entry.Slot != 0) continue;
            const Ref<IAccountPropertyContext> none;
            const ChallengeFacts nothing(m_Property, none);
            const ChallengeIndex::Walk inner(index, nothing);
            // Entry 2 of the hits is slot 3, which shares Harm with slot 0. Without a context the
            // inner walk must say no, while the outer one must still answer 15 for that slot.
            EXPECT_FALSE(inner.IsMet(index.EntriesOf(m_Property.Get())[2], nullptr, delta));
        }
    };
    HitBrute(-15.7f, {3, 0, 0}, hits);
    // Slot 1 asks for a Spitter and is left out. Slot 4 counts 15, the larger of Harm's 15 and
    // OnBrute's 1.
    EXPECT_EQ(answers, (std::vector<std::string>{"0:15", "3:15", "4:15"}));
    answers.clear();
    // The same rows on a weaker hit: an answer kept from the previous hit would show up here as
    // 15.
    HitBrute(-5, {3, 0, 0}, hits);
    EXPECT_TRUE(answers.empty());
    HitBrute(-30, {3, 0, 0}, kills);
    // The list for kills has no slot 0, so the inner walk does not run on this hit.
    EXPECT_EQ(answers, (std::vector<std::string>{"2:1"}));

    index.Clear();
    // Clearing makes the index not current as well as empty, so it has to be filled and finished
    // again before use.
    EXPECT_FALSE(index.IsCurrent());
    EXPECT_TRUE(index.EntriesOf(hits.Get()).empty());
}

TEST_F(BattleHitConditionsTest, OtherContextsAndNoContextAreNotMet) {
    for (const char* id : {"OnBrute", "Harm", "Tagged", "Shot", "Crit"}) {
        bool met = true;
        EXPECT_EQ(Evaluate(id, AccountPropertyData::Hits(), nullptr, met), 0) << id;
        EXPECT_FALSE(met) << id;
        // Two rounds, each asking the row and its check, give four wrong contexts per condition;
        // the count below allows one error for each.
        for (int twice = 0; twice < 2; ++twice) {
            Evaluate(id, AccountPropertyData::Hits(), New<AccountPropertyContext<int>>(3), met);
            EXPECT_FALSE(met) << id;
        }
    }
    // Each row reports its first wrong context.
    const std::vector<std::string> errors = TakeErrors();
    // An ASSERT, because the lines after it index into the list. Five conditions give five errors,
    // so the null contexts were turned down silently.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_THAT(errors[0], testing::HasSubstr("ChallengeConditionDataMobID.IsMet(): received"));
    EXPECT_THAT(errors[0], testing::HasSubstr("expected HitInstance (condition OnBrute)"));
}

// Rooms, runs and campaigns, against the starter campaigns: Chapter01 to Chapter03 are campaigns 0 to 2.

const std::string RunConditions = Header + R"(
    Sharp,Accuracy,,0.75,
    Sharper,Accuracy,,0.8,
    Wild,Accuracy,LesserThanEqual,0.0,
    Slow,Duration,,4.0,
    Quick,Duration,LesserThan,4.0,
    RanTwo,RunComplete,Chapter02,,
    FirstCampaign,CampaignComplete,0,,
    LaterCampaign,CampaignComplete,1,GreaterThanEqual,
    ThisCampaign,CurrentCampaign,0,,
    OrOneBefore,CurrentCampaign,1,,
    FastFire,AbilityProperty,Fire,,
)";

// The rows place their operator differently: Accuracy and Duration have it in Var01 with the
// threshold in Var02, while CampaignComplete has the number in Var01 and the operator in Var02.
// Left empty, it means at least for Accuracy and Duration; FirstCampaign, also without one, is met
// by campaign 0 and not by those after it.
class BattleRunConditionsTest : public EngineTest {
protected:
    void SetUp() override {
        test::LoadAccountTables({{"ChallengeConditionData", RunConditions}});
        test::CreateAccount(test::Wearing());
        test::EnterParkedState(GameState::Battle);
    }

    // Makes the context of a finished run without playing it: the battle context and the result
    // are both built for the given chapter.
    static Ref<IAccountPropertyContext> Finished(const std::string& chapter) {
        const auto context = BattleContext::CreateCampaign(Loadout::CreateForBattle(), chapter, "1", {});
        return New<AccountPropertyContext<Ref<AccountBattleState>>>(
            New<AccountBattleState>(context, New<BattleResult>(chapter), -1));
    }

    // Has no accuracy or time of its own. The room kinds take those from the account's counters
    // and the battle timer, so the same context can give different answers.
    static Ref<IAccountPropertyContext> Room() {
        return New<AccountPropertyContext<BattleMessage::RoomStateChangedData>>(
            BattleMessage::RoomStateChangedData{.State = RoomStates::Teardown, .Index = 2});
    }

    // Drops the delta, though Evaluate still compares it between the row and its resolved form.
    static bool IsMet(std::string_view id, const Ref<AccountPropertyData>& property,
                      const Ref<IAccountPropertyContext>& context) {
        bool met = false;
        Evaluate(id, property, context, met);
        return met;
    }
};

TEST_F(BattleRunConditionsTest, RoomKindsMeasureTheClearedRoom) {
    struct Case {
        int Hits;
        int Shots;
        bool Sharp, Sharper, Wild;
    };
    // Hits without shots measure 0, not a division by nothing.
    for (const Case& test : {Case{3, 4, true, false, false}, Case{4, 4, true, true, false},
                             Case{5, 0, false, false, true}, Case{0, 3, false, false, true}}) {
        SCOPED_TRACE(Concat(test.Hits, " hits of ", test.Shots));
        // 3 of 4 is 0.75, which meets Sharp exactly and misses Sharper's 0.8. 5 of 0 and 0 of 3
        // both measure 0 and meet just Wild, whose limit of 0.0 is included.
        AccountBattleStats::SetInt(AccountBattleStats::ACCURACY_HIT_COUNT, test.Hits);
        AccountBattleStats::SetInt(AccountBattleStats::ACCURACY_PROJECTILE_COUNT, test.Shots);
        EXPECT_EQ(IsMet("Sharp", AccountPropertyData::RoomClear(), Room()), test.Sharp);
        EXPECT_EQ(IsMet("Sharper", AccountPropertyData::RoomClear(), Room()), test.Sharper);
        EXPECT_EQ(IsMet("Wild", AccountPropertyData::RoomClear(), Room()), test.Wild);
    }
    // The counters still hold 0 of 3, which would meet Wild; the property alone turns it down, and
    // without an error.
    EXPECT_FALSE(IsMet("Wild", AccountPropertyData::Kills(), Room()));

    AccountBattle::StartTimer();
    // Five seconds on the timer are past the limit of 4.0, so Slow is met and Quick is not.
    EngineTest::StepFor(5);
    EXPECT_TRUE(IsMet("Slow", AccountPropertyData::RoomClear(), Room()));
    EXPECT_FALSE(IsMet("Quick", AccountPropertyData::RoomClear(), Room()));
    // The property is right but the context is a run, not a room, which is an error and not a
    // silent no.
    EXPECT_FALSE(IsMet("Slow", AccountPropertyData::RoomClear(), Finished("Chapter01")));
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("expected RoomStateChangedData (condition Slow)"));
}

TEST_F(BattleRunConditionsTest, RunAndCampaignKindsLookAtTheFinishedRunsChapter) {
    struct Case {
        const char* Chapter;
        bool RanTwo, First, Later;
    };
    // A chapter of no campaign is in none, whatever the operator.
    for (const Case& test : {Case{"Chapter01", false, true, false}, Case{"Chapter02", true, false, true},
                             Case{"Chapter03", false, false, true}, Case{"Dev", false, false, false}}) {
        SCOPED_TRACE(test.Chapter);
        // One context serves both kinds: RanTwo compares the chapter by name, and the campaign
        // rows by the place of its campaign.
        const auto run = Finished(test.Chapter);
        EXPECT_EQ(IsMet("RanTwo", AccountPropertyData::RunComplete(), run), test.RanTwo);
        EXPECT_EQ(IsMet("FirstCampaign", AccountPropertyData::RunComplete(), run), test.First);
        EXPECT_EQ(IsMet("LaterCampaign", AccountPropertyData::RunComplete(), run), test.Later);
        // A run asked under the room's property is not met and adds nothing to the error list.
        EXPECT_FALSE(IsMet("RanTwo", AccountPropertyData::RoomClear(), run));
    }
    EXPECT_FALSE(IsMet("FirstCampaign", AccountPropertyData::RunComplete(), Room()));
    const std::vector<std::string> errors = TakeErrors();
    // The one error comes from the room context above, so the chapter outside the campaigns was
    // refused quietly.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("expected AccountBattleState (condition FirstCampaign)"));
}

TEST_F(BattleRunConditionsTest, TheCurrentCampaignIsTheOneAfterTheLastCompleted) {
    // With the first two chapters played through, the third campaign is the current one.
    for (const char* chapter : {"Chapter01", "Chapter02"}) QuorAccount::Progress()->RecordRun(chapter, 99);
    struct Case {
        const char* Chapter;
        bool This, OrOneBefore;
    };
    // The current campaign is number 2. Chapter03 is 0 behind it and meets both rows, Chapter02 is
    // 1 behind and meets the row that allows 1, and Chapter01 is 2 behind and meets neither.
    for (const Case& test :
         {Case{"Chapter01", false, false}, Case{"Chapter02", false, true}, Case{"Chapter03", true, true}}) {
        SCOPED_TRACE(test.Chapter);
        // These conditions are asked with neither property nor context, so their answer comes from
        // the battle started here and the recorded progress.
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), test.Chapter, "1", {}));
        EXPECT_EQ(IsMet("ThisCampaign", nullptr, nullptr), test.This);
        EXPECT_EQ(IsMet("OrOneBefore", nullptr, nullptr), test.OrOneBefore);
    }
}

/// The starter rows of tagged hits and shots name the tags that the starter content puts on its shots: the hero's bolt
/// landing on a Gnasher meets both, as it meets the row of hits on Gnashers, and is no heavy hit.
class StarterHitConditionsTest : public EngineTest {};

TEST_F(StarterHitConditionsTest, TheHerosBoltOnAGnasherMeetsTheStarterTaggedRows) {
    test::BattleRoom room({.Mobs = 2, .Shots = 40});
    std::map<std::string, bool> met;
    const auto listener = [&met](const Ref<HitInstance>& hit) {
        const Ref<UnitData>& mob = hit->Taker()->Data();
        // Takes just the first projectile hit on a Gnasher: once the map has entries, later hits
        // are ignored and cannot overwrite them.
        if (!met.empty() || !mob || mob->ID() != "Gnasher" || !hit->Context().Projectile()) return;
        const auto context = New<AccountPropertyContext<Ref<HitInstance>>>(hit);
        for (const char* id : {"Cond_TaggedHit", "Cond_TaggedShot", "Cond_OnGnasher", "Cond_HeavyHit"})
            Evaluate(id, AccountPropertyData::Hits(), context, met[id]);
    };
    BattleMessage::RegisterAction(BattleMessage::Type::UnitHit, listener);
    // Stops at the first matching hit, or after 600 frames. If none lands, the map stays empty and
    // the comparison below fails instead of the test running on.
    for (int frame = 0; frame < 600 && met.empty(); ++frame) room.Frame();
    // The listener refers to the local map, so it is taken off before the map goes out of scope.
    BattleMessage::DeregisterAction(BattleMessage::Type::UnitHit, listener);
    EXPECT_EQ(
        met,
        (std::map<std::string, bool>{
            {"Cond_HeavyHit", false}, {"Cond_OnGnasher", true}, {"Cond_TaggedHit", true}, {"Cond_TaggedShot", true}}));
}

} // namespace
