/*
 * Declares two reward badges that each own one animation controller, tied to their scene object in
 * Awake and handed out through AddControllers.
 */
#pragma once

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// The "+25%" on a bonus reward.
class BonusBadge : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(BonusBadge);

public:
    /// The bonus is a fraction.
    void Setup(float bonusPercent, bool skipAnimation);
    // Adds to the list without clearing it, so one list can gather controllers from several
    // sources.
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override { controllers.push_back(m_Animation); }

private:
    void Awake() override { m_Animation->Initialize(GetSceneObject()); }

    Ref<engine::Text> m_BonusText;
    Ref<RizevController> m_Animation = New<RizevController>();
};

/// The "+100" that pops up where currency arrives.
class KickerItem : public engine::Behaviour {
    QUOR_TYPE(KickerItem);

public:
    void SetupKicker(const std::string& itemID, int amount);
    // Separate from SetupKicker, so the caller sets the icon and amount first and chooses when
    // they pop up.
    void PlayKicker() { m_KickerRizev->Play(); }
    // Declared virtual here because this class, unlike BonusBadge, does not derive from
    // IRizevControllerSource.
    virtual void AddControllers(std::vector<Ref<RizevController>>& controllers) {
        controllers.push_back(m_KickerRizev);
    }

private:
    void Awake() override { m_KickerRizev->Initialize(GetSceneObject()); }

    Ref<engine::Image> m_IconImage;
    Ref<engine::Text> m_AmountText;
    Ref<RizevController> m_KickerRizev = New<RizevController>();
};
