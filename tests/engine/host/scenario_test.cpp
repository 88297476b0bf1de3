/*
 * Runs short scripts of taps, drags, waits and checks against a small menu, and tests how each run
 * ends. Scripts go one of two ways: Play steps the scenario and the engine by turns, so a test can
 * watch the input after every frame, while the Host tests hand the scenario to a headless run that
 * drives it. Either way the outcome is the scenario's verdict, which is empty on success and
 * otherwise a message naming the cause. BuildMenu has to run before Part, which looks objects up
 * under the menu it made.
 */
#include "engine/host/scenario.h"

#include "engine/base/exception.h"
#include "engine/base/files.h"
#include "engine/gfx/bitmap.h"
#include "engine/host/host.h"
#include "engine/input/input.h"
#include "engine/net/reachability.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/text.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/pixels.h"
#include "support/temp_folder.h"

using namespace engine;
using testing::HasSubstr;
using testing::Optional;
using testing::ThrowsMessage;

namespace {

class ScenarioTest : public EngineTest {
protected:
    // Ok lies on Panel, and Cover, a later sibling large enough to hide Ok, starts inactive. A
    // test can therefore block the button just by activating Cover.
    void BuildMenu() {
        m_Menu = test::BuildObject(R"({
            name: "Menu", rect: {}, Canvas: {},
            /Panel: { rect: { size: [600, 600] }, Image: { Color: "#0000ff" },
                /Ok: { rect: { size: [200, 100] }, Image: { Color: "#00ff00" }, Button: {},
                    /Label: { rect: { size: [200, 100] }, Text: { Text: "Go on" } } } },
            /Cover: { rect: { size: [400, 400] }, Image: {}, active: false },
        })");
        // Writes the count into the label, so a script can check by expect-text that its taps
        // arrived.
        Part("Panel/Ok")->GetComponent<Button>()->Clicked +=
            [this] { Part("Panel/Ok/Label")->GetComponent<Text>()->SetText(fmt::format("{} taps", ++m_Taps)); };
    }

    // The result of Find is used unchecked, so the path must exist. Inactive objects can be asked
    // for too, as Cover is.
    Ref<SceneObject> Part(std::string_view path) const { return m_Menu->GetTransform()->Find(path)->GetSceneObject(); }

    /// Gives the failure, if there is one.
    static std::optional<std::string> Play(
        std::string_view text, const std::function<void()>& eachFrame = [] {}, float frameSeconds = FrameSeconds) {
        Scenario scenario("test", text);
        // The scenario steps before the engine, so eachFrame sees the frame that has taken in that
        // step's input. Once the scenario is over, no further frame runs.
        for (scenario.Step(); !scenario.IsOver(); scenario.Step()) {
            Step(1, frameSeconds);
            eachFrame();
        }
        return scenario.Verdict();
    }

    Ref<SceneObject> m_Menu;
    // Counts on across several Play calls in one test, and starts at 0 in the next, as each test
    // gets its own fixture.
    int m_Taps = 0;
};

TEST_F(ScenarioTest, BadLinesAreRefusedBeforeAnythingRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump", "no command \"jump\""},           {"drag Stick 1", "drag PATH DX DY"}, {"back twice", "usage"},
        {"wait soon", "\"soon\" is not a number"}, {"network maybe", "\"on\" or"},      {"screen 0 9", "size"},
        {"expect-text \"Open quote", "usage"},
    };
    for (const auto& [line, message] : cases) {
        // The bad line comes third, after a note and a valid quit, so "test:3" also shows that
        // notes count as lines.
        EXPECT_THAT([&] { Scenario("test", fmt::format("# note\nquit\n{}", line)); },
                    ThrowsMessage<FormatException>(AllOf(HasSubstr("test:3"), HasSubstr(message))));
    }
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ScenarioTest, ATapWaitsUntilItsTargetIsUncovered) {
    BuildMenu();
    Part("Cover")->SetActive(true);
    EXPECT_THAT(Play("timeout 1\ntap Panel/Ok"), Optional(AllOf(HasSubstr("test:2"), HasSubstr("Menu/Cover"))));
    // "anel/Ok" is a tail of "Panel/Ok" by letters only: a path has to match whole names.
    EXPECT_THAT(Play("timeout 1\ntap anel/Ok"), Optional(HasSubstr("no active object")));
    // The path names the button, yet the text compared is that of the Label below it.
    EXPECT_THAT(Play("timeout 1\nexpect-text Ok Stop"), Optional(HasSubstr("it shows \"Go on\"")));
    EXPECT_EQ(m_Taps, 0);

    // The delay leaves Cover in place when the next script starts, so its first tap has to wait
    // for the button to come free.
    Destroy(Part("Cover"), 2);

    EXPECT_EQ(Play("tap Panel/Ok\ntap Ok\nexpect-text Menu/Panel/Ok 2 taps\nwait-gone Cover"), std::nullopt);
}

TEST_F(ScenarioTest, DragAndBackGoThroughTheInput) {
    BuildMenu();
    Vector2 moved;
    int backs = 0;

    const auto failure = Play("drag Panel 30 -120\nback", [&] {
        // Touches report movement per frame, so the sum over all frames is the whole drag.
        for (const Touch& touch : Input::Touches()) moved += touch.DeltaPosition;
        backs += Input::WasBackPressed();
    });

    EXPECT_EQ(failure, std::nullopt);
    EXPECT_LT(Distance(moved, {30, -120}), 0.01f);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(Input::IsPointerHeld());
}

