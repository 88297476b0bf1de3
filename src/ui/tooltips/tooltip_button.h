#pragma once

#include "engine/scene/behaviour.h"
#include "ui/tooltips/tooltip_data.h"

/// Where a tooltip button whose ID is no row of the tooltip table finds its tooltip, registered by an area that has
/// tooltips of its own: `const engine::Registered<TooltipSource> s_Source{{"Items", &FindItemTooltip}};`. The sources
/// are asked in the order of their names, and the first answer holds.
struct TooltipSource {
    const char* Name;
    /// Empty for an ID that it does not know.
    Ref<ITooltipData> (*Find)(const std::string& id);
};

namespace engine {
class Button;
}

class UberButton;

/// Shows a tooltip when its control is tapped. The tap is wired at its first run, and stays wired.
class TooltipButtonBase : public engine::Behaviour {
    QUOR_TYPE(TooltipButtonBase);

public:
    /// For the first tooltip button on the object or its active descendants; false when there is none.
    static bool TrySetTooltipData(const Ref<engine::SceneObject>& sceneObject, const Ref<ITooltipData>& data);

    void ShowToolTip();
    /// No data disables the component, and leaves the stored data.
    void SetTooltipData(const Ref<ITooltipData>& data);
    void SetTooltipArgs(TextArguments arguments) { m_Params = std::move(arguments); }

protected:
    [[noreturn]] void ThrowMissingButton() const;

private:
    Ref<ITooltipData> FindAuthoredData() const;

    /// A row of the tooltip table, or an item.
    std::string m_TooltipDataID;
    bool m_AutoDisappear = false;
    Ref<engine::Transform> m_TargetTransform;
    Ref<ITooltipData> m_TooltipData;
    TextArguments m_Params;
};

/// The tooltip of a standard button.
class TooltipButton : public TooltipButtonBase {
    QUOR_TYPE(TooltipButton);

    void Start() override;
    /// For the authoring tool.
    void Reset();

    Ref<engine::Button> m_Button;
};

/// The tooltip of an animated button; it opens after the press animation.
class TooltipUberButton : public TooltipButtonBase {
    QUOR_TYPE(TooltipUberButton);

    void Start() override;
    /// For the authoring tool.
    void Reset();

    Ref<UberButton> m_Button;
};
