#pragma once

#include <optional>

#include "engine/base/color.h"
#include "engine/text/text_settings.h"

namespace engine {

/// The look of an immediate-mode control or group. A blank one has white text and no background.
struct GuiStyle {
    float FontSize = 13.0f;
    Color TextColor = Color::White;
    Color Background = Color::Clear;
    float Padding = 0.0f;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool WordWrap = false;
};

/// The styles of controls and groups that are given none.
struct GuiSkin {
    GuiStyle Label{.Padding = 2.0f, .WordWrap = true};
    GuiStyle Button{.Background{0.27f, 0.31f, 0.42f}, .Padding = 4.0f, .Alignment = TextAnchor::MiddleCenter};
    GuiStyle Field{.Background{0.12f, 0.13f, 0.2f}, .Padding = 4.0f};
    GuiStyle Box{.Background{0.0f, 0.0f, 0.0f, 0.6f}, .Padding = 4.0f};
    GuiStyle ScrollView;
};

/// Layout options, as in `{.Width = 32}`. What is not given follows from the content and the room that is left.
struct GuiLayout {
    std::optional<float> Width;
    std::optional<float> Height;
};

} // namespace engine