TEST_F(ScenarioTest, ADragMayHoldAtItsEndBeforeItLetsGo) {
    BuildMenu();
    for (const auto& [line, heldAtLeast, heldAtMost] :
         {std::tuple{"drag Panel 0 100", 0.0f, 0.1f}, {"drag Panel 0 100 1.5", 1.5f, 1.6f}}) {
        float held = 0;
        Vector2 moved;
        EXPECT_EQ(Play(line,
                       [&] {
                           for (const Touch& touch : Input::Touches()) moved += touch.DeltaPosition;
                           // Counts time only once the summed movement has reached the target,
                           // which leaves out the drag itself and measures just the hold.
                           if (Input::IsPointerHeld() && Distance(moved, {0, 100}) < 0.01f)
                               held += Time::UnscaledDeltaTime();
                       }),
                  std::nullopt);
        EXPECT_GE(held, heldAtLeast - 0.01f) << line;
        EXPECT_LE(held, heldAtMost) << line;
        EXPECT_FALSE(Input::IsPointerHeld());
    }
}

// A window's frames come as slowly as a busy machine draws them: a drag presses as long, and ends where it should.
TEST_F(ScenarioTest, ADragTakesTheSameTimeAtAnyFrameRate) {
    BuildMenu();
    // The last length, 0.25 s, is longer than the 0.2 s press itself, so the drag can't count on
    // having several frames within it.
    for (const float frameSeconds : {FrameSeconds, 0.1f, 0.25f}) {
        float held = 0;
        Vector2 moved;
        const auto measure = [&] {
            for (const Touch& touch : Input::Touches()) moved += touch.DeltaPosition;
            if (Input::IsPointerHeld()) held += Time::UnscaledDeltaTime();
        };
        EXPECT_EQ(Play("drag Panel 0 100", measure, frameSeconds), std::nullopt);
        EXPECT_LT(Distance(moved, {0, 100}), 0.01f) << frameSeconds;
        EXPECT_GE(held, 0.2f - 0.01f) << frameSeconds;
        // The press may overrun by up to two frames: at 0.25 s a frame, held may lie between 0.19
        // and 0.71.
        EXPECT_LE(held, 0.2f + 2 * frameSeconds + 0.01f) << frameSeconds;
        EXPECT_FALSE(Input::IsPointerHeld());
    }
}

TEST_F(ScenarioTest, OnlyDeclaredErrorsMayBeLoggedAndExpectedOnesMustBe) {
    const auto fail = [] { Log::Error("The door is stuck"); };
    // The allowed text doesn't occur in the logged error, so the run fails in spite of the
    // allowance.
    EXPECT_THAT(Play("allow-error window\nwait 1", fail), Optional(HasSubstr("The door is stuck")));
    EXPECT_EQ(Play("expect-error door is\nwait 0.1", fail), std::nullopt);
    // Nothing is logged here: an allowed error may stay away, while an expected one, as below, may
    // not.
    EXPECT_EQ(Play("allow-error door is\nwait 0.1"), std::nullopt);
    EXPECT_THAT(Play("expect-error door is\nwait 0.1"), Optional(HasSubstr("never logged")));
    TakeErrors();
}

TEST_F(ScenarioTest, AHeadlessRunStepsTimeAndLeavesItsFiles) {
    const TempFolder folder;
    // The wait of 100 outlasts the timeout of 1 and must still pass. The shots folder isn't made
    // here, so taking the screenshot has to create it.
    Scenario scenario("test",
                      fmt::format("screen 720 1600\ntimeout 1\nwait 100\nnetwork off\nscreenshot {0}/shots/a.png\n"
                                  "dump {0}/a.txt\nquit",
                                  folder.Path().string()));

    EXPECT_EQ(Host({.Headless = true, .Script = &scenario}).Run([this] { BuildMenu(); }), 0);

    EXPECT_NEAR(Time::UnscaledElapsed(), 100, 0.1);
    EXPECT_TRUE(IsNetworkSwitchedOff());
    const Bitmap shot = Bitmap::Decode(ReadTextFile(folder / "shots/a.png"));
    EXPECT_EQ(shot.Height(), 1600);
    // Panel is 600 wide around x 360, so it spans 60 to 660, and Ok spans 260 to 460. At x 100
    // only the blue Panel shows.
    EXPECT_THAT(shot, test::HasPixel(100, 800, Color::Blue));
    EXPECT_THAT(ReadTextFile(folder / "a.txt"),
                AllOf(HasSubstr("\n      Label [Text] 200x100 at 360,800 \"Go on\""), Not(HasSubstr("Cover"))));
}

TEST_F(ScenarioTest, AWaitWithAFrameLengthPassesTheSameTimeInFewerFrames) {
    Scenario scenario("test", "wait 1\nwait 100 0.5\nwait 1\nquit");
    const int framesBefore = Time::FrameCount();

    EXPECT_EQ(Host({.Headless = true, .Script = &scenario}).Run([this] { BuildMenu(); }), 0);

    // The tolerance leaves room for one extra frame of 0.5 s.
    EXPECT_NEAR(Time::UnscaledElapsed(), 102, 0.6);
    // 60 frames each side of the long wait, 200 in it.
    EXPECT_NEAR(Time::FrameCount() - framesBefore, 320, 4);
    EXPECT_THAT([] { Scenario("test", "wait 10 0"); }, ThrowsMessage<FormatException>(HasSubstr("more than 0")));
}

TEST_F(ScenarioTest, QuittingBeforeTheEndFailsTheRun) {
    Scenario scenario("test", "tap Ok\nwait 5");

    const int exitCode = Host({.Headless = true, .Script = &scenario}).Run([this] {
        BuildMenu();
        // Joins the handler BuildMenu added, and must come after it, since Part needs the menu.
        Part("Panel/Ok")->GetComponent<Button>()->Clicked += [] { Application::Quit(); };
    });

    EXPECT_NE(exitCode, 0);
    EXPECT_THAT(scenario.Verdict(), Optional(HasSubstr("test:2")));
}

} // namespace
