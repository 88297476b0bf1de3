/*
 * Builds small tutorial stages, plays them frame by frame through the player and the manager, and
 * checks what they leave on a test account. A step's conditions read their answers from a static
 * map of gates, while commands and a message recorder write into one static log, so a test can
 * open a gate during play and then read the exact order of commands and messages. Stages are
 * matched to tokens by the StageName column of the tables loaded in SetUp. The later tests use the
 * same pieces to check priorities, requirements, chains and what may start at boot.
 */
#include "tutorial/engine/tutorial_player.h"

#include <map>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "support/account_test.h"
#include "support/content.h"
#include "tutorial/engine/tutorial_commands.h"
#include "tutorial/engine/tutorial_manager.h"
#include "tutorial/engine/tutorial_message.h"
#include "tutorial/engine/tutorial_utility.h"
#include "tutorial/game/empty_step.h"
#include "tutorial/game/quor_tutorial_stages.h"
#include "tutorial/game/tutorial_token_db.h"

namespace {

/// Answers what its gate says, and counts how often it was asked. Steps are copied before they play, so the gates
/// live outside the conditions.
class ScriptedCondition : public TutSuite::Condition {
public:
    bool Evaluate() override {
        // Both maps are read with operator[], so a name without an entry starts at zero calls and
        // reads as a closed gate.
        ++Asked[m_Gate];
        return Gates[m_Gate];
    }

    static inline std::map<std::string, bool> Gates;
    static inline std::map<std::string, int> Asked;
    std::string m_Gate;
};

/// Writes what it did into the shared log.
class LoggingCommand : public TutSuite::Command {
public:
    // The sign after the name tells the two calls apart: "One.start+" is the start command being
    // run, "One.start-" is the same command being cleaned up.
    void Execute() override { Log.push_back(m_Name + "+"); }
    void CleanUp() override { Log.push_back(m_Name + "-"); }

    static inline std::vector<std::string> Log;
    std::string m_Name;
};

/// Hears the tutorial's messages.
class Recorder : public virtual Object {
public:
    void OnStepStart(const TutSuite::StepData& data) {
        // The index goes into the same log as the commands, so a test sees whether a message came
        // before or after them.
        LoggingCommand::Log.push_back(Concat("start ", data.StepIndex()));
    }
    void OnStepEnd(const TutSuite::StepData& data) { LoggingCommand::Log.push_back(Concat("end ", data.StepIndex())); }
    // The token is not looked at: two grants of the same token count as two.
    void OnGiven(const TutSuite::GiveTokenData&) { ++Given; }

    int Given = 0;
};

} // namespace

QUOR_REGISTER(ScriptedCondition) {
    QUOR_FIELDS(m_Gate);
}
QUOR_REGISTER(LoggingCommand) {
    QUOR_FIELDS(m_Name);
}

