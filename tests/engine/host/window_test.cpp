/*
 * Runs the window against a real X server, with xdotool playing the user. The display has to be
 * up, and named in the environment, before a Window is made. Act then sends the actions and pumps
 * events, a step and a present until the wanted effect shows. The last test takes the environment
 * away and expects a message that says why no window opened.
 */
#include "engine/host/window.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include "engine/base/exception.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/ui/controls/button.h"
#include "support/content.h"
#include "support/engine_test.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

/// Starts an X server that ends with this process, and makes it the display.
void StartVirtualDisplay() {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string writeEnd = std::to_string(ends[1]);
    if (fork() == 0) {
        // The death signal ends the server even if the test process crashes before it could clean
        // up.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execlp("Xvfb", "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", "800x800x24", "-noreset", nullptr);
        _exit(EXIT_FAILURE);
    }
    // With this copy of the write end open, the read below would wait forever if the child ended
    // without writing its display number.
    close(ends[1]);
    std::string display = ":";
    for (char digit; read(ends[0], &digit, 1) == 1 && digit != '\n';) display += digit;
    close(ends[0]);
    ASSERT_NE(display, ":") << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

class WindowTest : public EngineTest {
protected:
    /// Has xdotool act on the window, and runs frames until the effect shows.
    static bool Act(Window& window, std::string_view actions, const std::function<bool()>& done) {
        if (std::system(fmt::format("xdotool search --name Sample {}", actions).c_str()) != 0) return false;
        // Input arrives some frames after xdotool returns, so success is polled for, with 30
        // seconds as the bound.
        for (const auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;) {
            window.PollEvents();
            Step();
            window.Present();
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(WindowTest, TakesARealClickDragKeyAndResize) {
    ASSERT_NO_FATAL_FAILURE(StartVirtualDisplay());
    Window window("Sample");
    ASSERT_EQ(Screen::Size(), Vector2(405, 720));
    const auto canvas =
        test::BuildObject("{ rect: {}, Canvas: {}, /Ok: { rect: { size: [80, 80] }, Image: {}, Button: {} } }");
    int clicks = 0;
    canvas->GetComponentInChildren<Button>()->Clicked += [&] { ++clicks; };
    Step();

    EXPECT_TRUE(Act(window, "mousemove --window %1 200 360 click 1", [&] { return clicks == 1; }));

    Vector2 moved;
    EXPECT_TRUE(Act(window, "mousemove --window %1 50 600 mousedown 1 mousemove --window %1 80 400 mouseup 1", [&] {
        for (const Touch& touch : Input::Touches()) moved += touch.DeltaPosition;
        return Input::WasPointerReleased();
    }));
    // The pointer went from (50, 600) to (80, 400), 200 up the window, and the touch reports +200:
    // touch y grows upward.
    EXPECT_LT(Distance(moved, {30, 200}), 1);
    // The drag began and ended off the button, so it adds no click.
    EXPECT_EQ(clicks, 1);

    EXPECT_TRUE(Act(window, "windowfocus --sync %1 key --window 0 Escape", Input::WasBackPressed));
    EXPECT_TRUE(Act(window, "windowsize %1 300 500", [] { return Screen::Size() == Vector2(300, 500); }));
}

TEST_F(WindowTest, WithoutADisplayItSaysSo) {
    // Variables set by the test above would still hold in the same process.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(name);

    EXPECT_THAT([] { Window("Sample"); },
                testing::ThrowsMessage<NotSupportedException>(testing::HasSubstr("no display")));
}

} // namespace
