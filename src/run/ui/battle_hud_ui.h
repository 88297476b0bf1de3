#pragma once

#include <string>
#include <vector>

#include "engine/base/curve.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class Scrollbar;
class Text;
} // namespace engine

/// A HUD element that animates open and closed. It starts closed and hidden once initialised.
class BattleHudUI : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(BattleHudUI);

public:
    enum class State { Closed = 0, Open = 1, Closing = 2 };

    /// Runs each time the element becomes closed through `SetState`, not when it is initialised.
    Event<> OnClosedEvent;

    /// Binds the animations, and closes and hides the element without running the hooks.
    virtual void Initialize();
    void SetState(State requested);
    void SetActive(bool active) { SetState(active ? State::Open : State::Closing); }
    void CloseInstant() { SetState(State::Closed); }
    bool IsClosed() const { return m_State == State::Closed; }
    State GetState() const { return m_State; }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    void Awake() override;
    virtual void OnClosed() {}
    virtual void OnOpen() {}
    virtual void OnClosing() {}

private:
    void Open();
    void OnClosingEnded();

    Ref<RizevController> m_OnOpen = New<RizevController>();
    Ref<RizevController> m_OnClose = New<RizevController>();
    State m_State = State::Closed;
    bool m_Initialized = false;
};

/// A fill bar whose second, trailing fill catches up with the main one over `m_LagDuration`, so that a loss stays in
/// sight for a moment.
class BattleHudBar : public BattleHudUI {
    QUOR_TYPE(BattleHudBar);

public:
    float CurrentPercent() const;
    float CurrentLaggyPercent() const;
    void SetPercents(float value) { SetPercents(value, CurrentLaggyPercent()); }
    /// Animated: the trailing fill starts at `from`, and `to` is remapped into the bar's shown range.
    void SetPercents(float to, float from);
    /// Both fills at the value as it is, without the remapping and without a catch-up.
    void SetPercentsNoLag(float value);
    void SetZeroFillAmount(float value) { m_RemapHealthPercent.x = value; }
    void SetFullFillAmount(float value) { m_RemapHealthPercent.y = value; }
    /// The value shown for `percent`: 0 stays empty, anything else lies in the remapped range, at least a sliver.
    static float Remap(float percent, Vector2 range);

protected:
    /// Called with every main fill that is set.
    virtual void PercentSet(float percent) {}
    void Update() override;

private:
    Ref<engine::Scrollbar> m_Bar;
    Ref<engine::Scrollbar> m_LaggyBar;
    float m_LagDuration = 1;
    engine::Curve m_LagCurve;
    Vector2 m_RemapHealthPercent{0, 1};
    float m_PreviousLaggyPercent = 1;
    float m_LagTimer = -1;
};

/// A label of the HUD.
class BattleHudText : public engine::Behaviour {
    QUOR_TYPE(BattleHudText);

public:
    /// Also puts the scale back to 1, which an animation may have left elsewhere.
    void SetText(const std::string& text);

private:
    Ref<engine::Text> m_DisplayText;
};
