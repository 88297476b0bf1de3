/*
 * Turns a touch, or the arrow keys when the gamepad option is set, into a movement vector and
 * start and stop gestures. Pointer events only record the touch and place the base and nib; Update
 * then works out the velocity and compares it with the previous one to send MoveDown or MoveUp.
 * Positions are kept in screen pixels and converted to the parent rect's space when a rect is
 * placed. Layout is put off by a counter that LateUpdate runs down before calling Init, and input
 * is ignored meanwhile.
 */
#include "combat/player/movement_stick.h"

#include "combat/stats/character_intention.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/shared_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/util/scene/screen_util.h"
#include "core/util/util.h"
#include "debug/playtesting/joystick_playtesting_data.h"
#include "engine/gfx/material.h"
#include "engine/gfx/screen.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/menus/menu_manager.h"

using engine::Input;
using engine::RectTransform;

QUOR_REGISTER(MovementStick::NamedCurve) {
    QUOR_FIELDS(m_Name, m_Curve);
}

QUOR_REGISTER(MovementStick) {
    QUOR_FIELDS(m_ThumbNib, m_NibDiameterMM, m_NibPercentSpriteEmpty, m_ThumbBase, m_BaseDiameterMM,
                m_BasePercentSpriteEmpty, m_LeashRadiusMM, m_OffsetFromBottomMM, m_DistanceRamps, m_DistanceRampIndex,
                m_GestureRamps, m_GestureRampIndex, m_GlowRenderer, m_NibGlow, m_OffStateAlpha, m_AlphaNib, m_AlphaBase,
                OnColor, OffColor);
}

