#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger in one frame. Positions are screen points.
struct Touch {
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vector2 Position;
    Vector2 DeltaPosition;

    bool IsDown() const { return Phase != TouchPhase::Ended && Phase != TouchPhase::Canceled; }
};

/// `Escape` is also the device's back key.
enum class Key {
    Escape,
    Enter,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    F1,
    Count
};

/// The touches and keys of the current frame. What the host or a test injects shows from the next frame on, in order,
/// and no press is lost: a finger or key that goes down and up between two frames is down for one frame.
class Input {
public:
    /// In the order they began. A touch is listed once more, as ended, in the frame in which it lifts.
    static std::span<const Touch> Touches();
    static int TouchCount();
    /// Throws `OutOfRangeException`.
    static const Touch& GetTouch(int index);

    /// The first touch seen as a mouse; the position stays where it last was.
    static Vector2 PointerPosition();
    static bool IsPointerHeld();
    static bool WasPointerPressed();
    static bool WasPointerReleased();
    /// Notches of the wheel in this frame; y is positive away from the user.
    static Vector2 ScrollDelta();

    static bool IsKeyHeld(Key key);
    static bool WasKeyPressed(Key key);
    static bool WasKeyReleased(Key key);
    static bool WasBackPressed() { return WasKeyPressed(Key::Escape); }
    static const std::string& TypedText();

    static void InjectTouchDown(Vector2 position, int fingerId = 0);
    /// For a finger that is not down, this only moves the pointer position.
    static void InjectTouchMove(Vector2 position, int fingerId = 0);
    static void InjectTouchUp(Vector2 position, int fingerId = 0);
    /// Cancels every touch and lets go of every key, as when the window loses the focus.
    static void InjectCancel();
    /// Down in the next frame, up in the one after it.
    static void InjectTap(Vector2 position, int fingerId = 0);
    static void InjectKey(Key key, bool down);
    static void InjectBack();
    static void InjectScroll(Vector2 notches);
    static void InjectText(std::string_view text);
    static bool HasPendingEvents();

    /// Moves on to the next frame. The frame loop calls it.
    static void BeginFrame();
};

} // namespace engine