namespace {

using TutSuite::Message;

// Sets the gate as well as making the condition, so a second call for a name already in use also
// changes the answer of the earlier condition. The count in Asked is left alone.
Ref<ScriptedCondition> Gate(const std::string& name, bool open) {
    const auto condition = New<ScriptedCondition>();
    condition->m_Gate = name;
    ScriptedCondition::Gates[name] = open;
    return condition;
}

// Entries in a row form a group in which all must hold, and an or-mark starts the next group. In
// {f, or, t} the first entry fails its group, the mark opens a second one and t holds there, so
// the result is true and both were asked once.
TEST(TutorialConditionsTest, AListIsAnOrOfAndGroupsThatStopsEarly) {
    const auto orMark = New<TutSuite::OrCondition>();
    const auto notMark = New<TutSuite::NotCondition>();
    struct Case {
        const char* Name;
        std::vector<Ref<TutSuite::Condition>> List;
        bool Result;
        // The marks are not scripted, so this is shorter than List where a case uses them: {f, or,
        // t} has two counts.
        std::vector<int> AskedOf; // how often each scripted entry was asked, in list order
    };
    // A running number names the gates, so no two entries share a count and each count starts from
    // zero.
    int made = 0;
    const auto t = [&made] { return Gate(Concat(++made), true); };
    const auto f = [&made] { return Gate(Concat(++made), false); };
    // Before a leading mark stands an empty group, which holds already, so f is not asked. Two
    // not-marks in front of t give false just as one does; toggling would have given true.
    const std::vector<Case> cases = {
        {"empty", {}, true, {}},
        {"leading or", {orMark, f()}, true, {0}},
        {"false group skips the rest", {f(), t()}, false, {1, 0}},
        {"second group holds", {f(), orMark, t()}, true, {1, 1}},
        {"first group holds", {t(), orMark, f()}, true, {1, 0}},
        {"not inverts", {notMark, t()}, false, {1}},
        {"not is set, not toggled", {notMark, notMark, t()}, false, {1}},
        {"a skipped entry uses up the not", {f(), notMark, t(), t()}, false, {1, 0, 0}},
    };
    for (const Case& test : cases) {
        TutSuite::Conditions list{test.List};
        EXPECT_EQ(list.Evaluate(), test.Result) << test.Name;
        std::vector<int> asked;
        for (const auto& entry : test.List) {
            // Cast gives null for the marks, which keeps them out of the counts.
            if (const auto scripted = Cast<ScriptedCondition>(entry))
                asked.push_back(ScriptedCondition::Asked[scripted->m_Gate]);
        }
        EXPECT_EQ(asked, test.AskedOf) << test.Name;
    }
}

// A stage of scripted steps on an account that owns no token yet, with a recorder listening for
// the start and end of steps.
class TutorialPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The row ties Tok_A to StageA and names TuTk_FEquipment as its master, which is why
        // giving Tok_A is expected to put one of each on the account.
        test::LoadAccountTables(
            {{"TutorialTokenData", "ID,TutorialMasterTokenID,StageName,AnalyticsID\nTok_A,TuTk_FEquipment,StageA,a"}});
        test::CreateAccount();
        Message::RegisterAction(Message::Type::TutorialStepStart, Bind(m_Recorder, &Recorder::OnStepStart));
        Message::RegisterAction(Message::Type::TutorialStepEnd, Bind(m_Recorder, &Recorder::OnStepEnd));
    }
    void TearDown() override {
        // Bind makes new delegates here, so they have to match the registered ones by object and
        // method. The recorder is still alive at this point, since members are destroyed after
        // TearDown.
        Message::DeregisterAction(Message::Type::TutorialStepStart, Bind(m_Recorder, &Recorder::OnStepStart));
        Message::DeregisterAction(Message::Type::TutorialStepEnd, Bind(m_Recorder, &Recorder::OnStepEnd));
        EngineTest::TearDown();
    }

    /// A step that waits for the gate of its name and runs a start and an end command.
    static Ref<EmptyStep> MakeStep(const std::string& name, bool open) {
        const auto step = Cast<EmptyStep>(test::BuildAsset("{ EmptyStep: {} }", name));
        // The gate carries the step's own name, so Gates["One"] = true is what lets step One go
        // on.
        test::SetField(*step, "m_Conditions", TutSuite::Conditions{{Gate(name, open)}});
        test::SetField(*step, "m_StartCommands", Commands(name + ".start"));
        test::SetField(*step, "m_EndCommands", Commands(name + ".end"));
        return step;
    }
    static TutSuite::Commands Commands(const std::string& name) {
        const auto command = New<LoggingCommand>();
        command->m_Name = name;
        return TutSuite::Commands{{command}};
    }
    // giveTokenAfterStep is the index of the step whose end brings the token; -1 leaves it to the
    // end of the last step. The asset has to be called StageA, or it would not match the row of
    // Tok_A.
    Ref<QuorTutorialStage> MakeStage(std::vector<Ref<TutSuite::TutorialStep>> steps, int32_t giveTokenAfterStep) {
        const auto stage = Cast<QuorTutorialStage>(test::BuildAsset(
            Concat("{ QuorTutorialStage: { GiveTokenAfterStep: ", giveTokenAfterStep, " } }"), "StageA"));
        test::SetField(*stage, "m_Steps", std::move(steps));
        return stage;
    }
    // The manager must know the stage before TryPlay is called. One Step has already run when this
    // returns, which matters to tests that count frames.
    Ref<QuorTutorialPlayer> Play(const Ref<QuorTutorialStage>& stage) {
        const auto manager = Director::GetOrCreate<QuorTutorialManager>();
        const TutSuite::TutorialManager::Stages stages{stage};
        manager->Initialize(&stages);
        const auto player = Director::GetOrCreate<QuorTutorialPlayer>();
        player->TryPlay();
        Step();
        return player;
    }
    static int Owned() { return QuorAccount::Inventory()->GetKeyQuantity("Tok_A"); }

    Ref<Recorder> m_Recorder = New<Recorder>();
    // A reference to the static log and not a copy, so clearing it here empties the list that the
    // commands write to.
    std::vector<std::string>& m_Log = LoggingCommand::Log;
};

