/*
 * Checks when an animation controller starts, advances, ends and calls its registered actions. The
 * fixture builds a one-second linear fade, so that after stepping whole ticks the alpha reads as a
 * clock, while actions append marks to a string whose order is compared. Later tests cover
 * controllers that start other controllers, events written in content and a state machine. Each
 * Fade call replaces the group that Alpha reads, so alpha checks refer to the fade built last.
 */
#include "ui/animation/rizev_controller.h"

#include <gmock/gmock.h>

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"
#include "meta/outfits/ui/outfit_upgrade_popup.h"
#include "store/carousel/carousel_popup.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "ui/animation/rizev_behaviour.h"
#include "ui/animation/rizev_state_machine.h"

namespace {

using testing::ElementsAre;

class RizevControllerTest : public EngineTest, public virtual Object {
protected:
    /// Exact in binary, and under the cap on a frame's step.
    static constexpr float Tick = 1.0f / 16;

    /// A one-second straight fade, so that the alpha tells the time.
    static Ref<RizevController> Fade(std::string_view settings = "", std::string_view timing = "") {
        // Both arguments are pasted in as text: settings stands right before Animations and must
        // bring its own trailing comma, while timing follows the step inside the same entry and
        // needs none.
        const auto object =
            test::BuildObject(Concat(R"({ CanvasGroup: {}, RizevBehaviour: { Controller: {)", settings,
                                     R"(Animations: [{ DererevAlpha: { AlphaCurve: "linear" }, )", timing, "}] } } }"));
        s_Group = object->GetComponent<engine::CanvasGroup>();
        return object->GetComponent<RizevBehaviour>()->Controller();
    }

    static float Alpha() { return s_Group->Alpha(); }
    Delegate<void()> Note(char mark) {
        return Bind(this, [this, mark] { m_Notes += mark; });
    }

