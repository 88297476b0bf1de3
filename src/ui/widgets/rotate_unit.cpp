/*
 * Turns a model by horizontal pointer movement while m_Rotating is set, and otherwise eases it
 * back to the rotation it had when Update first found the locator.
 */
#include "ui/widgets/rotate_unit.h"

#include "core/util/scene/screen_util.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"

namespace UI {

namespace {
constexpr float DegreesPerMillimetre = -6;
constexpr float ReturnPerFrame = 0.1f;
} // namespace

void RotateUnit::OnPointerDown(const engine::PointerEvent&) {
    m_Rotating = true;
    m_LastScreenPos = engine::Input::PointerPosition();
}

void RotateUnit::Update() {
    // TODO(fx/models): without a locator, find the model of the model viewer's top context by its name.
    if (!m_Locator) return;
    if (!m_RotationRoot) {
        m_RotationRoot = m_Locator;
        m_InitialRotation = m_RotationRoot->Rotation();
    }

    const Quaternion current = m_RotationRoot->Rotation();
    // Covers a tenth of what remains per frame: after 10 frames about 35% is left.
    if (!m_Rotating) return m_RotationRoot->SetRotation(engine::Lerp(current, m_InitialRotation, ReturnPerFrame));
    const Vector2 pointer = engine::Input::PointerPosition();
    // The exchange stores the new position as it yields the old one, so only this frame's movement
    // counts. 10 mm to the right turn by -60 degrees.
    const float millimetres = (pointer.x - std::exchange(m_LastScreenPos, pointer).x) / Core::Util::GetDPMM();
    m_RotationRoot->SetRotation(engine::AngleAxis(millimetres * DegreesPerMillimetre, engine::Axis::Up) * current);
}

} // namespace UI

QUOR_REGISTER(UI::RotateUnit) {
    QUOR_FIELDS(m_Locator);
}
