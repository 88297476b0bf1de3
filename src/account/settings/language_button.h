#pragma once

#include "engine/base/delegate.h"
#include "engine/scene/behaviour.h"

namespace engine {
class Image;
class Material;
class Text;
} // namespace engine
class UberButton;

/// One entry of the language picker. A confirmed press saves its language and restarts the game from the login.
class LanguageButton : public engine::Behaviour {
    QUOR_TYPE(LanguageButton);

public:
    /// May be called again. `callback` runs after a confirmed change.
    void Init(std::string language, Delegate<void()> callback);
    /// Marks it if its language is the current one.
    void CheckState();
    void OnClick();
    void OnAccept();

private:
    Ref<engine::Text> m_Text;
    Ref<engine::Image> m_ButtonImage;
    Ref<engine::Material> m_ActiveMat;
    Ref<engine::Material> m_InActiveMat;
    Ref<UberButton> m_Button;
    Ref<engine::SceneObject> m_CheckMark;
    std::string m_Language;
    Delegate<void()> m_Action;
};
