#pragma once

#include <string>
#include <vector>

#include "core/util/min_max.h"
#include "engine/base/color.h"
#include "engine/base/curve.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class CanvasGroup;
class Image;
class Material;
class RectTransform;
class SceneObject;
} // namespace engine

class JoystickPlaytestingData;
enum class Gesture;

/// The floating stick of the battle HUD. Its base and nib are sized in millimetres of the screen; pushing it gives a
/// movement vector in screen axes and the gesture `MoveDown`, letting it go gives `MoveUp`.
class MovementStick : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    QUOR_TYPE(MovementStick);

public:
    /// A response curve with the name that the play-test menu shows.
    struct NamedCurve {
        std::string m_Name;
        engine::Curve m_Curve = engine::Curve::Constant(0, 1, 1);
    };

    /// Right and up on the screen; length 0 when idle, otherwise the ramp's value.
    Vector2 MovementVector() const { return m_ScrnVelocity; }
    bool IsMouseDown() const { return m_IsMouseDown; }

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    /// Waits two late updates for the HUD's layout, then lays the stick out again; the stick is let go at once.
    void Reinit();
    /// The finger no longer steers, though it may still be down: the stick rests with no output, and a stick that was
    /// pushed sends `MoveUp`. For a menu that takes the input over the stick; the finger must land again to steer.
    void LetGo();
    void Init();
    void GlowOn();
    void GlowOff();
    /// A preset whose nib would leave the base no room to travel is refused, and the last one stays.
    void UpdateStickSettings(const JoystickPlaytestingData& preset);

    static void SetPosition(engine::RectTransform& rect, Vector3 screenPosition);
    /// The screen point in the space of the rect's parent, as the main canvas sees it.
    static Vector3 ToCanvas(const engine::RectTransform& rect, Vector3 screenPosition);

    /// How far the nib may leave the base centre, in pixels.
    float Travel() const;

    // The tuning that the cheat menu's movement page changes; `Reinit` lays the stick out with new sizes.
    const std::vector<NamedCurve>& DistanceRamps() const { return m_DistanceRamps; }
    int DistanceRampIndex() const { return m_DistanceRampIndex; }
    void SetDistanceRampIndex(int index) { m_DistanceRampIndex = index; }
    const std::vector<NamedCurve>& GestureRamps() const { return m_GestureRamps; }
    int GestureRampIndex() const { return m_GestureRampIndex; }
    void SetGestureRampIndex(int index) { m_GestureRampIndex = index; }
    float NibDiameterMM() const { return m_NibDiameterMM; }
    void SetNibDiameterMM(float millimetres) { m_NibDiameterMM = millimetres; }
    float BaseDiameterMM() const { return m_BaseDiameterMM; }
    void SetBaseDiameterMM(float millimetres) { m_BaseDiameterMM = millimetres; }
    float LeashRadiusMM() const { return m_LeashRadiusMM; }
    void SetLeashRadiusMM(float millimetres) { m_LeashRadiusMM = millimetres; }

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void MouseDown(Vector2 position);
    void MouseUp();
    void UpdateMousePosition(Vector2 pointer, float frameTime);
    void SendGesture(Gesture gesture) const;
    void SetAlpha(float alpha);
    static Vector2 GamepadAxes();

    Ref<engine::RectTransform> m_ThumbNib;
    float m_NibDiameterMM = 25;
    float m_NibPercentSpriteEmpty = 0;
    Ref<engine::RectTransform> m_ThumbBase;
    float m_BaseDiameterMM = 50;
    float m_BasePercentSpriteEmpty = 0;
    float m_LeashRadiusMM = 30;
    float m_OffsetFromBottomMM = 5;
    std::vector<NamedCurve> m_DistanceRamps{NamedCurve{}};
    int m_DistanceRampIndex = 0;
    std::vector<NamedCurve> m_GestureRamps{NamedCurve{}};
    int m_GestureRampIndex = 0;
    Ref<engine::Image> m_GlowRenderer;
    Ref<engine::SceneObject> m_NibGlow;
    float m_OffStateAlpha = 0.5f;
    Ref<engine::CanvasGroup> m_AlphaNib;
    Ref<engine::CanvasGroup> m_AlphaBase;

public:
    Color OnColor = Color::Black;
    Color OffColor = Color::Black;

private:
    Ref<engine::Material> m_GlowMaterial;
    bool m_IsMouseDown = false;
    Vector3 m_ScrnDefaultPos{0, 0, 0};
    Vector3 m_ScrnCurrentPos{0, 0, 0};
    Vector3 m_ScrnBasePos{0, 0, 0};
    Vector3 m_ScrnLastTouchPos{0, 0, 0};
    Vector2 m_ScrnDirection{0, 0};
    Vector2 m_ScrnVelocity{0, 0};
    int m_WaitForLayoutsToBuild = 2;
    MinMax m_MinMaxScreenHeightClamp{0, 0};
};
