/*
 * Builds act trees from inline sources, steps them by fixed frame times and checks which node
 * plays and which callbacks its tracks receive. Host splices the nodes into an ActTreeBehaviour
 * and runs the first frame; Tick then advances it, Leaf names the deepest playing node, and the
 * Spy and Quiet tracks append to one shared trace. TakeTrace empties that trace, so an expectation
 * covers just what happened since the previous take. Tests that must set references before the
 * first frame build the object themselves. Node ids count from 1 in source order.
 */
#include "act/hosts/act_tree_behaviour.h"
#include "act/hosts/content_tree_behaviour.h"
#include "act/runtime/act_condition_group.h"
#include "act/variables/act_var_behaviour.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "support/allocations.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/near.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

std::string s_Trace;

std::string TakeTrace() {
    return std::exchange(s_Trace, {});
}

/// Traces its callbacks as "<node><tag>.<callback>".
struct Spy : ActTrack {
    // The separator is left out for the first entry, so expected texts need no leading space. An
    // entry "As.1.25" reads as node A, tag s, updated at time 1.25.
    void Note(std::string_view callback) {
        s_Trace += Concat(s_Trace.empty() ? "" : " ", m_Node->GetName(), Tag, ".", callback);
    }
    void OnStart() override { Note("start"); }
    void OnCancelled() override { Note("cancel"); }
    void OnEnd() override { Note("end"); }
    void OnInterrupted() override { Note("cut"); }
    bool OnUpdate(float time) override {
        if (Verbose) Note(Concat(time));
        if (Settles) IdleForThisPlay();
        return true;
    }

    std::string Tag;
    bool Verbose = false;
    /// Answers the same at every later update of a play, and says so.
    bool Settles = false;
};

/// Has no update of its own; tells its end and the duration that it then sees.
struct Quiet : ActTrack {
    void OnEnd() override { s_Trace += Concat(s_Trace.empty() ? "" : " ", "quiet.end ", GetScaledDuration()); }
};

struct Poke : ActParams {};
struct Poked : EventCondition<Poke> {};
// Answers to Poke params. DeepPoke derives from Poke to check that a derived kind is accepted as
// well.
struct DeepPoke : Poke {};
struct Nudge : ActParams {};
struct Nudged : EventCondition<Nudge> {};

} // namespace

// Registration lets the inline sources name the type and set the listed fields. The params types
// are created in code with New instead.
QUOR_REGISTER(Spy) {
    QUOR_FIELDS(Tag, Verbose, Settles);
}
QUOR_REGISTER(Quiet) {}
QUOR_REGISTER(Poked) {}
QUOR_REGISTER(Nudged) {}

namespace {

class ActGraphTest : public EngineTest {
protected:
    /// Hosts the tree, and runs the frame in which it starts.
    void Host(std::string_view nodes, std::string_view hostFields = "", std::string_view components = "") {
        // hostFields land inside the behaviour next to Tree, as StartNode or SecondaryTrees do,
        // while components land beside the behaviour on the same object. The trace already holds
        // the callbacks of the first frame when this returns.
        m_Host = test::BuildObject(Concat("{ ActTreeBehaviour: { Tree: { GOTree: {", nodes, "} }, ", hostFields, "}, ",
                                          components, "}"))
                     ->GetComponent<ActTreeBehaviour>();
        Tick();
    }
    /// Quarter seconds add up exactly.
    static void Tick(int frames = 1) { Step(frames, 0.25f); }
    // Walks from the main sequencer down to the deepest one that plays. The name is copied, so the
    // result stays valid after the graph moves on.
    std::string Leaf() const {
        return std::string(m_Host->GetController()->GetSequencer()->GetLeafSequencer()->GetNode()->GetName());
    }

