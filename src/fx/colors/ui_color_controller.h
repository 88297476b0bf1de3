#pragma once

#include "engine/scene/behaviour.h"

namespace engine {
class Graphic;
}

class SOColorValue;

/// Gives a graphic a colour of the palette. Asking for the key that it has already does nothing.
class UIColorController : public engine::Behaviour {
    QUOR_TYPE(UIColorController);

public:
    /// A key that the palette lacks leaves the graphic as it is, but is remembered.
    void ChangeColor(const std::string& colorKey);
    void SetColorToDefault();

private:
    void Awake() override;

    Ref<SOColorValue> m_Color;
    Ref<engine::Graphic> m_Graphic;
    std::string m_CurrentColor;
};