    static inline Ref<engine::CanvasGroup> s_Group;
    std::string m_Notes;
};

TEST_F(RizevControllerTest, RunsFromItsFirstFrameToItsLastAndFiresActionsInTime) {
    const auto fade = Fade();
    fade->RegisterActionOnEnd(Note('e'));
    fade->RegisterAction(Note('m'), 0.5f);
    fade->RegisterActionOnStart(Note('s'));
    fade->Play(nullptr, 2);
    EXPECT_EQ(Alpha(), 0);
    // Eight ticks make exactly 0.5 seconds, yet the mark set for 0.5 is not expected until a later
    // tick. The sixteenth tick completes the second and ends the run.
    Step(8, Tick);
    EXPECT_EQ(m_Notes, "s");
    Step(7, Tick);
    EXPECT_EQ(m_Notes, "sm");
    Step(1, Tick);
    EXPECT_EQ(m_Notes, "sme");
    EXPECT_EQ(Alpha(), 1);
    EXPECT_FALSE(fade->IsPlaying());
}

TEST_F(RizevControllerTest, TimingSettingsDecideHowFarFourFramesGet) {
    // A frame of 0.5 counts as only 1/15, hence 4/15 after four. A time scale of 0 has no effect
    // by default, but with UnscaledDeltaTime off a scale of 0.5 turns four ticks into two. A start
    // at 0.125 leaves 0.25 - 0.125, also two ticks; a start at 1 has not touched the alpha yet.
    const struct {
        const char *Settings, *Timing;
        float Frame, TimeScale, Expected;
    } cases[] = {
        {"", "", 0.5f, 1, 4.0f / 15},
        {"", "", Tick, 0, 4 * Tick},
        {"AdvancedSettings: { UnscaledDeltaTime: false },", "", Tick, 0.5f, 2 * Tick},
        {"AdvancedSettings: { StartFrameDelay: 3 },", "", Tick, 1, 2 * Tick},
        {"", "at: 0.125", Tick, 1, 2 * Tick},
        {"", "at: 1", Tick, 1, 1},
        {"", "wait: false", Tick, 1, 0},
    };
    for (const auto& [settings, timing, frame, timeScale, expected] : cases) {
        engine::Time::SetTimeScale(timeScale);
        Fade(settings, timing)->Play();
        Step(4, frame);
        EXPECT_NEAR(Alpha(), expected, 1e-5f) << settings << timing;
    }
}

TEST_F(RizevControllerTest, InterruptionEndsTheRunButALostObjectEndsItSilently) {
    const auto fade = Fade();
    fade->RegisterActionOnStart(Note('s'));
    fade->RegisterAction(Note('m'), 3);
    fade->RegisterActionOnEnd(Note('e'));
    fade->Play();
    // Cuts the first run short: the mark set for 3 seconds, past the end of the fade, is still
    // delivered, ahead of the end mark, before the new run starts.
    fade->Play();
    EXPECT_EQ(m_Notes, "smes");

    const auto other = test::BuildObject("{ rect: {} }");
    const auto lost = Fade();
    DestroyImmediate(s_Group->GetSceneObject());
    // The controller has outlived its first object and is bound to another; losing that one as
    // well ends the run without calling the end action.
    lost->Initialize(other);
    lost->RegisterActionOnEnd(Note('x'));
    lost->Play();
    Destroy(other);
    Step(2);
    EXPECT_FALSE(lost->IsPlaying());
    EXPECT_EQ(m_Notes, "smes");
}

TEST_F(RizevControllerTest, EmptyRunEndsInsidePlayAndUnboundOneNeverStarts) {
    const auto empty = New<RizevController>();
    empty->RegisterActionOnEnd(Note('e'));
    empty->Play();
    EXPECT_THAT(TakeWarnings(), ElementsAre("RizevController.StartInternal() Cannot start uninitialized controller"));
    EXPECT_THROW(empty->Initialize(nullptr), engine::NullReferenceException);
    empty->Initialize(engine::SceneObject::Create("Empty"));
    // A run without steps finishes before Play returns, so no frame is stepped. The earlier Play
    // only warned and left no mark.
    empty->Play();
    EXPECT_EQ(m_Notes, "e");
}

TEST_F(RizevControllerTest, AnActionCanBeUnregisteredAgainAndAgain) {
    const auto fade = Fade();
    const auto action = Note('x');
    fade->Play();
    for (int round = 0; round < 2; ++round) {
        fade->RegisterActionOnEnd(action);
        fade->UnregisterActionOnEnd(action);
    }
    // Stop calls the end actions, so a registration left over from either round would show as an
    // x.
    fade->Stop();
    EXPECT_EQ(m_Notes, "");
}

TEST_F(RizevControllerTest, ActionsMayReplayOrStopTheirOwnController) {
    const auto fade = Fade();
    // Registered ahead of the e mark, so m_Notes is still empty at the first end and the
    // controller replays once. Twenty ticks are then 16 of the first run and 4 of the second, an
    // alpha of 0.25.
    fade->RegisterActionOnEnd(Bind(this, [this, &controller = *fade] {
        if (m_Notes.empty()) controller.Play();
    }));
    fade->RegisterActionOnEnd(Note('e'));
    fade->Play();
    Step(20, Tick);
    EXPECT_EQ(Alpha(), 0.25f);
    Step(12, Tick);
    EXPECT_EQ(m_Notes, "ee");

    const auto stopped = Fade();
    // Stops the run from inside Play, so each Play call leaves one x without any frame.
    stopped->RegisterActionOnStart(Bind(stopped, &RizevController::Stop));
    stopped->RegisterActionOnEnd(Note('x'));
    stopped->Play();
    stopped->Play();
    EXPECT_EQ(m_Notes, "eexx");
}

TEST_F(RizevControllerTest, AlphaStaggersItsBetasAndTakesInLateOnes) {
    constexpr auto beta = R"(RizevBehaviour: { Controller: { Mode: "Beta", AlphaID: "Rows",
        Animations: [{ DererevAlpha: { AlphaCurve: "linear" } }] } } },)";
    const auto list = test::BuildObject(Concat(R"({ RizevBehaviour: { Trigger: "OnEnable", Controller: {
        Mode: "Alpha", AlphaID: "Rows", AdvancedSettings: { IncrementBetaStartTime: 0.25 } } }, rect: {}, active: false,)",
                                               "/A: {", beta, "/B: {", beta, "/Late: { active: false,", beta, "}"));
    // The list is built inactive so that OnEnable fires only once the rows exist; Late joins after
    // the alpha has started.
    list->SetActive(true);
    const auto alpha = list->GetComponent<RizevBehaviour>()->Controller();
    list->GetTransform()->Find("Late")->GetSceneObject()->SetActive(true);
    // Twelve ticks are 0.75 seconds and the rows start at 0, 0.25 and 0.5, which gives 0.75, 0.5
    // and 0.25. The last row ends at 1.5 seconds, tick 24, between the checks at ticks 23 and 25.
    Step(12, Tick);

    std::vector<float> alphas;
    for (const auto& group : list->GetComponentsInChildren<engine::CanvasGroup>()) alphas.push_back(group->Alpha());
    EXPECT_THAT(alphas, ElementsAre(0.75f, 0.5f, 0.25f));
    Step(11, Tick);
    EXPECT_TRUE(alpha->IsPlaying());
    Step(2, Tick);
    EXPECT_FALSE(alpha->IsPlaying());
    EXPECT_THAT(TakeWarnings(), testing::IsEmpty());
}

