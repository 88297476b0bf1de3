#pragma once

#include "engine/base/registered.h"
#include "engine/scene/behaviour.h"
#include "ui/tooltips/tooltip_data.h"

/// Has a tooltip button whose ID is no row of the tooltip table ask a function of an area for its tooltip, such as the
/// items' catalog for an item: `QUOR_TOOLTIP_SOURCE(FindItemTooltip);`. The function gives none for an ID it does not
/// know; the sources are asked in the order of their names, and the first answer holds.
#define QUOR_TOOLTIP_SOURCE(function)                                                            \
    static const ::engine::Registered<::TooltipSource> QUOR_JOIN(s_TooltipSource, __COUNTER__) { \
        {                                                                                        \
            #function, &function                                                                 \
        }                                                                                        \
    }

struct TooltipSource {
    const char* Name;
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
