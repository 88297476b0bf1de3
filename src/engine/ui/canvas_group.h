#pragma once

#include "engine/ui/ui_behaviour.h"

namespace engine {

/// Fades everything on and below its object, and can keep pointers from it. Nested groups combine.
class CanvasGroup : public UiBehaviour {
    QUOR_TYPE(CanvasGroup);

public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { SetAndRedraw(m_Alpha, Clamp01(alpha)); }

    /// While off, the buttons and sliders below still block pointers but don't react.
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { m_Interactable = interactable; }
    /// While off, pointers pass through. An alpha of 0 alone does not let them.
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_BlocksRaycasts = blocks; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
};

} // namespace engine
