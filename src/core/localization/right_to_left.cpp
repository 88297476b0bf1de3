#include "core/localization/right_to_left.h"

#include "engine/reflect/register.h"
#include "engine/text/localizer.h"
#include "engine/text/rich_text.h"
#include "engine/text/script_fixes.h"
#include "engine/ui/layout/layout_group.h"

using engine::Localizer;
using engine::NotWritten;

// The authored settings are cloned, so that a copy of a mirrored object does not mirror it back.

QUOR_REGISTER(UberText) {
    QUOR_FIELDS(m_MaxCharacterPerLine);
    QUOR_FIELD(m_BaseAligment).Mark(NotWritten{});
    QUOR_FIELD(m_BaseHorizontalWrapMode).Mark(NotWritten{});
    QUOR_FIELD(m_HasDefaults).Mark(NotWritten{});
}

QUOR_REGISTER(RTLLayoutGroup) {
    QUOR_FIELDS(m_LayoutGroup, m_ReverseArrangement);
    QUOR_FIELD(m_BaseAligment).Mark(NotWritten{});
    QUOR_FIELD(m_BaseArrangement).Mark(NotWritten{});
    QUOR_FIELD(m_HasDefaults).Mark(NotWritten{});
}

QUOR_REGISTER(Localization::RTLWrappingTest) {
    QUOR_FIELDS(m_Input, m_Text, m_MaxCharactersPerLine);
    QUOR_METHOD(Fix);
}

void UberText::SetText(std::string text) {
    Text::SetText(text);
    SetAlignment();
    SetWrapping(text);
}

void UberText::SetAlignment() {
    EnsureDefaults();
    SetAlignment(Localizer::MirrorForLanguage(m_BaseAligment));
}

void UberText::SetWrapping(std::string_view text) {
    EnsureDefaults();
    if (Localizer::IsRightToLeft()) {
        SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
        Text::SetText(engine::FixRightToLeft(engine::BreakLines(text, m_MaxCharacterPerLine)));
    } else {
        SetHorizontalOverflow(m_BaseHorizontalWrapMode);
    }
}

void UberText::SetDefaults() {
    m_BaseAligment = Alignment();
    m_BaseHorizontalWrapMode = HorizontalOverflow();
    m_HasDefaults = true;
}

void UberText::Awake() {
    Text::Awake();
    EnsureDefaults();
}

void UberText::EnsureDefaults() {
    // A menu often fills its texts in before they first become active.
    if (!m_HasDefaults) SetDefaults();
}

void RTLLayoutGroup::SetAlignment() {
    if (!m_HasDefaults) SetDefaults();
    const bool reverses = m_ReverseArrangement && Localizer::IsRightToLeft();
    m_LayoutGroup->SetReverseArrangement(m_BaseArrangement != reverses);
    m_LayoutGroup->SetChildAlignment(Localizer::MirrorForLanguage(m_BaseAligment));
}

void RTLLayoutGroup::SetDefaults() {
    if (!m_LayoutGroup) m_LayoutGroup = GetComponent<engine::LinearLayoutGroup>();
    m_BaseAligment = m_LayoutGroup->ChildAlignment();
    m_BaseArrangement = m_LayoutGroup->ReverseArrangement();
    m_HasDefaults = true;
}

void RTLLayoutGroup::Awake() {
    if (!m_HasDefaults) SetDefaults();
}

void RTLLayoutGroup::OnEnable() {
    SetAlignment();
}

void Localization::RTLWrappingTest::Fix() {
    const std::string lines = engine::BreakLines(m_Input, m_MaxCharactersPerLine);
    m_Text->SetText(engine::BalanceRichTextTags(engine::FixRightToLeft(lines, true)));
}
