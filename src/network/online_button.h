#pragma once

#include "core/states/game_state_message.h"
#include "ui/buttons/uber_button.h"

/// A button that is active only while the internet is reachable.
class OnlineButton : public UberButton {
    QUOR_TYPE(OnlineButton);

public:
    void Initialize(bool autoRefresh) { UpdateIsActive(); }
    void UpdateIsActive() { SetActive(ShouldBeActive()); }

protected:
    virtual bool ShouldBeActive() const;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnNetworkStateChange(const GameStateMessage::NetworkState&) { UpdateIsActive(); }
};