    Ref<ActTreeBehaviour> m_Host;
};

TEST_F(ActGraphTest, TracksStartEndAndAreCutOrCancelledByTheirTimes) {
    // The wait of 0.6 decides when A ends, and the other tracks differ in where their times lie
    // relative to it. A StartTime of -1 makes a track run at the exit of the node.
    Host(R"(/A: { Next: ["B"], Tracks: [
                { WaitTrack: { EndTime: 0.6 } },
                { Spy: { Tag: "open" } },
                { Spy: { Tag: "short", StartTime: 0.2, EndTime: 0.4, Verbose: true } },
                { Spy: { Tag: "long", EndTime: 2 } },
                { Spy: { Tag: "late", StartTime: 1 } },
                { Spy: { Tag: "exit", StartTime: -1 } },
                { Spy: { Tag: "off", Active: false } } ] },
            /B: { Tracks: ["WaitTrack", { Spy: { Verbose: true } }] })");
    EXPECT_EQ(TakeTrace(), "Aopen.start Along.start");
    Tick(2);
    // The node is at 0.25 and the track began at 0.2, so its own time is about 0.05. That
    // difference is not exact in floats, hence the pattern.
    EXPECT_THAT(TakeTrace(), testing::MatchesRegex(R"(Ashort.start Ashort.0.0[45].* Ashort.end)"));
    Tick();
    // At 0.75 the wait is over. The track without an end time finishes, the one due to end at 2 is
    // cut, the one due to start at 1 is cancelled, and B starts and updates within the same frame.
    EXPECT_EQ(TakeTrace(), "Aopen.end Along.cut Alate.cancel Aexit.start Aexit.end B.start B.0");
}

TEST_F(ActGraphTest, AChildThatStillPlaysKeepsItsParentPastTheParentsOwnWait) {
    // A mob that rests a while and drifts meanwhile: the drift outlasting the rest ends the rest with it.
    Host(R"(/Rest: { Tracks: [{ WaitTrack: { EndTime: 0.5 } }, { Spy: { Tag: "wait" } }],
                     /Drift: { Tracks: [{ WaitTrack: { EndTime: 1.2 } }, { Spy: {} }] } })");
    EXPECT_EQ(TakeTrace(), "Restwait.start Drift.start");
    // Now at 0.75, past the parent's 0.5 but short of the child's 1.2. Two more ticks reach 1.25,
    // where the child ends first and then the parent, and both start over in that frame, parent
    // first.
    Tick(3);
    EXPECT_EQ(Leaf(), "Drift") << "the rest is over, the drift is not";
    EXPECT_EQ(TakeTrace(), "");
    Tick(2);
    EXPECT_EQ(TakeTrace(), "Drift.end Restwait.end Restwait.start Drift.start") << "both end, as finished, together";
}

