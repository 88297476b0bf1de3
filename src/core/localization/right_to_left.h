#pragma once

#include "engine/ui/graphics/text.h"

namespace engine {
class LinearLayoutGroup;
}

/// A text that, in a right-to-left language, mirrors its alignment and breaks its lines by counting characters.
class UberText : public engine::Text {
    QUOR_TYPE(UberText);

public:
    using Text::SetAlignment;

    void SetText(std::string text) override;
    void SetAlignment();
    void SetWrapping(std::string_view text);
    /// Takes the present alignment and wrap mode as the authored ones.
    void SetDefaults();

private:
    void Awake() override;
    void EnsureDefaults();

    int m_MaxCharacterPerLine = 20;
    engine::TextAnchor m_BaseAligment = engine::TextAnchor::UpperLeft;
    engine::HorizontalWrapMode m_BaseHorizontalWrapMode = engine::HorizontalWrapMode::Wrap;
    bool m_HasDefaults = false;
};

/// Mirrors the alignment of a row or column in a right-to-left language, and can reverse its children.
class RTLLayoutGroup : public engine::Behaviour {
    QUOR_TYPE(RTLLayoutGroup);

public:
    void SetAlignment();
    /// Takes the group's present alignment and order as the authored ones.
    void SetDefaults();

private:
    void Awake() override;
    void OnEnable() override;

    /// The one on the same object, unless it is set.
    Ref<engine::LinearLayoutGroup> m_LayoutGroup;
    bool m_ReverseArrangement = false;
    engine::TextAnchor m_BaseAligment = engine::TextAnchor::UpperLeft;
    bool m_BaseArrangement = false;
    bool m_HasDefaults = false;
};

namespace Localization {

/// For checking right-to-left line breaking by eye.
class RTLWrappingTest : public engine::Behaviour {
    QUOR_TYPE(RTLWrappingTest);

public:
    void Fix();

private:
    std::string m_Input;
    Ref<engine::Text> m_Text;
    int m_MaxCharactersPerLine = 0;
};

} // namespace Localization
