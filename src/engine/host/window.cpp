/*
 * Opens the SDL window, feeds what happens to it into the engine, and shows the finished picture.
 * `PollEvents` empties SDL's queue through `Handle`, which turns mouse, finger, wheel, key and
 * text events into injected input and passes quitting, focus and pausing to `Application`.
 * Injected input is queued, so it shows from the next input frame on. `MeasureDisplay` keeps
 * `Screen` in step with the drawable, and the pointer conversions rely on that size. `Present`
 * swaps buffers when the picture, the size or the window's state calls for it.
 */
#include "engine/host/window.h"

#include <algorithm>
#include <optional>

#include <SDL.h>

#include "engine/base/exception.h"
#include "engine/gfx/gl/context.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/quality_settings.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/scene/application.h"

namespace engine {
namespace {

// The mouse takes the finger id that `Input` uses by default; real fingers are numbered from 1, so
// the two never share a touch.
constexpr int MouseFinger = 0;
constexpr int PreferredHeight = 960;
constexpr int MinimumHeight = 320;

// Integer division rounds down: 960 gives 540 and 320 gives 180.
int PortraitWidth(int height) {
    return height * 9 / 16;
}

/// Left to itself SDL falls back to a driver that shows nothing, and the game would run unseen.
void RequireDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        // A driver named by the hint, which SDL also reads from the environment, is a deliberate
        // choice and is accepted even if it shows nothing. A failed start of the video subsystem
        // falls through to the throw as well.
        if (SDL_GetHint(SDL_HINT_VIDEODRIVER) || (driver != "offscreen" && driver != "dummy")) return;
    }
    throw NotSupportedException("There is no display to open a window on; --headless runs without one");
}

SDL_Window* Open(const std::string& title) {
    // The click that brings the window to the front also arrives as a button press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Otherwise SDL would make mouse events out of touches, and one finger would arrive twice:
    // under its own id and as `MouseFinger`.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    RequireDisplay();
    SDL_Rect desktop{};
    const bool known = SDL_GetDisplayUsableBounds(0, &desktop) == 0;
    // Nine tenths of the usable height, within the limits: 800 gives a window 720 high and 405
    // wide, while 1080 gives 972, which is cut to 960.
    const int height = std::clamp(known ? desktop.h * 9 / 10 : PreferredHeight, MinimumHeight, PreferredHeight);
    return gl::OpenWindowContext(title.c_str(), PortraitWidth(height), height);
}

/// From fractions of the window, counted from its top-left corner.
Vector2 ScreenPoint(float x, float y) {
    // SDL counts y downwards and the screen upwards, hence the flip: on a screen of 1080 by 1920,
    // the fractions 0.25, 0.25 become 270, 1440.
    return Vector2(x, 1.0f - y) * Screen::Size();
}

Vector2 MousePoint(SDL_Window* window, int x, int y) {
    Vector2Int size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    // Mouse events come in window units, which may differ from drawable pixels, so they are
    // divided by the window's size. The half aims at the middle of a pixel: in a width of 540, x =
    // 539 gives 539.5 / 540, still inside. The lower limit of 1 prevents a division by zero.
    const Vector2 fraction = (Vector2(x, y) + 0.5f) / Vector2(glm::max(size, 1));
    return ScreenPoint(fraction.x, fraction.y);
}

std::optional<Key> KeyOf(SDL_Keycode code) {
    // Relies on `Digit0` to `Digit9` being consecutive in `Key`, as SDL's codes are: the code for
    // 7 lands on `Digit7`.
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + code - SDLK_0);
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_F1: return Key::F1;
        default: return std::nullopt;
    }
}

void HandleKey(const SDL_KeyboardEvent& event) {
    // SDL repeats the down event while a key is held; `Input` drops those repeats because the key
    // is already held. Keys without a counterpart in `Key` are ignored.
    if (const std::optional<Key> key = KeyOf(event.keysym.sym)) Input::InjectKey(*key, event.state == SDL_PRESSED);
}

void HandleFinger(const SDL_TouchFingerEvent& event) {
    // SDL's ids have 64 bits, so the low 16 are kept to fit an int, and 1 is added to stay clear
    // of the mouse: id 0 becomes finger 1.
    const int finger = MouseFinger + 1 + static_cast<int>(event.fingerId & 0xFFFF);
    const auto inject = event.type == SDL_FINGERDOWN ? Input::InjectTouchDown
                        : event.type == SDL_FINGERUP ? Input::InjectTouchUp
                                                     : Input::InjectTouchMove;
    inject(ScreenPoint(event.x, event.y), finger);
}

} // namespace