TEST_F(ActGraphTest, ConditionsAndPointersChooseTheChild) {
    // The text is spliced into First, and the name is the leaf expected. The conditions of a list
    // must hold together unless an OrCondition divides them. Two NotConditions in a row negate
    // once and do not cancel out, so the second case is met. An unknown debug option counts as not
    // met, a locked child does not lock its parent, and a pointer may lead to a node nested
    // elsewhere.
    const std::pair<const char*, const char*> cases[] = {
        {R"(When: ["FalseCondition"])", "Fallback"},
        {R"(When: ["NotCondition", "NotCondition", "FalseCondition"])", "First"},
        {R"(When: ["FalseCondition", "OrCondition", "NotCondition", "FalseCondition"])", "First"},
        {R"(When: ["FalseCondition", "NotCondition", "Poked", "OrCondition", "Poked"])", "Fallback"},
        {R"(When: [{ DebugOptionCondition: { OptionName: "NoSuchOption" } }])", "Fallback"},
        {R"(/Locked: { When: ["FalseCondition"] })", "First"},
        {R"(Pointer: "Elsewhere")", "Elsewhere"},
    };
    for (const auto& [first, leaf] : cases) {
        Host(Concat(R"(/First: { Tracks: ["WaitTrack"], )", first, R"( },
                       /Fallback: { Tracks: ["WaitTrack"] },
                       /Unreached: { /Elsewhere: { Tracks: ["WaitTrack"] } })"));
        EXPECT_EQ(Leaf(), leaf) << first;
    }
}

TEST_F(ActGraphTest, WeightedChildrenShareEveryDraw) {
    // A fixed seed makes the draws repeatable.
    engine::Random::InitState(7);
    Host(R"(/Never: { When: ["FalseCondition"] },
            /Rare: { When: [{ RandomCondition: { Weight: 0.1 } }], Tracks: ["WaitTrack"] },
            /Often: { When: [{ RandomCondition: { Weight: 0.3 } }], Tracks: ["WaitTrack"] })");
    int rare = 0;
    for (int i = 0; i < 2000; ++i) {
        m_Host->Reset();
        Tick();
        rare += Leaf() == "Rare";
    }
    // Rare's share is 0.1 / (0.1 + 0.3), a quarter, so 500 of 2000 draws are expected. The node
    // that fails its condition takes no share. The margin of 60 is about three standard
    // deviations.
    EXPECT_NEAR(rare, 500, 60);
}

TEST_F(ActGraphTest, ACycleOfPointersIsRefused) {
    // Neither A nor B can be resolved, so the choice must move on to Safe instead of following the
    // pointers forever.
    Host(R"(/A: { Pointer: "B" }, /B: { Pointer: "A" }, /Safe: { Tracks: ["WaitTrack"] })");
    EXPECT_EQ(Leaf(), "Safe");
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Node(A : 1) leads back to itself")));
}

TEST_F(ActGraphTest, AWindowIsPolledOnEverySecondFrameWhileItIsOpen) {
    Host(R"(/A: { Tracks: ["WaitTrack", "Spy"], Next: [{ To: "B", StartTime: 0.5 }] },
            /B: { When: [{ MaybeCondition: { Percent: 2 } }], Tracks: ["WaitTrack", "Spy"] })");
    // At 0.75 the window has been open since 0.5, yet A still plays, as this was not a frame for
    // polling. The next tick, at 1.0, makes the switch.
    Tick(3);
    EXPECT_EQ(TakeTrace(), "A.start");
    Tick();
    EXPECT_EQ(TakeTrace(), "A.cut B.start");
}

TEST_F(ActGraphTest, APollPassesOverWindowsThatWaitForParamsAndParamsStillTakeThem) {
    // Waits comes first in A's list but needs a Poke, so a poll must go past it to B. AlsoWaits
    // has a condition that could be polled in front of Poked and still counts as waiting for
    // params.
    Host(R"(/A: { Tracks: ["WaitTrack", "Spy"],
                  Next: [{ To: "Waits", StartTime: 0.5 }, { To: "B", StartTime: 0.5 }, { To: "Free", StartTime: 1.5 }] },
            /B: { When: [{ MaybeCondition: { Percent: 2 } }], Tracks: ["WaitTrack", "Spy"],
                  Next: [{ To: "Waits" }, { To: "AlsoWaits" }] },
            /Free: { Tracks: ["WaitTrack", "Spy"] },
            /Waits: { When: ["Poked"], Tracks: ["WaitTrack", "Spy"] },
            /AlsoWaits: { When: ["MaybeCondition", "Poked"], Tracks: ["WaitTrack", "Spy"] })");
    Tick(3);
    EXPECT_EQ(TakeTrace(), "A.start");
    Tick();
    EXPECT_EQ(TakeTrace(), "A.cut B.start");
    // Both of B's windows wait for params: no poll leaves it.
    Tick(12);
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_EQ(Leaf(), "B");
    // Both of B's windows would accept a Poke, and the first in the list takes it.
    m_Host->SendParams(New<Poke>());
    Tick();
    EXPECT_EQ(TakeTrace(), "B.cut Waits.start");
}

TEST_F(ActGraphTest, ParamsPassOverWindowsOfOtherKindsOnly) {
    Host(R"(/A: { Tracks: ["WaitTrack"], Next: [{ To: "Nudged" }, { To: "Either" }, { To: "NotNudged" }] },
            /Nudged: { When: ["Nudged"], Tracks: ["WaitTrack", "Spy"], Next: [{ To: "Poked" }] },
            /Either: { When: ["Nudged", "OrCondition", "Poked"], Tracks: ["WaitTrack", "Spy"], Next: [{ To: "A" }] },
            /NotNudged: { When: ["NotCondition", "Nudged"], Tracks: ["WaitTrack", "Spy"], Next: [{ To: "A" }] },
            /Poked: { When: ["Poked"], Tracks: ["WaitTrack", "Spy"] })");
    // The first five sends alternate between leaving A and returning to it; A has no spy, so a
    // return shows as a cut alone. Plain params fail Nudged and Either but satisfy the negated
    // condition. A Poke skips Nudged and is taken by Either. The last send shows that a DeepPoke
    // passes for a Poke.
    const std::pair<Ref<ActParams>, const char*> sent[] = {
        {New<ActParams>(), "NotNudged.start"}, {New<Poke>(), "NotNudged.cut"},
        {New<Poke>(), "Either.start"},         {New<Nudge>(), "Either.cut"},
        {New<Nudge>(), "Nudged.start"},        {New<DeepPoke>(), "Nudged.cut Poked.start"},
    };
    for (const auto& [params, expected] : sent) {
        m_Host->SendParams(params);
        Tick();
        EXPECT_EQ(TakeTrace(), expected);
    }
}

