/*
 * Collects injected input in one queue and turns it, a frame at a time, into the touches, keys,
 * scroll and text that the getters report. The `Inject` functions just append to the queue;
 * `BeginFrame` clears what belonged to the last frame and then applies events in order until one
 * has to wait. That event holds back all those behind it, so the order is kept and the rest
 * follows in later frames. All of it lives in the single `InputState` that `State` returns, with
 * no locking.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <variant>
#include <vector>

#include "engine/base/containers.h"
#include "engine/scene/frame_loop.h"

namespace engine {
namespace {

struct FingerEvent {
    enum class Kind { Down, Move, Up } What;
    int FingerId;
    Vector2 Position;
};
struct KeyEvent {
    Key Which;
    bool Down;
};
struct ScrollEvent {
    Vector2 Notches;
};
struct TextEvent {
    std::string Text;
};
struct CancelEvent {};

using Keys = std::bitset<static_cast<size_t>(Key::Count)>;

/// Each `Apply` returns false for an event that would hide an earlier one of this frame, and so has to wait.
struct InputState {
    void BeginFrame() {
        // Touches that ended or were cancelled have been listed for their one frame and go now;
        // the rest become stationary, so `Began` lasts a single frame.
        std::erase_if(Touches, [](const Touch& touch) { return !touch.IsDown(); });
        for (Touch& touch : Touches) {
            touch.Phase = TouchPhase::Stationary;
            touch.DeltaPosition = {};
        }
        Pressed.reset();
        Released.reset();
        Scroll = {};
        Text.clear();

        // A refused event stays at the front for the next frame. A tap queues a down and an up:
        // the first frame shows `Began` and refuses the up, the second shows `Ended`, and the
        // third drops the touch.
        while (!Pending.empty() && std::visit([this](const auto& event) { return Apply(event); }, Pending.front())) {
            Pending.pop_front();
        }
        // The pointer follows the oldest touch, whatever another finger set while events were
        // applied. With no touch left it stays where it was.
        if (!Touches.empty()) Pointer = Touches.front().Position;
    }

    bool Apply(const FingerEvent& event) {
        const auto touch = std::ranges::find(Touches, event.FingerId, &Touch::FingerId);
        if (touch == Touches.end()) {
            Pointer = event.Position;
            // A move or lift of a finger that is not down is used up here, having moved just the
            // pointer.
            if (event.What == FingerEvent::Kind::Down) Touches.push_back({event.FingerId, TouchPhase::Began, Pointer});
            return true;
        }
        // A new touch must be seen as `Began` for a frame. One that has ended is listed until the
        // next frame, so a new press of the same finger waits for it to go.
        if (touch->Phase == TouchPhase::Began || !touch->IsDown()) return false;

        if (event.What == FingerEvent::Kind::Up) {
            // The movement is shown first and the lift a frame later, since a touch has one phase
            // per frame.
            if (touch->Phase == TouchPhase::Moved) return false;
            touch->Phase = TouchPhase::Ended;
        } else if (event.Position != touch->Position) {
            touch->Phase = TouchPhase::Moved;
        }
        // Several moves in one frame add up: from x = 10 to 14 and then to 20 gives a delta of 4 +
        // 6 = 10.
        touch->DeltaPosition += event.Position - touch->Position;
        touch->Position = event.Position;
        return true;
    }

    bool Apply(const KeyEvent& event) {
        const auto key = static_cast<size_t>(event.Which);
        // A repeat of the state the key already has is used up without effect.
        if (Held.test(key) == event.Down) return true;
        // A key changes once per frame at most, so a quick press and release show in two
        // successive frames. Different keys can change in the same frame.
        if (Pressed[key] || Released[key]) return false;
        Held[key] = event.Down;
        (event.Down ? Pressed : Released).set(key);
        return true;
    }

    bool Apply(const ScrollEvent& event) {
        Scroll += event.Notches;
        return true;
    }

    bool Apply(const TextEvent& event) {
        Text += event.Text;
        return true;
    }

    bool Apply(const CancelEvent&) {
        // Waits while a touch or key is newly pressed, so that the press is seen before it is
        // cancelled.
        if (Pressed.any() || std::ranges::count(Touches, TouchPhase::Began, &Touch::Phase) > 0) return false;
        for (Touch& touch : Touches) {
            // A touch that ended in this frame stays `Ended` rather than being cancelled.
            if (touch.IsDown()) touch.Phase = TouchPhase::Canceled;
        }
        // Must come before `Held` is cleared, as it reports the held keys as released. Keys
        // released earlier in the frame stay in the set.
        Released |= Held;
        Held.reset();
        return true;
    }

    std::deque<std::variant<FingerEvent, KeyEvent, ScrollEvent, TextEvent, CancelEvent>> Pending;
    std::vector<Touch> Touches;
    Vector2 Pointer;
    Vector2 Scroll;
    // Carries over from frame to frame, unlike `Pressed` and `Released`, which start each frame
    // empty.
    Keys Held;
    Keys Pressed;
    Keys Released;
    std::string Text;
};

InputState& State() {
    static InputState state;
    return state;
}

} // namespace

// A view of the live list, which the next `BeginFrame` changes; copy what has to last longer.
std::span<const Touch> Input::Touches() {
    return State().Touches;
}

int Input::TouchCount() {
    return CountOf(State().Touches);
}

const Touch& Input::GetTouch(int index) {
    return At(State().Touches, index);
}

Vector2 Input::PointerPosition() {
    return State().Pointer;
}

bool Input::IsPointerHeld() {
    // The count is tested first because `GetTouch` throws when there is no touch.
    return TouchCount() > 0 && GetTouch(0).IsDown();
}

bool Input::WasPointerPressed() {
    return TouchCount() > 0 && GetTouch(0).Phase == TouchPhase::Began;
}

bool Input::WasPointerReleased() {
    // True for a cancelled touch as well as a lifted one.
    return TouchCount() > 0 && !GetTouch(0).IsDown();
}

Vector2 Input::ScrollDelta() {
    return State().Scroll;
}

bool Input::IsKeyHeld(Key key) {
    return State().Held.test(static_cast<size_t>(key));
}

bool Input::WasKeyPressed(Key key) {
    return State().Pressed.test(static_cast<size_t>(key));
}

bool Input::WasKeyReleased(Key key) {
    return State().Released.test(static_cast<size_t>(key));
}

const std::string& Input::TypedText() {
    return State().Text;
}

void Input::InjectTouchDown(Vector2 position, int fingerId) {
    State().Pending.push_back(FingerEvent{FingerEvent::Kind::Down, fingerId, position});
}

void Input::InjectTouchMove(Vector2 position, int fingerId) {
    State().Pending.push_back(FingerEvent{FingerEvent::Kind::Move, fingerId, position});
}

void Input::InjectTouchUp(Vector2 position, int fingerId) {
    State().Pending.push_back(FingerEvent{FingerEvent::Kind::Up, fingerId, position});
}

void Input::InjectCancel() {
    State().Pending.push_back(CancelEvent{});
}

void Input::InjectTap(Vector2 position, int fingerId) {
    InjectTouchDown(position, fingerId);
    InjectTouchUp(position, fingerId);
}

void Input::InjectKey(Key key, bool down) {
    State().Pending.push_back(KeyEvent{key, down});
}

void Input::InjectBack() {
    InjectKey(Key::Escape, true);
    InjectKey(Key::Escape, false);
}

void Input::InjectScroll(Vector2 notches) {
    State().Pending.push_back(ScrollEvent{notches});
}

void Input::InjectText(std::string_view text) {
    // Copies the text, since the caller's buffer may be gone by the time the event is applied.
    State().Pending.push_back(TextEvent{std::string(text)});
}

bool Input::HasPendingEvents() {
    // Turns false once `BeginFrame` has applied the last event, which is the frame in which its
    // effect shows.
    return !State().Pending.empty();
}

void Input::BeginFrame() {
    State().BeginFrame();
}

QUOR_FRAME_HOOK(Poll, Input::BeginFrame);

} // namespace engine
