/*
 * Keeps one reachability reading per frame: the early update advances a counter, and the first
 * query after it reads the platform again.
 */
#include "network/internet_reachability_director.h"

#include "core/time/chrono.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(Core::InternetReachabilityDirector) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

namespace Core {

engine::NetworkReachability InternetReachabilityDirector::InternetReachability() {
    // Later queries in the same frame find the counters equal and reuse the stored answer.
    if (CurrFrame != LastCheckedFrame) {
        m_InternetReachability = engine::GetReachability();
        LastCheckedFrame = CurrFrame;
    }
    return m_InternetReachability;
}

void InternetReachabilityDirector::OnCreate() {
    m_InternetReachability = engine::GetReachability();
    Chrono::RegisterEarly(this);
}

void InternetReachabilityDirector::OnDestroy() {
    Chrono::DeregisterEarly(this);
}

void InternetReachabilityDirector::OnEarlyUpdate(double) {
    // Wrapping by hand just before the maximum avoids signed overflow, which is undefined in C++.
    if (++CurrFrame == std::numeric_limits<int32_t>::max()) CurrFrame = std::numeric_limits<int32_t>::min();
}

} // namespace Core
