/*
 * Draws debug GUI rows and then works them through simulated input: it finds controls by their
 * text, presses them or types into them, and checks the values that come back. Draw installs the
 * test's code as a handler that later passes run again, and Press and Type step the frames that
 * the input needs. The drawn values live in shared pointers, because the handler outlives the call
 * that installed it and writes results back.
 */
#include "core/util/gui_util.h"

#include "debug/cheatmenu/cheat_menu_input.h"
#include "debug/cheatmenu/cheat_menu_page.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "support/engine_test.h"

namespace {

using namespace Core;
using engine::Gui;
using engine::GuiControl;

class GuiUtilTest : public EngineTest {
protected:
    GuiUtilTest() {
        engine::Screen::SetDisplaySize(400, 600);
        Gui::SetScale(1);
    }

    template <class F>
    void Draw(F draw) {
        Gui::Drawing() += [draw] {
            // Must be a named local, since it has to live until draw returns.
            const auto column = GUIUtil::UsableVertical::Use();
            draw();
        };
        Step(2);
    }

    static void Press(std::string_view label) {
        const GuiControl* control = CheatMenuInput::Find(label);
        ASSERT_TRUE(control) << label;
        CheatMenuInput::Press(*control);
        Step(4);
    }

    static void Type(std::string_view label, std::string_view text) {
        const GuiControl* field = CheatMenuInput::FindFieldAfter(label);
        ASSERT_TRUE(field) << label;
        CheatMenuInput::Type(*field, text);
        // Typed text may take several frames to arrive, so the queue is drained before the value
        // is checked.
        ASSERT_TRUE(StepUntil([] { return !engine::Input::HasPendingEvents(); }));
        Step(2);
    }

    static const GuiControl* Labelled(std::string_view text) {
        return CheatMenuInput::Find(text, {GuiControl::Kind::Label});
    }
};

TEST_F(GuiUtilTest, SteppersAndTimeBoxesAddAndClamp) {
    auto time = std::make_shared<int32_t>(0);
    auto level = std::make_shared<int32_t>(5);
    Draw([time, level] {
        *time = GUIUtil::DrawTimeBox("Delay", *time);
        *level = GUIUtil::MinMaxIntField(*level, 0, 10, 10, "Level");
    });

    Press("+h");
    EXPECT_EQ(*time, 3600);
    Press("+d");
    EXPECT_EQ(*time, 3600 + 86400);
    // The field keeps the first six digits; text that is not a number reads as 0.
    Type("Delay", "12345678");
    EXPECT_EQ(*time, 123456);
    Type("Delay", "x");
    EXPECT_EQ(*time, 0);

    // The step of 10 would give 15, which is held to the maximum.
    Press(">");
    EXPECT_EQ(*level, 10);
    EXPECT_TRUE(Labelled("Level: 10"));
    Press("<");
    EXPECT_EQ(*level, 0);
}

TEST_F(GuiUtilTest, AChallengeRowNamesItsConditionsAndClaimsOnlyWhenClaimable) {
    auto claimed = std::make_shared<std::vector<std::string>>();
    auto progress = std::make_shared<int32_t>(3);
    Draw([claimed, progress] {
        // Without a setter the progress is a plain 1/5 label; the row below has one, so its 3
        // becomes a field in front of the /9 label. Empty name parts are left out, hence P_b.
        CheatMenuPage::DrawChallenge("Kills", 1, 5, false, "P", "", "b", nullptr,
                                     [claimed](const std::string& id) { claimed->push_back(id); });
        CheatMenuPage::DrawChallenge(
            "Shown", "Runs", *progress, 9, true, "P", "", "",
            [progress](const std::string&, int32_t value) { *progress = value; },
            [claimed](const std::string& id) { claimed->push_back(id); });
        Gui::Button("After");
    });

    EXPECT_TRUE(Labelled("Kills: "));
    EXPECT_TRUE(Labelled("(P_b)"));
    EXPECT_TRUE(Labelled("1/5"));
    EXPECT_TRUE(Labelled("(P)"));
    EXPECT_TRUE(Labelled("/9"));
    const auto claims = [] {
        std::vector<bool> enabled;
        for (const GuiControl& control : Gui::LastPass()) {
            if (control.Text == "Claim" || control.Text == "After") enabled.push_back(control.Enabled);
        }
        return enabled;
    };
    // The first row's disabled Claim must not disable what is drawn after it, which the After
    // button shows.
    EXPECT_EQ(claims(), (std::vector<bool>{false, true, true}));

    // A copy, because the steps in the loop draw new passes.
    const std::vector<GuiControl> drawn = Gui::LastPass();
    for (const GuiControl& control : drawn) {
        if (control.Text != "Claim") continue;
        CheatMenuInput::Press(control);
        Step(4);
    }
    EXPECT_EQ(*claimed, std::vector<std::string>{"Runs"});
    Type("Shown: ", "7");
    EXPECT_EQ(*progress, 7);
}

} // namespace
