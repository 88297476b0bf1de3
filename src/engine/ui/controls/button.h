#pragma once

#include "engine/base/event.h"
#include "engine/ui/controls/control.h"

namespace engine {

/// A plain button. It dims the graphic on its object while it is held, and while it is not interactable.
class Button : public Control, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    QUOR_TYPE(Button);

public:
    Event<> Clicked;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnInteractableChanged() override { UpdateTint(); }

private:
    void UpdateTint() const;

    float m_PressedBrightness = 0.8f;
    float m_DisabledBrightness = 0.6f;
    bool m_Held = false;
};

} // namespace engine
