/*
 * Watches the reachability on every update and on focus changes, and routes a game state message
 * when it differs from the remembered value. It also logs focus, pause and quit outside the
 * editor, with the system time for the first two.
 */
#include "network/network_state.h"

#include "core/build_config.h"
#include "core/states/game_state_message.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "network/internet_reachability_director.h"

QUOR_REGISTER(NetworkState) {}

namespace {

void LogOnDevice(std::string_view text) {
    if (!Core::BuildConfig::Current().IsEditor) engine::Log::Info(text);
}

std::string SystemTimeLine() {
    const DateTime now = engine::Time::UtcNow();
    return Format("system time: {0} ts: {1}\n", now, Chrono::DateTimeToTimestamp(now));
}

} // namespace

void NetworkState::Awake() {
    // Sets the starting value without a message, so listeners hear only of later changes.
    SetNetworkState(Core::InternetReachabilityDirector::InternetReachability());
}

void NetworkState::Update() {
    CheckNetworkState();
}

void NetworkState::OnApplicationFocus(bool hasFocus) {
    LogOnDevice(Format("[FOCUS] {0}\n", hasFocus) + SystemTimeLine());
    CheckNetworkState();
}

void NetworkState::OnApplicationPause(bool isPaused) {
    LogOnDevice(Format("[PAUSE] {0}\n", isPaused) + SystemTimeLine());
}

void NetworkState::OnApplicationQuit() {
    LogOnDevice("[QUIT]");
}

void NetworkState::CheckNetworkState() {
    const engine::NetworkReachability state = Core::InternetReachabilityDirector::InternetReachability();
    // Compares the full value, not just online against offline, so any change between its values
    // is announced.
    if (state == m_NetworkState) return;
    // Stored before the message goes out, so a listener that leads back into this check finds no
    // change and causes no second message.
    SetNetworkState(state);
    GameStateMessage::Route(GameStateMessage::Type::NetworkStateChange,
                            GameStateMessage::NetworkState{.Network = state});
}

void NetworkState::SetNetworkState(engine::NetworkReachability state) {
    engine::Log::Info(Concat("[NETWORK] ", state));
    m_NetworkState = state;
}