TEST_F(TutorialPlayerTest, AStageGivesItsTokenOnceWhenItsLastStepEnds) {
    const auto player = Play(MakeStage({MakeStep("One", false), MakeStep("Two", true)}, -1));
    // Two's gate is open from the start, yet nothing may run while One still waits.
    Step(5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(m_Log.empty());

    // A step runs its start command, announces its start, cleans that command up, runs its end
    // command and announces its end. The end commands show no "-", so cleaning them up as well
    // would break this list. Both steps fit into three frames.
    ScriptedCondition::Gates["One"] = true;
    Step(3);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"One.start+", "start 0", "One.start-", "One.end+", "end 0", "Two.start+",
                                               "start 1", "Two.start-", "Two.end+", "end 1"}));
    EXPECT_EQ(Owned(), 1);
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("TuTk_FEquipment"), 1);
    EXPECT_FALSE(player->IsPlaying());
    // An owned stage is over for good.
    player->TryPlay();
    Step(3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Owned(), 1);
}

TEST_F(TutorialPlayerTest, AnEarlyTokenComesAfterItsStepAndNotAgain) {
    // Index 0 puts the token right after One, while Two's closed gate keeps the stage playing.
    // When Two ends later, the count has to stay at one.
    const auto player = Play(MakeStage({MakeStep("One", true), MakeStep("Two", false)}, 0));
    Step(3);
    EXPECT_EQ(Owned(), 1);
    EXPECT_TRUE(player->IsPlaying());
    ScriptedCondition::Gates["Two"] = true;
    Step(3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Owned(), 1);
}

TEST_F(TutorialPlayerTest, AnInterruptingGrantSkipsThePlayingStageAndAPlainOneDoesNot) {
    const auto player = Play(MakeStage({MakeStep("One", true), MakeStep("Two", false)}, -1));
    // One is through by now and Two waits at its gate, so the grants below meet a stage that is
    // halfway.
    Step(2);
    ASSERT_TRUE(player->IsPlaying());
    const Ref<TutSuite::ITutorialToken> token = TutorialTokenDB::Get("Tok_A");
    // Someone else grants the token without interrupting: the stage plays on.
    Message::Route(Message::Type::GiveToken, TutSuite::GiveTokenData(token, false));
    Step(2);
    EXPECT_TRUE(player->IsPlaying());

    // One has already written its entries; they are cleared so that an empty log speaks for Two
    // alone.
    m_Log.clear();
    Message::Route(Message::Type::GiveToken, TutSuite::GiveTokenData(token, true));
    Step(2);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(m_Log.empty()) << "the second step never started";
}

TEST_F(TutorialPlayerTest, OwnedTokensAreNotGivenAgain) {
    Director::GetOrCreate<QuorTutorialManager>();
    const Ref<TutSuite::ITutorialToken> token = TutorialTokenDB::Get("Tok_A");
    // TearDown takes off the step handlers but not this one, so the test removes it itself.
    Message::RegisterAction(Message::Type::GiveToken, Bind(m_Recorder, &Recorder::OnGiven));
    // Four grants are asked for and one message may go out: the second entry of this list is
    // already a repeat, and the two calls after it find the token owned.
    TutSuite::Utility::GiveTokens(std::vector{token, token}, false);
    TutSuite::Utility::GiveToken(token, false);
    TutSuite::Utility::GiveTokens(std::vector{token}, false);
    Message::DeregisterAction(Message::Type::GiveToken, Bind(m_Recorder, &Recorder::OnGiven));
    EXPECT_EQ(m_Recorder->Given, 1);
    EXPECT_EQ(Owned(), 1);
}

