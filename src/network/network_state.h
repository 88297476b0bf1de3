#pragma once

#include "engine/net/reachability.h"
#include "engine/scene/behaviour.h"

/// Announces changes of the network's reachability, and logs focus, pause and quit.
class NetworkState : public engine::Behaviour {
private:
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    void CheckNetworkState();
    void SetNetworkState(engine::NetworkReachability state);

    engine::NetworkReachability m_NetworkState = engine::NetworkReachability::NotReachable;
};
