/*
 * Draws immediate-mode groups through the engine's drawing event, feeds them taps, drags and text,
 * and checks layout, pixels and errors. Each Use() returns an object that holds its group open
 * until the end of its scope, so C++ blocks decide the nesting on screen. The handlers run again
 * on every pass and write to the test's locals, which are read after Step has let frames go by.
 */
#include "core/util/usable_gui.h"

#include "engine/base/exception.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "support/engine_test.h"
#include "support/pixels.h"

using namespace engine;
using namespace MasterHarnvik::Editor;
using test::HasPixel;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class UsableGuiTest : public EngineTest {
protected:
    UsableGuiTest() {
        // At scale 2 the screen of 400 by 600 pixels offers a GUI area of 200 by 300 points.
        Screen::SetDisplaySize(400, 600);
        Gui::SetScale(2);
    }

    // GUI points count down from the top and screen pixels count up from the bottom, so y is
    // flipped as well as scaled: (50, 150) becomes (100, 300).
    static Vector2 ToScreen(Vector2 point) { return {point.x * 2, 600 - point.y * 2}; }

    static void Tap(const Rect& control) {
        Input::InjectTap(ToScreen(control.Center()));
        Step(3);
    }
};

TEST_F(UsableGuiTest, RowsNestInAColumnAndTheirControlsTakeInput) {
    Rect left, right, field;
    std::string presses;
    std::string text = "4";
    Gui::Drawing() += [&] {
        const auto column = UsableVerticalGUI::Use();
        {
            // The object needs a name: an unnamed one would be destroyed at the end of this
            // statement and close the row before its controls are drawn.
            const auto row = UsableHorizontalGUI::Use();
            if (Gui::Button("Same", nullptr, {.Width = 50})) presses += 'L';
            left = Gui::LastRect();
            {
                const auto inner = UsableVerticalGUI::Use();
                Gui::Label("Leaves room");
            }
            // The right button works only until the first press of either one. Its label equals
            // the left one's, so label text cannot be what tells the two apart.
            Gui::SetEnabled(presses.empty());
            if (Gui::Button("Same")) presses += 'R';
            right = Gui::LastRect();
            Gui::SetEnabled(true);
        }
        text = Gui::TextField(text, 3);
        field = Gui::LastRect();
    };
    // The rectangles are filled in by drawing, so frames must run before they are compared or
    // tapped.
    Step(2);
    EXPECT_EQ(left.width, 50);
    EXPECT_EQ(right.y, left.y);
    EXPECT_GE(right.x, left.XMax());
    EXPECT_GE(field.y, left.YMax());

    for (const Rect& control : {right, right, left, field}) Tap(control);
    Input::InjectText("2345");
    Step(2);

    // The first tap gives R and disables the right button, the second does nothing, and the third
    // gives L.
    EXPECT_EQ(presses, "RL");
    // The field holds at most three characters, so of 2345 only 2 and 3 fit after the 4.
    EXPECT_EQ(text, "423");
}

TEST_F(UsableGuiTest, OnlyTheGroupItselfIsTinted) {
    const GuiStyle white{.Background = Color::White, .Padding = 10};
    Gui::Drawing() += [&] {
        const auto row = UsableHorizontalGUI::Use(&white, Color::Red);
        Gui::Label("", &white, {.Width = 40, .Height = 40});
    };
    Step(2);

    const Bitmap picture = Graphics::Capture();

    // The padding of 10 points is 20 pixels wide, so this point near the top left corner shows the
    // group's tinted background. The label covers pixels 20 to 100 each way and keeps the plain
    // white of the same style; at x = 200 the group has ended.
    EXPECT_THAT(picture, HasPixel(10, 590, Color::Red));
    EXPECT_THAT(picture, HasPixel(60, 540, Color::White));
    EXPECT_THAT(picture, HasPixel(200, 540, Color::Black));
}

TEST_F(UsableGuiTest, AnErrorClosesScopesAndThePassClosesTheRest) {
    int openAfterError = -1;
    Gui::Drawing() += [&] {
        try {
            const auto column = UsableVerticalGUI::Use();
            // Locals are destroyed in reverse order, so the throw closes the row and then the
            // column before the handler counts what is open.
            const auto row = UsableHorizontalGUI::Use();
            throw Exception("inside");
        } catch (const Exception&) {
            openAfterError = Gui::OpenGroupCount();
        }
        // Opened and closed on purpose with calls that do not match. The mismatch is logged, not
        // thrown, so the frames run on.
        Gui::BeginScrollView({});
        Gui::EndVertical();
    };

    Step(2);

    EXPECT_EQ(openAfterError, 0);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("innermost"), HasSubstr("innermost")));
    EXPECT_THROW(Gui::Label("outside"), InvalidOperationException);
}

TEST_F(UsableGuiTest, DraggedContentGivesTheNewScrollPosition) {
    Vector2 position(0, 10);
    Gui::Drawing() += [&] {
        const auto view = UsableScrollRectGUI::Use(position, {.Height = 200});
        // Fifty lines overfill the 200 points of height, which leaves something to scroll.
        for (int i = 0; i < 50; ++i) Gui::Label("line");
    };
    Step(3);

    Input::InjectTouchDown(ToScreen({50, 150}));
    Input::InjectTouchMove(ToScreen({50, 100}));
    Input::InjectTouchUp(ToScreen({50, 100}));
    Step(5);

    // The finger moved up 50 points, which were 100 pixels, and the offset is counted in points:
    // 10 + 50 = 60.
    EXPECT_EQ(position, Vector2(0, 60));
}

} // namespace
