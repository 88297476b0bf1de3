#pragma once

#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

class PlayerCharacterIntention;
enum class Gesture;

/// Reads the primary pointer anywhere outside intercepting UI and recognises tap, hold start, hold end and flick,
/// which it hands to the player's intention. Gestures run on the unscaled clock, so a paused game still reads them.
class TouchInput : public engine::Behaviour {
    QUOR_TYPE(TouchInput);

public:
    /// The pointer while the primary button is held, and in the frame it lifts while a swipe attempt runs.
    bool GetTouch(Vector2& screenPos) const;
    void GetGestureInfo(Vector2& direction, float& distanceMM) const;
    void GetGestureInfo(Vector2& start, Vector2& end, Vector2& direction, float& distanceMM) const;
    float CalculateGestureDistanceMM() const;
    /// The last swipe's ends projected onto the ground, end minus start, flat and normalised.
    Vector3 CalculateWorldGestureDirection() const;
    bool MovedThisFrame() const;
    static bool TwoFingers();

    /// Ends the touch under way, as a menu that takes the input over the battle does: a hold that began ends with
    /// `HoldEnd`, a touch still short of a hold ends as no tap, and a finger still down acts again only once it has
    /// lifted and landed anew.
    void LetGo();

    /// For inspection.
    bool IsTouching() const { return m_Gesture; }
    float HoldTime() const { return m_HoldTime; }

protected:
    void Start() override;
    void Update() override;

private:
    bool StartTouch();
    void UpdateTouch();
    void FinishTouch();
    void EndTouch(Gesture ended);
    bool SwipeThesholdPassed(float speedMMPF);
    void DoDirectionGesture(Gesture gesture);
    void Send(Gesture gesture, Vector2 direction = {0, 0}) const;

    float m_MaxTapTime = 0.2f;
    float m_MinSwipeTime = 0.01333f;
    float m_MaxSwipeTime = 0.0666f;
    float m_MinSwipeSpeedMMPF = 0.5f;
    float m_MaxSwipeSpeedMMPF = 8;
    float m_AttackStartAngle = 0.7853982f;
    float m_AttackCancelAngle = 0.5235988f;

    Ref<PlayerCharacterIntention> m_Intention;
    Vector2 m_StartPos{0, 0};
    Vector4 m_LastSwipe{0, 0, 0, 0};
    Vector2 m_CurrentPos{0, 0};
    Vector2 m_LastPos{0, 0};
    Vector2 m_CurrentDir{0, 0};
    Vector2 m_LastDir{0, 0};
    Vector2 m_LastFlickDir{0, 0};
    float m_TapTimer = -1;
    float m_HoldTime = -1;
    float m_SwipeTimer = -1;
    float m_BestSwipeSpeed = -1;
    bool m_Gesture = false;
    bool m_CanFlick = false;
    bool m_CanSwipe = false;
};
