#pragma once

#include "core/messaging/messaging.h"
#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

/// The base of menus that live outside the menu manager, and so can be shown in any game state.
class SystemMenuBase : public engine::Behaviour, public IRizevControllerSource, public IMessageData {
    QUOR_TYPE(SystemMenuBase);

public:
    enum class State { None, Opening, Open, Closing };

    State MenuState() const { return m_State; }
    bool IsAnimating() const { return m_State == State::Opening || m_State == State::Closing; }
    bool IsOpen() const { return m_State == State::Opening || m_State == State::Open; }
    bool IsClosed() const { return !IsOpen(); }

    void Open();
    void Close();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    virtual void OnAwake() {}
    /// When the open animation has ended.
    virtual void OnOpened() {}
    /// When the close animation has ended.
    virtual void OnClosed() {}

private:
    void Awake() final;
    void OnOpenFinished();
    void OnCloseFinished();

    Ref<RizevController> m_OpenController = New<RizevController>();
    Ref<RizevController> m_CloseController = New<RizevController>();
    State m_State = State::None;
};