TEST_F(ActGraphTest, ParamsGoToTheDeepestOpenWindowAndThenToOtherTrees) {
    Host(
        R"(/Outer: { Next: [{ To: "High" }], /Inner: { Tracks: ["WaitTrack"], Next: [{ To: "Low" }] },
                      /Low: { When: ["Poked"], Tracks: ["WaitTrack", "Spy"] } },
            /High: { When: ["Poked"], Tracks: ["WaitTrack", "Spy"] })",
        R"(SecondaryTrees: [{ HitTree: { /Hit: { When: ["Poked"], Tracks: [{ WaitTrack: { EndTime: 0.4 } }, "Spy"] } } }])");
    // The params are kept so that their states can be read after the graph has let go of them.
    std::vector<Ref<Poke>> pokes;
    // Inner's own window takes the first Poke. Low has no window, so the second goes up to
    // Outer's. High has none either, and the third reaches the secondary tree.
    for (const char* expected : {"Low.start", "Low.cut High.start", "High.cut Hit.start"}) {
        m_Host->SendParams(pokes.emplace_back(New<Poke>()));
        Tick();
        EXPECT_EQ(TakeTrace(), expected);
    }
    Tick();
    EXPECT_EQ(TakeTrace(), "Hit.end");
    EXPECT_EQ(Leaf(), "Inner");
    // Low was cut by the next Poke, so its params end as interrupted; Hit ran to its end, so its
    // params are finished.
    EXPECT_EQ(pokes[0]->GetState(), ActParams::State::Interrupted);
    EXPECT_EQ(pokes[2]->GetState(), ActParams::State::Finished);

    // Params that have been played are refused with an error, and a sender has to use new ones or
    // reset them.
    m_Host->SendParams(pokes[0]);
    Tick();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("have already been processed")));
}

TEST_F(ActGraphTest, AFrameThatFillsTheQueueWarnsAtEachCapacityAndTheCapacityIsKept) {
    Host(R"(/A: { Tracks: ["WaitTrack"], Next: [{ To: "A" }] })");
    std::vector<Ref<Poke>> pokes;
    // One for each send, because params that were processed are not accepted again.
    for (int i = 0; i < 50; ++i) pokes.push_back(New<Poke>());
    // The queue is full at 10 and again at 20, giving two warnings for 25 sends, and its room has
    // then doubled to 40. The second batch of 25 fits, so it must stay silent.
    for (int i = 0; i < 25; ++i) m_Host->SendParams(pokes[i]);
    EXPECT_THAT(TakeWarnings(),
                ElementsAre(HasSubstr(" ActSequenceController.SendParams() 10 params recived this frame\nPoke\n"),
                            HasSubstr(" 20 params recived this frame\nPoke\n")));
    Tick();
    // The queue has room for 40 now, and keeps it.
    for (int i = 25; i < 50; ++i) m_Host->SendParams(pokes[i]);
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
    Tick();
    // A state other than None shows that the graph dealt with the params and dropped none of them
    // silently.
    EXPECT_TRUE(
        std::ranges::all_of(pokes, [](const Ref<Poke>& poke) { return poke->GetState() != ActParams::State::None; }));
}

TEST_F(ActGraphTest, ARequestByIdPassesConditionsAndBeatsOneByName) {
    Host(R"(/Idle: { Tracks: ["WaitTrack"] }, /Named: { Tracks: ["WaitTrack"] },
            /Locked: { When: ["FalseCondition"], /Deep: { Tracks: ["WaitTrack"] } })",
         R"(StartNode: "Named")");
    EXPECT_EQ(Leaf(), "Named");
    m_Host->PlayNode("Idle");
    // Idle is 1, Named 2, Locked 3 and Deep 4. The id reaches Deep although its parent's condition
    // is false, and it wins over the name requested before the same tick.
    m_Host->PlayNode(4);
    Tick();
    EXPECT_EQ(Leaf(), "Deep");
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Node id 4 overrides node name Idle")));

    // A request by name is taken once.
    m_Host->PlayNode("Idle");
    Tick();
    EXPECT_EQ(Leaf(), "Idle");
    Tick();
    EXPECT_EQ(Leaf(), "Idle");
}

