#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace UI {

/// Lets a finger turn a shown model, and eases the model back afterwards.
class RotateUnit : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    QUOR_TYPE(RotateUnit);

public:
    /// The model that the model viewer shows for its top context, found by its name.
    static Ref<engine::Transform> ShownModel();

private:
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent&) override { m_Rotating = false; }
    void Update() override;

    Ref<engine::Transform> m_Locator;
    Ref<engine::Transform> m_RotationRoot;
    bool m_Rotating = false;
    Vector2 m_LastScreenPos;
    Quaternion m_InitialRotation;
};

} // namespace UI
