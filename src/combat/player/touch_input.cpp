/*
 * Turns the pointer's frame-by-frame motion into gestures and hands them to the player's
 * intention. While no touch runs, `Update` waits for a press; from then on it advances the touch
 * until the pointer is gone. Each step derives a direction and a speed, which decide flicks, and
 * runs the tap and hold clocks beside them. The timers use -1 for "not running", and `EndTouch`
 * puts them all back to it. The last swipe outlives its touch, so the getters can still be asked
 * afterwards.
 */
#include "combat/player/touch_input.h"

#include "combat/stats/character_intention.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "core/util/geometry/geometry_util.h"
#include "core/util/scene/screen_util.h"
#include "debug/playtesting/swipe_debug_data.h"
#include "engine/input/input.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "ui/util/ignore_input.h"

using engine::Input;

QUOR_REGISTER(TouchInput) {
    QUOR_FIELDS(m_MaxTapTime, m_MinSwipeTime, m_MaxSwipeTime, m_MinSwipeSpeedMMPF, m_MaxSwipeSpeedMMPF,
                m_AttackStartAngle, m_AttackCancelAngle);
}

namespace {

// A swipe packs its start into x and y and its end into z and w, both in screen coordinates.
Vector2 Start2(Vector4 swipe) {
    return {swipe.x, swipe.y};
}
Vector2 End2(Vector4 swipe) {
    return {swipe.z, swipe.w};
}

} // namespace

void TouchInput::Start() {
    m_Intention = GetComponent<PlayerCharacterIntention>();
}

void TouchInput::Update() {
    if (m_Gesture) {
        UpdateTouch();
    } else {
        StartTouch();
    }
}

bool TouchInput::GetTouch(Vector2& screenPos) const {
    // The frame of the lift still counts while a swipe attempt runs, so a short flick can pass its
    // threshold on its last motion.
    if (Input::IsPointerHeld() || (Input::WasPointerReleased() && m_SwipeTimer > 0)) {
        screenPos = Input::PointerPosition();
        return true;
    }
    screenPos = {0, 0};
    return false;
}

bool TouchInput::StartTouch() {
    // Only the press itself starts a touch: a finger that landed on ignored input cannot slide off
    // it and begin one later.
    if (!Input::WasPointerPressed()) return false;
    const Vector2 position = Input::PointerPosition();
    if (GameUtil::IgnoreInput(position)) return false;
    SwipeDebugData::Add(position);
    m_Gesture = true;
    m_CanFlick = true;
    m_CanSwipe = false;
    // All three positions start equal, so the first step measures its motion from where the finger
    // landed.
    m_StartPos = m_LastPos = m_CurrentPos = position;
    m_TapTimer = m_MaxTapTime;
    m_HoldTime = -1;
    return true;
}

void TouchInput::UpdateTouch() {
    m_LastPos = m_CurrentPos;
    if (!GetTouch(m_CurrentPos)) {
        FinishTouch();
        return;
    }
    SwipeDebugData::Add(m_CurrentPos);
    const float frameTime = engine::Time::UnscaledDeltaTime();
    m_LastDir = m_CurrentDir;
    const Vector2 motion = m_CurrentPos - m_LastPos;
    // The floor keeps the division below away from zero; a finger at rest keeps its tiny motion as
    // direction instead of a unit vector.
    const float length = std::max(engine::Magnitude(motion), Core::Util::EPSILON);
    m_CurrentDir = engine::Magnitude(motion) < Core::Util::EPSILON ? motion : motion / length;
    // Millimetres per thirtieth of a second, whatever the frame rate: 2 mm within 1/60 s gives 2 /
    // 0.5 = 4.
    const float speed = frameTime > 0 ? length / Core::Util::GetDPMM() / (frameTime * 30) : 0;

    if (m_CanFlick) {
        if (SwipeThesholdPassed(speed)) {
            m_CanSwipe = true;
            // Stored before the gesture is sent, so that a receiver asking for the gesture's info
            // gets this swipe.
            m_LastSwipe = {m_StartPos.x, m_StartPos.y, m_CurrentPos.x, m_CurrentPos.y};
            DoDirectionGesture(Gesture::Flick);
            m_CanFlick = false;
            // With both clocks off, the rest of this touch yields neither a tap nor a hold.
            m_TapTimer = -1;
            m_HoldTime = -1;
        }
    } else if (m_CanSwipe) {
        // The swipe's end follows the finger until it turns by more than the cancel angle or slows
        // down; the frame that ends it is still included.
        m_LastSwipe = {m_StartPos.x, m_StartPos.y, m_CurrentPos.x, m_CurrentPos.y};
        if (engine::Dot(m_CurrentDir, m_LastDir) < std::cos(m_AttackCancelAngle) || speed < m_MinSwipeSpeedMMPF) {
            m_CanSwipe = false;
        }
    }
    // Another flick in the same touch needs a clear change of direction from the last one: by
    // default more than 45 degrees. As this is no `else`, a sharp turn can end the swipe and arm
    // the next flick in one frame, with its start at the turn.
    if (!m_CanFlick && !m_CanSwipe && speed > m_MinSwipeSpeedMMPF &&
        engine::Dot(m_CurrentDir, m_LastFlickDir) < std::cos(m_AttackStartAngle)) {
        m_CanFlick = true;
        m_CanSwipe = false;
        m_StartPos = m_CurrentPos;
    }

    if (m_TapTimer > 0) {
        m_TapTimer -= frameTime;
        // The tap's time has run out, so the touch becomes a hold, whose own time starts at 0.
        if (m_TapTimer <= 0) {
            Send(Gesture::HoldStart);
            m_HoldTime = 0;
        }
    } else if (m_HoldTime >= 0) {
        m_HoldTime += frameTime;
    }
}