TEST_F(ActGraphTest, SpeedIsAppliedOnceAtEveryDepth) {
    Host(R"(/A: { /B: { Tracks: ["WaitTrack", { Spy: { Verbose: true } }] } })");
    m_Host->GetController()->SetSpeed(2);
    Tick();
    // One tick of 0.25 at speed 2 gives 0.5. If the factor were applied again at B's level, the
    // time would be 1.
    EXPECT_EQ(TakeTrace(), "B.start B.0 B.0.5");
}

TEST_F(ActGraphTest, ATrackWithoutAnUpdateEndsOnTimeAndSeesTheSpeedOfItsEnd) {
    // Left alone while it runs, it still ends in the frame that passes its end time, at the speed of then.
    Host(R"(/A: { Tracks: [{ WaitTrack: { EndTime: 3 } }, { Quiet: { EndTime: 1 } }, { Spy: { Verbose: true } }] })");
    Tick(2);
    EXPECT_EQ(TakeTrace(), "A.start A.0 A.0.25 A.0.5");
    m_Host->GetController()->SetSpeed(2);
    Tick(2);
    // At speed 2 the ticks land on 1.0 and 1.5. An end time has to be passed and not just reached,
    // so the track ends at 1.5. Its duration of 1 then counts as 0.5.
    EXPECT_EQ(TakeTrace(), "A.1 quiet.end 0.5 A.1.5");
}

TEST_F(ActGraphTest, ATrackThatSettlesIsUpdatedAgainOnlyForANewSpeedOrANewPlay) {
    Host(
        R"(/A: { Next: ["A"], Tracks: [{ WaitTrack: { EndTime: 1 } }, { Spy: { Tag: "s", Verbose: true, Settles: true } }] })");
    EXPECT_EQ(TakeTrace(), "As.start As.0");
    Tick(3);
    // Time has gone on to 0.75 without an update, because the track settled in its first one. The
    // change of speed brings a single update at 1.25, and the new play starts with its own.
    EXPECT_EQ(TakeTrace(), "");
    m_Host->GetController()->SetSpeed(2);
    Tick();
    EXPECT_EQ(TakeTrace(), "As.1.25 As.end As.start As.0");
}

TEST_F(ActGraphTest, AChainThatOnlyWaitsKeepsItsTimeToTheBitAndStartsAndEndsItsTracksOnTheirFrames) {
    // Steps that no float holds exactly, so that only adding them up one frame at a time, as the updates do, gives
    // the frames in which the late track starts and the quiet one ends, and the time at the end.
    Host(R"(/A: { Tracks: [{ WaitTrack: { EndTime: 3 } }, { Quiet: { EndTime: 2.5 } },
                           { Spy: { Tag: "s", Settles: true } }, { Spy: { Tag: "late", StartTime: 1.7, Settles: true } }] })");
    EXPECT_EQ(TakeTrace(), "As.start");
    const ActSequencer* leaf = m_Host->GetController()->GetSequencer()->GetLeafSequencer().Get();
    // Starts from the sequencer's own timer and repeats the same float additions, so both must
    // stay identical.
    float time = leaf->GetTimer();
    bool started = false;
    bool ended = false;
    for (int frame = 0; frame < 40; ++frame) {
        // The step changes after 20 frames, at about 2.0, so the late track starts under the first
        // step and the quiet one ends under the second.
        const float step = frame < 20 ? 0.1f : 0.07f;
        Step(1, step);
        time += step;
        std::string expected;
        if (!started && time > 1.7f) {
            started = true;
            expected = "Alate.start";
        }
        if (!ended && time > 2.5f) {
            ended = true;
            expected = "quiet.end 2.5";
        }
        EXPECT_EQ(TakeTrace(), expected) << "frame " << frame << " at " << time;
        // Stops before the wait of 3 ends, since a new play would restart the timer compared
        // below.
        if (time > 2.9f) break;
    }
    EXPECT_TRUE(started && ended);
    // Exact equality is intended: a timer that caught up in one larger step could differ in its
    // last bits.
    EXPECT_EQ(m_Host->GetController()->GetSequencer()->GetLeafSequencer()->GetTimer(), time);
}

TEST_F(ActGraphTest, AMarkedHostPlaysNothingMore) {
    Host(R"(/A: { Tracks: ["WaitTrack", "Spy"] })");
    // The cut comes once, and the ticks that follow add nothing to the trace.
    ActTreeBehaviour::SafeDestroy(m_Host->GetSceneObject());
    Tick(3);
    EXPECT_EQ(TakeTrace(), "A.start A.cut");
}