namespace {

// Compared with a squared length, so vectors shorter than 0.01 count as zero. The same limit
// serves for pixel offsets and for the velocity.
constexpr float ZeroSqr = 1e-4f;

bool IsZero(Vector2 v) {
    return engine::Dot(v, v) < ZeroSqr;
}

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

/// The main canvas's camera, or none for an overlay canvas or when there is no menu manager.
Ref<engine::Camera> CanvasCamera() {
    if (!MenuManager::Exists()) return nullptr;
    const Ref<engine::Canvas>& canvas = MenuManager::Instance()->MainCanvas();
    if (!canvas || canvas->GetRenderMode() == engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->WorldCamera();
}

const engine::Curve& Ramp(const std::vector<MovementStick::NamedCurve>& ramps, int index) {
    return At(ramps, index).m_Curve;
}

} // namespace

void MovementStick::OnPointerDown(const engine::PointerEvent& event) {
    // A touch taken during the wait would be lost anyway: Update lets the stick go each frame, and
    // Init moves base and nib back to the default place.
    if (m_WaitForLayoutsToBuild > 0) return;
    MouseDown(event.Position);
}

void MovementStick::OnPointerUp(const engine::PointerEvent&) {
    if (m_WaitForLayoutsToBuild > 0) return;
    MouseUp();
}

void MovementStick::Reinit() {
    m_WaitForLayoutsToBuild = 2;
    MouseUp();
}

void MovementStick::LetGo() {
    const bool wasZero = IsZero(m_ScrnVelocity);
    MouseUp();
    // Cleared at once, so the next Update finds the velocity already zero and does not send MoveUp
    // a second time.
    m_ScrnVelocity = m_ScrnDirection = {0, 0};
    if (!wasZero) SendGesture(Gesture::MoveUp);
}

// A hidden stick hears no pointer-up, so it lets go when it goes.
void MovementStick::OnDisable() {
    LetGo();
}

// The nib's rim stops at the base's rim. With a 50 mm base and a 25 mm nib the centre may move
// 12.5 mm, which is 125 pixels at 10 pixels per millimetre.
float MovementStick::Travel() const {
    return Core::Util::GetDPMM() * (m_BaseDiameterMM * 0.5f - m_NibDiameterMM * 0.5f);
}

Vector3 MovementStick::ToCanvas(const RectTransform& rect, Vector3 screenPosition) {
    const Ref<RectTransform> parent = rect.ParentRect();
    Vector2 local{0, 0};
    // Without a parent rect the result stays at the origin.
    if (parent) parent->TryScreenToLocalPoint(Flat(screenPosition), CanvasCamera(), local);
    return {local.x, local.y, 0};
}

void MovementStick::SetPosition(RectTransform& rect, Vector3 screenPosition) {
    rect.SetAnchoredPosition(Flat(ToCanvas(rect, screenPosition)));
}

void MovementStick::Init() {
    if (m_GlowRenderer) {
        const Ref<engine::Material>& shared = m_GlowRenderer->GetMaterial();
        // The alpha and nib angle are written to a copy, so other users of the shared material
        // keep their look.
        m_GlowMaterial = (shared ? shared : engine::Material::Default())->Copy();
        m_GlowRenderer->SetMaterial(m_GlowMaterial);
    }
    const float d = Core::Util::GetDPMM();
    // Centred sideways, with the lower rim of the base m_OffsetFromBottomMM above the screen's
    // bottom edge: 5 mm plus a 25 mm radius puts the centre 30 mm up.
    m_ScrnDefaultPos = {engine::Screen::Width() * 0.5f, d * (m_OffsetFromBottomMM + m_BaseDiameterMM * 0.5f), 0};
    m_ScrnCurrentPos = m_ScrnBasePos = m_ScrnDefaultPos;
    if (m_ThumbNib) SetPosition(*m_ThumbNib, m_ScrnDefaultPos);
    if (m_ThumbBase) SetPosition(*m_ThumbBase, m_ScrnDefaultPos);

    // Canvas units per screen pixel, measured by mapping two points one pixel apart. It stays 1
    // when there is no canvas to measure.
    float c = 1;
    if (MenuManager::Exists() && MenuManager::Instance()->MainCanvas()) {
        const auto canvasRect = Cast<RectTransform>(MenuManager::Instance()->MainCanvas()->GetTransform());
        Vector2 zero{0, 0};
        Vector2 one{0, 0};
        if (canvasRect && canvasRect->TryScreenToLocalPoint({0, 0}, CanvasCamera(), zero) &&
            canvasRect->TryScreenToLocalPoint({1, 1}, CanvasCamera(), one)) {
            c = one.x - zero.x;
        }
    }
    // The rect is enlarged by the sprite's empty share so that the visible disc has the wanted
    // diameter. A 25 mm nib with a share of 0.2 gets a rect of 31.25 mm. The share must stay below
    // 1.
    const float nib = d * m_NibDiameterMM / (1 - m_NibPercentSpriteEmpty) * c;
    const float base = d * m_BaseDiameterMM / (1 - m_BasePercentSpriteEmpty) * c;
    for (const auto& [rect, size] : {std::pair{m_ThumbNib, nib}, {m_ThumbBase, base}}) {
        if (!rect) continue;
        rect->SetSize(engine::UiAxis::Horizontal, size);
        rect->SetSize(engine::UiAxis::Vertical, size);
    }
}

void MovementStick::UpdateStickSettings(const JoystickPlaytestingData& preset) {
    if (preset.NibSize >= preset.Size) {
        // The nib would fill the base: no travel, and an output of NaN or of the wrong sign.
        Core::DebugUtil::DevException(Concat("MovementStick.UpdateStickSettings() preset ", preset.Name, ": NibSize ",
                                             preset.NibSize, " must be smaller than Size ", preset.Size));
        return;
    }
    // This pass still lays out the old sizes, but it makes the glow material that receives the
    // preset's alpha. The sizes stored further down reach the rects when LateUpdate calls Init
    // after the wait.
    Init();
    if (m_GlowMaterial) {
        Color glow = m_GlowMaterial->GetColor();
        glow.a = preset.Alpha;
        m_GlowMaterial->SetColor(glow);
    }
    m_MinMaxScreenHeightClamp = preset.MinMaxScreenHeightClamp;
    m_DistanceRampIndex = preset.DistanceRampIndex;
    m_GestureRampIndex = preset.GestureRampIndex;
    m_BaseDiameterMM = preset.Size;
    m_NibDiameterMM = preset.NibSize;
    m_WaitForLayoutsToBuild = 2;
    MouseUp();
}

void MovementStick::SetAlpha(float alpha) {
    if (m_AlphaNib) m_AlphaNib->SetAlpha(alpha);
    if (m_AlphaBase) m_AlphaBase->SetAlpha(alpha);
}

void MovementStick::GlowOn() {
    if (m_NibGlow) m_NibGlow->SetActive(true);
    if (m_GlowRenderer) m_GlowRenderer->SetColor(OnColor);
    SetAlpha(1);
}

void MovementStick::GlowOff() {
    if (m_NibGlow) m_NibGlow->SetActive(false);
    if (m_GlowRenderer) m_GlowRenderer->SetColor(OffColor);
    SetAlpha(m_OffStateAlpha);
}

void MovementStick::MouseDown(Vector2 position) {
    m_IsMouseDown = true;
    if (QuorDebugOptions::JoystickPlaytesting.IsSet()) {
        const float height = static_cast<float>(engine::Screen::Height());
        // The limits are percentages of the screen height: 10 and 40 on a 2000 pixel screen keep
        // the base between 200 and 800. The inner max keeps the upper limit from falling below the
        // lower one, which std::clamp does not allow.
        position.y = std::clamp(
            position.y, height * m_MinMaxScreenHeightClamp.Min() / 100,
            std::max(height * m_MinMaxScreenHeightClamp.Min() / 100, height * m_MinMaxScreenHeightClamp.Max() / 100));
    }
    // Base and nib both start under the finger, so a touch gives no movement until the finger is
    // dragged.
    m_ScrnBasePos = m_ScrnCurrentPos = {position.x, position.y, 0};
    if (m_ThumbBase) SetPosition(*m_ThumbBase, m_ScrnBasePos);
    if (m_ThumbNib) SetPosition(*m_ThumbNib, m_ScrnCurrentPos);
}

// Leaves the velocity as it is. Update must still see it as non-zero before clearing it, or the
// change would go unnoticed and MoveUp would not be sent.
void MovementStick::MouseUp() {
    m_IsMouseDown = false;
    m_ScrnBasePos = m_ScrnCurrentPos = m_ScrnDefaultPos;
    if (m_ThumbBase) SetPosition(*m_ThumbBase, m_ScrnBasePos);
    if (m_ThumbNib) SetPosition(*m_ThumbNib, m_ScrnCurrentPos);
    GlowOff();
}

void MovementStick::LateUpdate() {
    if (m_WaitForLayoutsToBuild > 0 && --m_WaitForLayoutsToBuild == 0) Init();
}

Vector2 MovementStick::GamepadAxes() {
    // The desktop's arrow keys stand in for the pad's two axes.
    const auto axis = [](engine::Key negative, engine::Key positive) {
        // Opposite keys held together cancel out to 0.
        return (Input::IsKeyHeld(positive) ? 1.0f : 0.0f) - (Input::IsKeyHeld(negative) ? 1.0f : 0.0f);
    };
    return {axis(engine::Key::Left, engine::Key::Right), axis(engine::Key::Down, engine::Key::Up)};
}

void MovementStick::Update() {
    if (m_WaitForLayoutsToBuild > 0) {
        MouseUp();
        return;
    }
    const bool wasZero = IsZero(m_ScrnVelocity);
    if (QuorDebugOptions::EnableGamepad.IsSet()) {
        const Vector2 axes = GamepadAxes();
        const float travel = Travel();
        Vector2 pointer = Flat(m_ScrnBasePos);
        if (!Core::Util::Approximately(axes.x, 0)) pointer.x += travel * axes.x;
        if (!Core::Util::Approximately(axes.y, 0)) pointer.y += travel * axes.y;
        const bool pressed = m_IsMouseDown;
        // UpdateMousePosition gives no output without a touch, so one is feigned for the keys'
        // made-up pointer, and the real state is put back afterwards.
        m_IsMouseDown = true;
        UpdateMousePosition(pointer, engine::Time::DeltaTime());
        m_IsMouseDown = pressed;
    } else {
        UpdateMousePosition(Input::PointerPosition(), engine::Time::UnscaledDeltaTime());
    }
    const bool isZero = IsZero(m_ScrnVelocity);
    // Only a change between rest and motion sends a gesture, so steering on without a stop sends
    // nothing more.
    if (wasZero && !isZero) {
        GlowOn();
        SendGesture(Gesture::MoveDown);
    } else if (!wasZero && isZero) {
        GlowOff();
        SendGesture(Gesture::MoveUp);
    }
}

void MovementStick::UpdateMousePosition(Vector2 p, float frameTime) {
    if (!m_IsMouseDown) {
        m_ScrnVelocity = m_ScrnDirection = {0, 0};
        return;
    }
    const float d = Core::Util::GetDPMM();
    const float leash = d * m_LeashRadiusMM;
    const Vector2 fromTouch = Flat(m_ScrnBasePos) - p;
    // Beyond the leash the base is dragged along behind the finger. With a leash of 300 pixels and
    // the finger 400 to the right, the base moves 100 to the right.
    if (engine::Magnitude(fromTouch) > leash) {
        const Vector2 base = p + leash * engine::Normalized(fromTouch);
        m_ScrnBasePos = {base.x, base.y, 0};
        if (m_ThumbBase) SetPosition(*m_ThumbBase, m_ScrnBasePos);
    }

    const Vector2 toTouch = p - Flat(m_ScrnBasePos);
    // Returning here also keeps the division by the distance below from dividing by zero.
    if (IsZero(toTouch)) {
        m_ScrnVelocity = m_ScrnDirection = {0, 0};
        m_ScrnCurrentPos = m_ScrnBasePos;
        if (m_ThumbNib) SetPosition(*m_ThumbNib, m_ScrnCurrentPos);
        return;
    }
    const float travel = Travel();
    const float dist = engine::Magnitude(toTouch);
    const Vector2 u = toTouch / dist;
    // The nib stops at the travel limit while the finger may go on to the leash. The ramp still
    // gets the finger's distance, so its input can pass 1: up to 2.4 with a 30 mm leash and 12.5
    // mm of travel.
    const Vector2 nib = dist > travel ? Flat(m_ScrnBasePos) + u * travel : p;
    m_ScrnCurrentPos = {nib.x, nib.y, 0};
    if (m_ThumbNib) SetPosition(*m_ThumbNib, m_ScrnCurrentPos);

    float r = Ramp(m_DistanceRamps, m_DistanceRampIndex).Evaluate(dist / travel);
    // On the first frame of a push the last touch position is left over from earlier, so the
    // finger's motion is judged only once a direction is set.
    if (!IsZero(m_ScrnDirection)) {
        // The elapsed time in thirtieths of a second, which makes the turn rate below independent
        // of the frame rate.
        const float frames = 30 * frameTime;
        const Vector2 motion = p - Flat(m_ScrnLastTouchPos);
        if (engine::Magnitude(motion) > Core::Util::EPSILON && frames > 0) {
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN.
            const float cosine = std::clamp(engine::Dot(engine::Normalized(motion), u), -1.0f, 1.0f);
            const float angle = std::acos(cosine) * 180 / static_cast<float>(M_PI);
            // The gesture ramp gets the angle between the finger's motion and the stick's
            // direction, as turns per thirtieth of a second. Motion straight outwards gives 0; 90
            // degrees off within a sixtieth gives 90 / 0.5 / 360 = 0.5.
            r *= Ramp(m_GestureRamps, m_GestureRampIndex).Evaluate(std::clamp(angle / frames / 360, 0.0f, 1.0f));
        }
        if (m_GlowMaterial) {
            // Clockwise on the screen from the stick's direction to straight down.
            const Vector2 down{0, -1};
            const float clockwise =
                -std::atan2(u.x * down.y - u.y * down.x, engine::Dot(u, down)) * 180 / static_cast<float>(M_PI);
            // Maps -180 to 180 degrees onto 0 to 1: straight down gives 0.5 and right gives 0.75.
            m_GlowMaterial->SetFloat("_NibAngle", (clockwise + 180) / 360);
        }
        if (QuorDebugOptions::DrawPlayerMovement.IsSet()) {
            Core::DebugUtil::Log(Format("MovementStick ramp {0} direction ({1}, {2})", r, u.x, u.y));
        }
    }
    m_ScrnLastTouchPos = {p.x, p.y, 0};
    m_ScrnDirection = u;
    // The direction has length 1, so the speed comes from the ramps alone.
    m_ScrnVelocity = r * u;
}

void MovementStick::SendGesture(Gesture gesture) const {
    Ref<CombatUnitManager> units;
    Ref<CombatUnit> player;
    // Without a unit manager or a main player the gesture is dropped, not kept for later.
    if (!CombatUnitManager::TryGet(units) || !units->TryGetMainPlayer(player)) return;
    if (const auto intention = SharedBehaviour::GetComponent<PlayerCharacterIntention>(*player->GetSceneObject())) {
        intention->Gesture(gesture);
    }
}