TEST_F(TutorialPlayerTest, AStartDelayRunsOnRealTimeWhileTheGameIsPaused) {
    const auto step = MakeStep("Late", true);
    test::SetField(*step, "m_StartDelay", 1.5f);
    Play(MakeStage({step}, -1));
    // Game time stands still at scale 0, so real time alone can use up the delay: 1.3 s is short
    // of 1.5 s, and 1.3 + 0.4 = 1.7 s is past it.
    engine::Time::SetTimeScale(0);
    StepFor(1.3f);
    EXPECT_TRUE(m_Log.empty());
    StepFor(0.4f);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"Late.start+", "start 0", "Late.start-", "Late.end+", "end 0"}));
    // The scale belongs to the engine's clock and not to this test, so it is put back.
    engine::Time::SetTimeScale(1);
}

/// Stages A to E: B ties with A, C outranks both, D needs A first, and E is conditional on its gate.
class TutorialManagerTest : public TutorialPlayerTest {
protected:
    void SetUp() override {
        // Calls the engine's SetUp directly and passes over that of the player fixture, so there
        // is no account yet and the recorder hears no steps. The tests make their accounts
        // themselves, through Chosen or directly.
        EngineTest::SetUp();
        // Among ready stages the larger Priority wins: E has 9, D 5, C 1, A and B 0. Tok_Gone has
        // no row, and such a requirement does not hold E back, which leaves E to its gate.
        test::LoadAccountTables({{"TutorialTokenData",
                                  "ID,TutorialMasterTokenID,RequiredTokenID,Priority,StageName,AnalyticsID\n"
                                  "Tok_A,TuTk_FEquipment,,0,StageA,a\nTok_B,,,0,StageB,b\n"
                                  "Tok_C,,,1,StageC,c\nTok_D,,Tok_A,5,StageD,d\n"
                                  "Tok_E,,Tok_Gone,9,StageE,e"}});
        for (const char* name : {"StageA", "StageB", "StageC", "StageD"})
            m_Stages.push_back(Cast<TutSuite::StageBase>(test::BuildAsset("{ QuorTutorialStage: {} }", name)));
        const auto conditional = test::BuildAsset("{ QuorTutorialStageConditional: {} }", "StageE");
        test::SetField(*conditional, "m_StartConditions", TutSuite::Conditions{{Gate("E", false)}});
        m_Stages.push_back(Cast<TutSuite::StageBase>(conditional));
        // A stage without a row is left out.
        m_Stages.push_back(Cast<TutSuite::StageBase>(test::BuildAsset("{ QuorTutorialStage: {} }", "Nameless")));
    }

    // Makes a new account and initializes the manager again before asking, so that each case is
    // judged by its own tokens. A null stage, when nothing is ready, comes back as "none".
    std::string Chosen(const Inventory& owned, bool booting) {
        test::CreateAccount(owned);
        const auto manager = Director::GetOrCreate<QuorTutorialManager>();
        manager->Initialize(&m_Stages);
        const Ref<TutSuite::StageBase> stage = manager->GetNextStage(booting);
        return stage ? stage->Name() : "none";
    }

    TutSuite::TutorialManager::Stages m_Stages;
};

TEST_F(TutorialManagerTest, TheHighestReadyStageComesFirstAndTheEarlierOfEqualOnes) {
    struct Case {
        Inventory Owned;
        bool Gate;
        bool Booting;
        const char* Stage;
    };
    // With nothing owned, D lacks Tok_A and E is shut, so C leads. Opening the gate brings E
    // forward, but not at boot, where C still comes first. Owning Tok_C leaves the tie of A and B,
    // which the earlier one wins; adding Tok_A frees D with its 5. With all but E's token owned,
    // nothing is left at boot.
    for (const Case& test : std::vector<Case>{
             {{}, false, true, "StageC"},
             {{}, true, true, "StageC"},
             {{}, true, false, "StageE"},
             {{{"Tok_C", 1}}, false, false, "StageA"},
             {{{"Tok_A", 1}, {"Tok_C", 1}}, false, false, "StageD"},
             {{{"Tok_A", 1}, {"Tok_B", 1}, {"Tok_C", 1}, {"Tok_D", 1}}, false, true, "none"},
         }) {
        ScriptedCondition::Gates["E"] = test.Gate;
        EXPECT_EQ(Chosen(test.Owned, test.Booting), test.Stage) << test.Owned.size() << test.Gate << test.Booting;
    }
}

