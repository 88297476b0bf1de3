#pragma once

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Text;
}

class IToastData;

/// Shows one toast for its duration, between an entrance and an exit. It is authored active, and hides itself.
class ToastWidgetBase : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(ToastWidgetBase);

public:
    /// `onClose` runs once the exit has ended.
    void Setup(const Ref<IToastData>& data, const Delegate<void()>& onClose);
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    /// Whether its time is up and its exit has begun (or it holds no toast).
    bool IsLeaving() const { return m_Leaving; }

protected:
    /// Fills the widget from `m_ToastData`.
    virtual void OnSetup() {}

    Ref<IToastData> m_ToastData;

private:
    void Awake() override;
    void Update() override;
    void OnCloseFinished();

    Ref<RizevController> m_OnOpen = New<RizevController>();
    Ref<RizevController> m_OnClose = New<RizevController>();
    float m_Timer = std::numeric_limits<float>::max();
    bool m_Leaving = true;
    Delegate<void()> m_OnCloseCallback;
};

/// A toast of a title and a description.
class ToastWidget : public ToastWidgetBase {
    QUOR_TYPE(ToastWidget);

protected:
    void OnSetup() override;

private:
    Ref<engine::Text> m_TitleText;
    Ref<engine::SceneObject> m_DescriptionContainer;
    Ref<engine::Text> m_DescriptionText;
};
