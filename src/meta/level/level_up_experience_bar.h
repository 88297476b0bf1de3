#pragma once

#include "engine/base/curve.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// The bar of the level-up menu: it starts where the last seen level stood before the last gain, says how much was
/// gained, and fills with a lagging copy when the menu's animation asks.
class LevelUpExperienceBar : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(LevelUpExperienceBar);

public:
    void FillToPercent(float percent);
    void CleanUp();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void SetFill(float fill);

    Ref<RizevController> m_GainedXpController = New<RizevController>();
    Ref<engine::Image> m_ExpBar;
    Ref<engine::Image> m_ExpBar_Lag;
    float m_ExpLagDuration = 1;
    engine::Curve m_ExpLagCurve = engine::Curve::Linear(0, 0, 1, 1);
    Ref<engine::Text> m_GainedXPText;
    std::string m_GainedXPLoc = "Menu_AccountLevelUp_GaineXP";
    Vector3 m_GainedXPStartPosition{};
    float m_ExpLagPercent = 1;
    float m_ExpLagTimer = -1;
    float m_PercentToFill = 0;
};
