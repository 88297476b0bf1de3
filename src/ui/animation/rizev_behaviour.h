/*
 * Declares the component that ties one controller to a scene object and also offers it to alphas
 * and betas as a source.
 */
#pragma once

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

/// Puts one animation on a scene object, and can play it whenever the object is shown.
class RizevBehaviour : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(RizevBehaviour);

public:
    enum class TriggerType { None, OnEnable };

    TriggerType Trigger() const { return m_Trigger; }
    const Ref<RizevController>& Controller() const { return m_Controller; }
    bool CanHaveTrigger() const { return m_Controller->CanPlay(); }

    void Init();
    void Play();
    void Stop();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void OnValidate();
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    TriggerType m_Trigger = TriggerType::None;
    // Made together with the component, because the methods use it without a null check.
    Ref<RizevController> m_Controller = New<RizevController>();
};