TEST_F(TutorialManagerTest, TheCurrentStageStaysUntilItsTokenIsOwned) {
    ScriptedCondition::Gates["E"] = false;
    EXPECT_EQ(Chosen({}, true), "StageC");
    const auto manager = Director::Get<QuorTutorialManager>();
    EXPECT_EQ(manager->RequestNextStage()->Name(), "StageC");
    // E would now win with its priority of 9, but C is current and its token is not owned yet.
    // Giving Tok_C is what lets the next request move on to E.
    ScriptedCondition::Gates["E"] = true;
    EXPECT_EQ(manager->RequestNextStage()->Name(), "StageC");
    TutSuite::Utility::GiveToken(TutorialTokenDB::Get("Tok_C"), false);
    EXPECT_EQ(manager->RequestNextStage()->Name(), "StageE");
}

TEST_F(TutorialManagerTest, ChainsRunFromTheirFirstStage) {
    // Called for the account and the manager that it sets up; the stage it names does not matter
    // here.
    Chosen({}, true);
    const auto manager = Director::Get<QuorTutorialManager>();
    const auto ids = [](const TutSuite::TutorialManager::Tokens& tokens) {
        std::vector<std::string> names;
        for (const auto& token : tokens) names.push_back(token->ID());
        return names;
    };
    const Ref<TutSuite::ITutorialToken> last = TutorialTokenDB::Get("Tok_D");
    // Goes back along RequiredTokenID, nearest first: Tok_D needs Tok_A, which needs nothing. The
    // flag says whether the token asked about is itself in the list.
    EXPECT_EQ(ids(manager->GetStagesBefore(last, true)), (std::vector<std::string>{"Tok_D", "Tok_A"}));
    EXPECT_EQ(ids(manager->GetStagesBefore(last, false)), (std::vector<std::string>{"Tok_A"}));
    // A chain is keyed by the token that starts it and runs forward, so Tok_D sits under Tok_A
    // without a key of its own. That leaves Tok_A, Tok_B, Tok_C and Tok_E, which makes four.
    const auto chains = manager->GetAllChains();
    EXPECT_EQ(ids(chains.at("Tok_A")), (std::vector<std::string>{"Tok_A", "Tok_D"}));
    EXPECT_EQ(ids(chains.at("Tok_E")), (std::vector<std::string>{"Tok_E"})) << "a missing requirement is none";
    EXPECT_EQ(chains.size(), 4u);
}

TEST_F(TutorialManagerTest, AGameStateStageAsksForItsStateAtBootOrWhenItMay) {
    test::CreateAccount();
    for (const bool mayRequest : {false, true}) {
        const auto stage = Cast<TutSuite::StageBase>(test::BuildAsset(
            Concat(R"({ QuorTutorialStageGameState: { RequiredGameState: "Battle", RequestGameState: )",
                   mayRequest ? "true" : "false", " } }"),
            "StageA"));
        // Drops the lines written so far, so that the first question below covers Peek alone.
        TakeInfos();
        // Peek is false whether or not the state is requested: asking for a state does not make
        // the stage ready at once.
        EXPECT_FALSE(stage->Peek());
        const auto asked = [this] {
            // TakeInfos hands the lines over and empties them, so asked covers the time since it
            // was last called. Peek and PeekOnBoot therefore each need their own call after them.
            for (const std::string& line : TakeInfos())
                if (engine::Contains(line, "making GameStateChange")) return true;
            return false;
        };
        EXPECT_EQ(asked(), mayRequest);
        EXPECT_FALSE(stage->PeekOnBoot());
        EXPECT_TRUE(asked()) << "at boot it always asks";
    }
}

} // namespace
