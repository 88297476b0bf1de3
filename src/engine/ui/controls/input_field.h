#pragma once

#include "engine/base/event.h"
#include "engine/ui/controls/control.h"
#include "engine/ui/pointer_event.h"

#include <string>

namespace engine {

class Text;

/// A short line of text that the player can type over. A tap gives it the keyboard, with everything selected, and the
/// next press anywhere or the enter key takes it away. There is no caret: typing and erasing act on the end.
class InputField : public Control, public IPointerClickHandler {
    QUOR_TYPE(InputField);

public:
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);

    void OnPointerClick(const PointerEvent& event) override;

    /// Also for changes made by code.
    Event<const std::string&> TextChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Update() override;
    void Type(std::string_view typed);
    void Erase();

    Ref<Text> m_Label;
    std::string m_Text;
    /// In characters; 0 sets none.
    int m_CharacterLimit = 0;
    bool m_Focused = false;
    bool m_AllSelected = false;
};

} // namespace engine