/// Inline assets have no name, so variables and content nodes are named here.
template <class T>
Ref<T> Named(std::string name) {
    const auto asset = New<T>();
    asset->SetName(std::move(name));
    return asset;
}

// Writes a reference through reflection, by field name. The type must have the field, as the
// lookup is not checked here.
template <class T>
void SetField(Object& object, std::string_view field, const Ref<T>& target) {
    object.GetType().FindField(field)->Of(engine::Value::Of(object)).SetTarget(target);
}

TEST_F(ActGraphTest, VariablesAndTimersSteerTheGraph) {
    // Built without Host, which would run the first frame before the tracks and conditions have
    // their variable.
    const auto object = test::BuildObject(R"({ ActTreeBehaviour: { Tree: { GOTree: {
        /Count: { Next: ["Cool", "Count"], Tracks: [{ WaitTrack: { EndTime: 0.1 } }, "ActVarMathTrack", "TimerTrack"] },
        /Cool: { When: [{ ActVarValueCondition: { Operator: "Equal", IntValue: 3 } }],
                 Tracks: ["WaitTrack"], Next: [{ To: "Fade" }] },
        /Fade: { When: [{ TimerCondition: { Time: 1.25 } }],
                 Tracks: ["WaitTrack", { ActVarLerpTrack: { From: 10, To: 20, EndTime: 1 } }] } } } } })");
    m_Host = object->GetComponent<ActTreeBehaviour>();
    const auto var = Named<SOActVar>("Hits");
    // Node 1 is Count. Its WaitTrack has no such field and is skipped.
    for (const Ref<ActTrack>& track : m_Host->GetController()->GetMainRuntimTree()->GetNode(1)->GetTracks()) {
        if (track->GetType().FindField("m_Var")) SetField(*track, "m_Var", var);
    }
    const auto& tree = m_Host->GetController()->GetMainRuntimTree();
    // Node 3 is Fade, and index 1 is the lerp track after the wait. The loop below reaches the
    // first condition of Cool and of Fade.
    SetField(*tree->GetNode(3)->GetTracks()[1], "m_Var", var);
    for (const int node : {2, 3}) SetField(*tree->GetNode(node)->GetConditions()->GetConditions()[0], "m_Var", var);

    Tick(7);
    EXPECT_EQ(Leaf(), "Cool");
    Tick();
    EXPECT_EQ(Leaf(), "Fade");
    Tick(2);
    // Fade has played for two ticks, 0.5 of the lerp's 1, so the value is halfway from 10 to 20.
    EXPECT_EQ(ActVarBehaviour::Get(*object)->GetVarFloat(var), 15);
}

TEST_F(ActGraphTest, AStoreRoundsToEvenAndKeepsItsLimits) {
    // Built inactive so that the variable can be given its name before activation sets up the
    // initial values.
    const auto object = test::BuildObject(R"({ active: false, ActVarBehaviour: {
        InitVars: [{ var: { SOActVar: {} }, hasMin: true, hasMax: true, maxValue: 10 }] } })");
    const auto store = ActVarBehaviour::Get(*object);
    const auto inits = store->GetType().FindField("m_InitVars")->Of(engine::Value::Of(*store));
    const Ref<SOActVar> var = inits.Item(0).As<ActVarBehaviour::ActVarInit>().var;
    var->SetName("Charge");
    object->SetActive(true);
    EXPECT_EQ(store->GetVarValue(var), 1);

    // Rounding happens when the value is stored: 2.5 becomes 2 and 3.5 becomes 4, so adding 1
    // gives 3 and 5. Rounding the sum instead would give 4 for both. The last two pairs go beyond
    // the limits.
    for (const auto& [before, after] : {std::pair{2.5f, 3}, {3.5f, 5}, {12.0f, 10}, {-3.0f, 1}}) {
        store->SetVarValue(var, before);
        store->VarMath(var, SOActVar::Operator::Add, 1);
        EXPECT_EQ(store->GetVarValue(var), after) << before;
    }
    // Variables can also be reached by name, and a false flag reads back as -1, not 0.
    store->SetVarValue("Flag", false);
    EXPECT_EQ(store->GetVarFloat("Flag"), -1);
}

