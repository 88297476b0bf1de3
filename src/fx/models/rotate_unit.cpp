/*
 * Turns the shown model about the world's up axis while a finger is held down, and eases it back
 * once the finger lifts. The pointer handlers only set state, and Update does the turning.
 */
#include "fx/models/rotate_unit.h"

#include "core/util/scene/screen_util.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "fx/models/model_viewer.h"
#include "fx/models/model_viewer_context.h"

namespace UI {

namespace {
// Negative, so a drag of 10 mm to the right turns the model by -60 degrees.
constexpr float DegreesPerMillimetre = -6;
constexpr float ReturnPerFrame = 0.1f;
} // namespace

void RotateUnit::OnPointerDown(const engine::PointerEvent&) {
    m_Rotating = true;
    m_LastScreenPos = engine::Input::PointerPosition();
}

Ref<engine::Transform> RotateUnit::ShownModel() {
    const auto viewer = Director::Get<ModelViewer>();
    const auto context = viewer ? viewer->Peek() : nullptr;
    const auto model = context ? engine::SceneObject::Find(context->ModelAssetName()) : nullptr;
    return model ? model->GetTransform() : nullptr;
}

void RotateUnit::Update() {
    if (!m_Locator) m_Locator = ShownModel();
    if (!m_Locator) return;
    if (!m_RotationRoot) {
        m_RotationRoot = m_Locator;
        // Taken once, before the first turn, as the rest pose to ease back to.
        m_InitialRotation = m_RotationRoot->Rotation();
    }

    const Quaternion current = m_RotationRoot->Rotation();
    if (!m_Rotating) return m_RotationRoot->SetRotation(engine::Lerp(current, m_InitialRotation, ReturnPerFrame));
    const Vector2 pointer = engine::Input::PointerPosition();
    // The exchange stores this frame's pointer for the next, so each step covers only new
    // movement.
    const float millimetres = (pointer.x - std::exchange(m_LastScreenPos, pointer).x) / Core::Util::GetDPMM();
    m_RotationRoot->SetRotation(engine::AngleAxis(millimetres * DegreesPerMillimetre, engine::Axis::Up) * current);
}

} // namespace UI

QUOR_REGISTER(UI::RotateUnit) {
    QUOR_FIELDS(m_Locator);
}
