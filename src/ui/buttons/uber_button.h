#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"
#include "ui/animation/rizev_state_machine.h"

namespace engine {
class Button;
class Image;
class RectTransform;
} // namespace engine

/// The animated button of every control. A press shows the whole down animation and then the pressed one, from which
/// the callbacks run. An inactive button still takes presses, with animations and callbacks of its own.
class UberButton : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(UberButton);

public:
    using Action = Delegate<void()>;

    enum class Active { Inactive, Active };
    enum class PressResult { None, Missed, Pressed };
    enum class PressCallbackType { OnAnimStart, OnAnimEnd };

    bool IsActive() const { return m_Active; }
    void SetActive(bool active);
    /// A pointer went down on it, and has neither clicked nor left.
    bool PointerDown() const { return m_PointerDown; }

    void RegisterOnActivePressed(const Action& action, PressCallbackType when = PressCallbackType::OnAnimStart);
    void RegisterOnInactivePressed(const Action& action, PressCallbackType when = PressCallbackType::OnAnimStart);
    void UnregisterOnActivePressed(const Action& action, PressCallbackType when = PressCallbackType::OnAnimStart);
    void UnregisterOnInactivePressed(const Action& action, PressCallbackType when = PressCallbackType::OnAnimStart);

    /// Gives the inactive state another idle animation, until it is reset.
    void SetInactiveInitializedState(const Ref<RizevController>& controller);
    void ResetInactiveInitializedState() { SetInactiveInitializedState(m_InactiveIdle); }

    virtual void OnPointerDown(const engine::PointerEvent& event);
    void OnPointerExit(const engine::PointerEvent&) { EndPress(PressResult::Missed); }
    void OnPointerClick(const engine::PointerEvent&) { EndPress(PressResult::Pressed); }

    /// Raises the click of the standard button on the same object, as every completed active press does.
    void StandardButtonClick();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    /// An override of any of these calls this class's.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    /// For the authoring tool, when the component is reset.
    virtual void Reset() {}

private:
    std::array<Ref<RizevController>, 6> PressControllers() const;
    void CreateHitArea();
    void EndPress(PressResult result);

    bool m_Active = true;
    float m_HitboxScale = 1;
    bool m_SetHitboxAsFirstChild = false;
    Ref<RizevController> m_ActiveIdle = New<RizevController>();
    Ref<RizevController> m_ActiveDown = New<RizevController>();
    Ref<RizevController> m_ActiveUp = New<RizevController>();
    Ref<RizevController> m_ActivePressed = New<RizevController>();
    Ref<RizevController> m_InactiveIdle = New<RizevController>();
    Ref<RizevController> m_InactiveDown = New<RizevController>();
    Ref<RizevController> m_InactiveUp = New<RizevController>();
    Ref<RizevController> m_InactivePressed = New<RizevController>();
    RizevStateMachine<Active> m_ActiveState;
    PressResult m_Result = PressResult::None;
    bool m_PointerDown = false;
    Ref<engine::RectTransform> m_InputHandler;
    Ref<engine::Button> m_StandardButton;
};

/// The invisible hit area of a button.
class UberButtonInputHandler : public engine::Behaviour,
                               public engine::IPointerDownHandler,
                               public engine::IPointerClickHandler,
                               public engine::IPointerExitHandler {
public:
    using PointerAction = Delegate<void(const engine::PointerEvent&)>;

    PointerAction PointerClicked;
    PointerAction PointerWentDown;
    PointerAction PointerExited;

private:
    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;
};

/// A button that each completed active press switches on or off.
class UberToggle : public UberButton {
    QUOR_TYPE(UberToggle);

public:
    bool ToggleState() const { return m_ToggleState; }
    void SetToggleState(bool state);
    void Toggle() { SetToggleState(!m_ToggleState); }

protected:
    void Awake() override;

private:
    Ref<engine::Image> m_ToggleObject;
    bool m_ToggleState = false;
};