TEST_F(ActGraphTest, ATrackWhoseContentWasRemovedLeavesTheReusedSequencerAlone) {
    const auto source = Named<SOContentSource>("Sword");
    const auto object = test::BuildObject(R"({ ActTreeBehaviour: { Tree: { GOTree: {
        /Use: { Tracks: ["WaitTrack", "ContentNodeTrack"] } } } } })");
    const auto track =
        object->GetComponent<ActTreeBehaviour>()->GetController()->GetMainRuntimTree()->GetNode(1)->GetTracks()[1];
    SetField(*track, "m_ContentTree", source);
    SetField(*track, "m_ContentNode", Named<SOContentNode>("Swing"));
    ContentTreeBehaviour::Add(
        *object, source,
        Cast<ActTree>(test::BuildAsset(R"({ GOTree: { /Swing: { Tracks: ["WaitTrack", "Spy"] } } })")));
    Tick();
    // No tick follows before the trace is read, so removing the content must itself cut what plays
    // from it.
    ContentTreeBehaviour::Remove(*object, source);
    EXPECT_EQ(TakeTrace(), "Swing.start Swing.cut");

    // The first object is still alive and ticks along. Its track must not cut or end the sequencer
    // that now plays Other, so the trace holds a start and nothing more.
    Host(R"(/Other: { Tracks: ["WaitTrack", "Spy"] })");
    Tick(2);
    EXPECT_EQ(TakeTrace(), "Other.start");
}

TEST_F(ActGraphTest, TransitionsAndNewSequencesAllocateNothing) {
    Host(R"(/A: { Tracks: [{ WaitTrack: { EndTime: 0.3 } }], Next: ["B"] },
            /B: { /C: { Tracks: [{ WaitTrack: { EndTime: 0.3 } }] } })");
    // A warm-up that lets buffers reach their size before counting. A node lasts two ticks here,
    // 0.5 against a wait of 0.3, so the counted stretch covers about ten transitions.
    Tick(20);
    const AllocationCounter allocations;
    Tick(20);
    EXPECT_EQ(allocations.Count(), 0u);
}

TEST_F(ActGraphTest, ParamsKeepTheStateOfEveryNodeTheyReachInOrder) {
    const auto params = New<Poke>();
    std::string expected;
    for (int node = 1; node <= 7; ++node) {
        params->Play(node);
        EXPECT_EQ(params->GetState(), ActParams::State::Sequenced) << node;
        // Even nodes are interrupted and odd ones finish, so the last, 7, leaves the params
        // finished as a whole.
        params->Stop(node, node % 2 == 0);
        expected += Concat(node, node % 2 == 0 ? " Interrupted\n" : " Finished\n");
    }
    EXPECT_EQ(params->GetState(), ActParams::State::Finished);
    EXPECT_EQ(params->DebugStateToString(), expected);
    // A node reached again keeps its place; one still playing holds the params.
    params->Play(6);
    params->Play(2);
    // Refused with an error while 6 and 2 play, and the history is kept. After both have stopped,
    // the same call clears it and the params can be played again.
    params->Reset();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("still sequenced")));
    params->Stop(6, false);
    params->Stop(2, false);
    // Node 2 was interrupted before and is now finished, still in second place. The 24 characters
    // are two lines of 11 and the "3 " that follows.
    EXPECT_EQ(params->DebugStateToString().substr(0, 24), "1 Finished\n2 Finished\n3 ");
    params->Reset();
    EXPECT_EQ(params->GetState(), ActParams::State::None);
    EXPECT_EQ(params->DebugStateToString(), "");
    params->Play(9);
    EXPECT_EQ(params->DebugStateToString(), "9 Sequenced\n");
}

TEST_F(ActGraphTest, MistakesInTheSourceAreRefused) {
    // In turn: a target that does not exist, a misspelt field, a condition where a track belongs,
    // and a pointer to a name that two nodes share. Building the asset must throw, before any host
    // is involved.
    for (const char* nodes :
         {R"(/A: { Next: ["Nowhere"] })", R"(/A: { Trakcs: [] })", R"(/A: { Tracks: ["FalseCondition"] })",
          R"(/A: { /X: {} }, /B: { /X: {} }, /C: { Pointer: "X" })"}) {
        EXPECT_ANY_THROW(test::BuildAsset(Concat("{ GOTree: {", nodes, "} }"))) << nodes;
    }
}

} // namespace
