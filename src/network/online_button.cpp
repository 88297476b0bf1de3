/*
 * Asks the reachability director again on each network state message that arrives between OnEnable
 * and OnDisable, and sets the button's active state from the answer. The message serves as a
 * signal, and its content is not read.
 */
#include "network/online_button.h"

#include "engine/reflect/register.h"
#include "network/internet_reachability_director.h"

QUOR_REGISTER(OnlineButton) {}

bool OnlineButton::ShouldBeActive() const {
    return Core::InternetReachabilityDirector::IsReachable();
}

void OnlineButton::OnEnable() {
    UberButton::OnEnable();
    GameStateMessage::RegisterAction(GameStateMessage::Type::NetworkStateChange,
                                     Bind(this, &OnlineButton::OnNetworkStateChange));
}

void OnlineButton::OnDisable() {
    UberButton::OnDisable();
    GameStateMessage::DeregisterAction(GameStateMessage::Type::NetworkStateChange,
                                       Bind(this, &OnlineButton::OnNetworkStateChange));
}
