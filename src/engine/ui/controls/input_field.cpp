/*
 * Collects typed text while focused and passes each edit through SetText, which updates the label
 * and raises the event only when the text differs. A click selects everything, so the first edit
 * after it replaces the whole text.
 */
#include "engine/ui/controls/input_field.h"

#include "engine/base/strings.h"
#include "engine/input/input.h"
#include "engine/reflect/register.h"
#include "engine/ui/graphics/text.h"

QUOR_REGISTER(engine::InputField) {
    QUOR_FIELDS(m_Label, m_Text, m_CharacterLimit);
}

namespace engine {

void InputField::SetText(std::string text) {
    if (text == m_Text) return;
    m_Text = text;
    if (m_Label) m_Label->SetText(text);
    TextChanged(text);
}

void InputField::OnPointerClick(const PointerEvent&) {
    m_Focused = m_AllSelected = AcceptsInput();
}

void InputField::OnEnable() {
    Control::OnEnable();
    if (m_Label) m_Label->SetText(m_Text);
}

void InputField::OnDisable() {
    m_Focused = false;
    Control::OnDisable();
}

void InputField::Update() {
    if (!m_Focused) return;
    if (Input::WasKeyPressed(Key::Backspace)) Erase();
    if (!Input::TypedText().empty()) Type(Input::TypedText());
    // Focus is dropped after the frame's typing is applied, so characters that arrive together
    // with the enter key still count.
    if (Input::WasPointerPressed() || Input::WasKeyPressed(Key::Enter) || !AcceptsInput()) m_Focused = false;
}

void InputField::Type(std::string_view typed) {
    const std::string text = Concat(std::exchange(m_AllSelected, false) ? "" : m_Text, typed);
    SetText(m_CharacterLimit > 0 ? Utf8Substring(text, 0, m_CharacterLimit) : text);
}

void InputField::Erase() {
    const bool all = std::exchange(m_AllSelected, false) || m_Text.empty();
    // Empty text takes the first branch, since its length minus one would be no valid count.
    SetText(all ? "" : Utf8Substring(m_Text, 0, Utf8Length(m_Text) - 1));
}

} // namespace engine