TEST_F(RizevControllerTest, TabWidgetsAndOutfitPagesLendTheirAnimationsToAlphas) {
    constexpr auto beta =
        R"({ Mode: "Beta", AlphaID: "Tabs", Animations: [{ DererevAlpha: { AlphaCurve: "linear" } }] })";
    const auto list =
        test::BuildObject(Concat(R"({ RizevBehaviour: { Controller: { Mode: "Alpha", AlphaID: "Tabs" } },
        rect: {},)",
                                 "/Tab: { CanvasGroup: {}, CarouselTabWidget: { BecameActive: ", beta, " } } }"));
    list->GetComponent<RizevBehaviour>()->Controller()->Play();
    Step(8, Tick);
    EXPECT_EQ(list->GetComponentInChildren<engine::CanvasGroup>()->Alpha(), 0.5f) << "the alpha started the tab's beta";

    // A page of the outfit popup, still dormant, is listed with its upgrade animation.
    const auto page = test::BuildObject(R"({ OutfitUpgradePageView: {}, active: false })");
    const auto source = page->GetComponent<IRizevControllerSource>();
    ASSERT_TRUE(source);
    std::vector<Ref<RizevController>> controllers;
    source->AddControllers(controllers);
    EXPECT_EQ(controllers.size(), 1u);
}

TEST_F(RizevControllerTest, AuthoredEventCallsARegisteredMethod) {
    const auto object = test::BuildObject(R"({
        RizevBehaviour: { Trigger: "OnEnable", Controller: { Animations: [{ DererevWait: { Duration: 0.1 } }],
            AnimationEvents: [{ StartTime: -1, Event: [{ Target: "Next:RizevBehaviour", Method: "Play" }] }] } },
        /Next: { RizevBehaviour: { Controller: [{ DererevWaitForever: {} }] } } })");
    const auto copy = Instantiate(object);
    const auto next = copy->GetTransform()->Find("Next")->GetComponent<RizevBehaviour>()->Controller();
    EXPECT_FALSE(next->IsPlaying());
    // Two ticks, 0.125 seconds, outlast the 0.1 wait. The copy's own Next must be the one started,
    // and its endless step keeps it playing for the check.
    Step(2, Tick);
    EXPECT_TRUE(next->IsPlaying());
}

TEST_F(RizevControllerTest, StateMachinePlaysOnlyOnAChangeOfState) {
    enum class Look { Idle, Active, Bare };
    RizevStateMachine<Look> machine;
    for (const auto& [look, mark] : {std::pair(Look::Idle, 'i'), {Look::Active, 'a'}}) {
        const auto fade = Fade();
        fade->RegisterActionOnStart(Note(mark));
        fade->RegisterActionOnEnd(Note('.'));
        machine.AddState(look, fade);
    }
    // The repeated Idle does nothing. Bare has no controller but still ends Active's run, and the
    // return to Idle then plays again.
    for (const Look look : {Look::Idle, Look::Idle, Look::Active, Look::Bare, Look::Idle}) machine.SetState(look);
    EXPECT_EQ(m_Notes, "i.a.i");
}

} // namespace