Window::Window(const std::string& title) : m_Window(Open(title)) {
    SDL_SetWindowMinimumSize(m_Window, PortraitWidth(MinimumHeight), MinimumHeight);
    // SDL need not report the size a window opens with, so it is measured here, before the first
    // frame.
    MeasureDisplay();
}

void Window::PollEvents() {
    for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
}

void Window::Present() {
    // The interval starts at -1, so a count of zero or more is set on the first call, and after
    // that only when the setting changes.
    if (m_SwapInterval != QualitySettings::VSyncCount()) {
        m_SwapInterval = QualitySettings::VSyncCount();
        SDL_GL_SetSwapInterval(m_SwapInterval);
    }
    Vector2Int size;
    SDL_GL_GetDrawableSize(m_Window, &size.x, &size.y);
    // A still screen is left as it is: the window keeps showing it until it must be shown again.
    const bool changed = Graphics::RenderIfChanged();
    // Skips the swap when the picture is unchanged, no window event has asked for it to be shown
    // and the drawable has kept its size. Testing the flag also clears it, so one request leads to
    // one showing of a still picture.
    if (!changed && !std::exchange(m_MustShow, false) && size == m_ShownSize) return;
    m_ShownSize = size;
    Graphics::Present(size.x, size.y);
    SDL_GL_SwapWindow(m_Window);
}

bool Window::IsMinimized() const {
    return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return Application::Quit();
        case SDL_WINDOWEVENT: return HandleWindowEvent(event.window.event);
        case SDL_DISPLAYEVENT: return MeasureDisplay();
        case SDL_MOUSEMOTION:
            // Motion is passed on with no button down too; without a touch to move, `Input` just
            // updates the pointer position.
            return Input::InjectTouchMove(MousePoint(m_Window, event.motion.x, event.motion.y), MouseFinger);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) return;
            const auto inject = event.type == SDL_MOUSEBUTTONDOWN ? Input::InjectTouchDown : Input::InjectTouchUp;
            return inject(MousePoint(m_Window, event.button.x, event.button.y), MouseFinger);
        }
        // The precise values keep the fractions of a notch that smooth wheels and trackpads
        // report.
        case SDL_MOUSEWHEEL: return Input::InjectScroll({event.wheel.preciseX, event.wheel.preciseY});
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: return HandleFinger(event.tfinger);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return HandleKey(event.key);
        case SDL_TEXTINPUT: return Input::InjectText(event.text.text);
        default: return;
    }
}

void Window::HandleWindowEvent(int kind) {
    if (kind == SDL_WINDOWEVENT_EXPOSED || kind == SDL_WINDOWEVENT_SHOWN || kind == SDL_WINDOWEVENT_RESTORED)
        m_MustShow = true;
    // A restored window passes both steps: it is marked to be shown above, and its pause ends
    // below.
    switch (kind) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: return MeasureDisplay();
        case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::NotifyFocus(true);
        // The releases may go to another window once the focus is gone, so touches and keys are
        // let go here. The cancel waits in the queue, while the focus notice is passed on at once.
        case SDL_WINDOWEVENT_FOCUS_LOST: Input::InjectCancel(); return Application::NotifyFocus(false);
        case SDL_WINDOWEVENT_MINIMIZED: return Application::NotifyPause(true);
        case SDL_WINDOWEVENT_MAXIMIZED:
        // A minimised window may come back maximised, so either event ends the pause.
        case SDL_WINDOWEVENT_RESTORED: return Application::NotifyPause(false);
        default: return;
    }
}

void Window::MeasureDisplay() {
    const DisplayInfo phone;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_Window, &width, &height);
    // With no area to draw on, `Screen` keeps its last measurements.
    if (width < 1 || height < 1) return;

    // The window counts as a phone's height whatever its size, so gestures measured in millimetres keep their shape.
    Screen::SetPhoneDisplaySize(width, height);
    DisplayInfo display = Screen::Display();
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(m_Window), &mode);
    // A rate of 0 means that SDL does not know it or that the query failed and left `mode` zeroed;
    // the rate of a default `DisplayInfo` then stands in.
    display.RefreshRate = mode.refresh_rate > 0 ? mode.refresh_rate : phone.RefreshRate;
    Screen::SetDisplay(display);
}

} // namespace engine

/// Read by the leak checker of development builds. D-Bus, which SDL starts with a window, never frees its own state;
/// nor, now and then, does the software GL driver of a machine without a graphics card, in its own threads.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker finds this function by its name, hence the C linkage. Each line hides leaks
    // whose call stack has a function, module or source file matching the pattern.
    return "leak:libdbus-1\nleak:swrast_dri\nleak:libgallium\n";
}