void TouchInput::FinishTouch() {
    Gesture ended = Gesture::None;
    if (m_TapTimer > 0) {
        ended = Gesture::Tap;
    } else if (m_HoldTime > -0.01f) {
        ended = Gesture::HoldEnd;
    }
    if (ended != Gesture::None) Send(ended);
    EndTouch(ended);
}

void TouchInput::LetGo() {
    if (!m_Gesture) return;
    const Gesture ended = m_HoldTime > -0.01f ? Gesture::HoldEnd : Gesture::None;
    if (ended != Gesture::None) Send(ended);
    EndTouch(ended);
}

void TouchInput::EndTouch(Gesture ended) {
    SwipeDebugData::EndGesture(ended);
    m_Gesture = false;
    m_CanFlick = m_CanSwipe = false;
    m_SwipeTimer = m_BestSwipeSpeed = m_TapTimer = m_HoldTime = -1;
}

bool TouchInput::SwipeThesholdPassed(float speedMMPF) {
    if (speedMMPF < m_MinSwipeSpeedMMPF) {
        m_SwipeTimer = m_BestSwipeSpeed = -1;
        return false;
    }
    // Without motion in the previous frame there is no direction to compare with. A turn beyond
    // the cancel angle restarts the attempt, and this frame counts as its first.
    if (engine::Dot(m_LastDir, m_LastDir) >= 0.001f &&
        engine::Dot(m_CurrentDir, m_LastDir) < std::cos(m_AttackCancelAngle)) {
        m_SwipeTimer = m_BestSwipeSpeed = -1;
    }
    m_BestSwipeSpeed = std::max(m_BestSwipeSpeed, speedMMPF);
    const float t =
        std::clamp((m_BestSwipeSpeed - m_MinSwipeSpeedMMPF) / (m_MaxSwipeSpeedMMPF - m_MinSwipeSpeedMMPF), 0.0f, 1.0f);
    // The faster the attempt's best speed, the shorter it must last. With the defaults, a best of
    // 4.25 gives t = 0.5 and about 0.04 s, which steps of 1/60 s pass on the third frame.
    const float required = m_MaxSwipeTime + (m_MinSwipeTime - m_MaxSwipeTime) * t;
    const float frameTime = engine::Time::UnscaledDeltaTime();
    m_SwipeTimer = m_SwipeTimer < 0 ? frameTime : m_SwipeTimer + frameTime;
    if (m_SwipeTimer > required) {
        m_SwipeTimer = m_BestSwipeSpeed = -1;
        return true;
    }
    return false;
}

void TouchInput::DoDirectionGesture(Gesture gesture) {
    const Vector2 vector = m_CurrentPos - m_StartPos;
    Core::DebugUtil::Log(Concat(engine::EnumName(gesture), " ", engine::Magnitude(vector) / Core::Util::GetDPMM()));
    // The direction runs over the whole stroke, not the last frame's motion, and is what a later
    // flick in this touch is compared with.
    m_LastFlickDir = engine::Normalized(vector);
    SwipeDebugData::EndGesture(gesture);
    Send(gesture, m_LastFlickDir);
}

void TouchInput::Send(Gesture gesture, Vector2 direction) const {
    if (m_Intention) m_Intention->Gesture(gesture, direction);
}

void TouchInput::GetGestureInfo(Vector2& direction, float& distanceMM) const {
    direction = engine::Normalized(End2(m_LastSwipe) - Start2(m_LastSwipe));
    distanceMM = CalculateGestureDistanceMM();
}

void TouchInput::GetGestureInfo(Vector2& start, Vector2& end, Vector2& direction, float& distanceMM) const {
    start = Start2(m_LastSwipe);
    end = End2(m_LastSwipe);
    GetGestureInfo(direction, distanceMM);
}

float TouchInput::CalculateGestureDistanceMM() const {
    return engine::Magnitude(End2(m_LastSwipe) - Start2(m_LastSwipe)) / Core::Util::GetDPMM();
}

Vector3 TouchInput::CalculateWorldGestureDirection() const {
    const Vector3 start = Core::Util::ScreenToGround({m_LastSwipe.x, m_LastSwipe.y, 0});
    const Vector3 end = Core::Util::ScreenToGround({m_LastSwipe.z, m_LastSwipe.w, 0});
    Vector3 direction = end - start;
    // Height is dropped before normalising, so the result keeps unit length on the ground plane.
    direction.y = 0;
    return engine::Normalized(direction);
}

bool TouchInput::MovedThisFrame() const {
    const Vector2 moved = m_CurrentPos - m_LastPos;
    const float threshold = GameUtil::IsAndroidBuild() ? Core::Util::EPSILON : Core::Util::GetDPMM();
    return engine::Dot(moved, moved) > threshold;
}

bool TouchInput::TwoFingers() {
    if (Input::TouchCount() >= 2) return Input::GetTouch(0).IsDown() && Input::GetTouch(1).IsDown();
    // The host reports the mouse as the first touch, and has no second button to stand for another finger.
    return false;
}
