/*
 * Answers from an override if one is set, and otherwise from the `endpoints` setting and the
 * system's network interfaces. The system's answer is kept for a second, but the override is read
 * before it, so a change of override shows at the next call.
 */
#include "engine/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

#include "engine/net/url.h"
#include "engine/reflect/register.h"
#include "engine/storage/settings.h"

QUOR_ENUM(engine::NetworkReachability, NotReachable, CarrierDataNetwork, LocalAreaNetwork);

namespace engine {
namespace {

constinit std::optional<NetworkReachability> s_Override;

bool HasActiveInterface() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return true; // Unknown: let the transfers find out.
    bool active = false;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        const bool hasAddress =
            entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        // Masking both flags and comparing with IFF_RUNNING alone demands an interface that runs
        // and is not loopback.
        active |= hasAddress && (entry->ifa_flags & (IFF_RUNNING | IFF_LOOPBACK)) == IFF_RUNNING;
    }
    freeifaddrs(interfaces);
    return active;
}

/// Remembers its last answer, because parsing allocates and an idle frame must not.
bool IsLocalBackend(const std::string& url) {
    static std::string lastUrl;
    static bool isLocal = false;
    if (url != lastUrl) {
        isLocal = IsLocalUrl(url);
        lastUrl = url;
    }
    return isLocal;
}

bool AreServersInReach() {
    const Json* endpoints = Settings::Find("endpoints");
    // The interfaces are listed last, and only when the setting is a text that names another
    // machine.
    return !endpoints || !endpoints->IsString() || IsLocalBackend(endpoints->AsString()) || HasActiveInterface();
}

} // namespace

NetworkReachability GetReachability() {
    if (s_Override) return *s_Override;
    // Asking the system is too slow to do in every frame.
    static std::chrono::steady_clock::time_point nextCheck;
    static bool inReach = false;
    if (const auto now = std::chrono::steady_clock::now(); now >= nextCheck) {
        inReach = AreServersInReach();
        nextCheck = now + std::chrono::seconds(1);
    }
    return inReach ? NetworkReachability::LocalAreaNetwork : NetworkReachability::NotReachable;
}

void OverrideReachability(std::optional<NetworkReachability> reachability) {
    s_Override = reachability;
}

bool IsNetworkSwitchedOff() {
    // An empty override equals no value, so a device that has merely lost its network does not
    // count as switched off.
    return s_Override == NetworkReachability::NotReachable;
}

} // namespace engine
