#pragma once

#include "engine/base/curve.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Image;
class SceneObject;
} // namespace engine

class CombatUnit;
class PlayerUltimateBehaviour;

/// The hero's ultimate meter on her bar: the fill, a catch-up fill while it rises, and animations when it becomes
/// ready, stops being ready and is fired. It hides while the ultimate plays and when she has none.
class UltimateBarUIObject : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(UltimateBarUIObject);

public:
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    void Setup(const Ref<CombatUnit>& unit);
    void SetPercents(float percent) { SetPercentsInternal(percent, false); }
    void SetAvailable(bool available, bool force);
    bool Available() const { return m_Available; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void SetPercentsInternal(float percent, bool force);
    void OnUltimateUsed(const Ref<PlayerUltimateBehaviour>& ultimate);
    void PlayAvailability();

    Ref<engine::SceneObject> m_Root;
    Ref<engine::Image> m_Bar;
    Ref<engine::Image> m_BarLag;
    Ref<engine::Image> m_BarAvailable;
    float m_LagDuration = 1;
    engine::Curve m_LagCurve;
    Ref<RizevController> m_OnBecameAvailable = New<RizevController>();
    Ref<RizevController> m_OnBecameUnavailable = New<RizevController>();
    Ref<RizevController> m_OnUsed = New<RizevController>();
    Ref<CombatUnit> m_Unit;
    Ref<PlayerUltimateBehaviour> m_UltBehaviour;
    float m_ExpLagPercent = 1;
    float m_LagTimer = -1;
    bool m_Available = false;
};
