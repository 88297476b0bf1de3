/*
 * Offers the reachability answer through static calls, backed by static state, so callers need no
 * instance. The instance only serves to advance the frame counter.
 */
#pragma once

#include <cstdint>
#include <limits>

#include "core/services/director.h"
#include "core/time/updatable.h"
#include "engine/net/reachability.h"

namespace Core {

/// Answers whether the internet is reachable, with the same answer throughout a frame.
class InternetReachabilityDirector : public IDirector, public IEarlyUpdatable {
public:
    static engine::NetworkReachability InternetReachability();
    static bool IsReachable() { return InternetReachability() != engine::NetworkReachability::NotReachable; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnEarlyUpdate(double deltaTime) override;

private:
    static inline engine::NetworkReachability m_InternetReachability = engine::NetworkReachability::NotReachable;
    // Starts apart from LastCheckedFrame, so the very first query reads the platform even if no
    // early update has run.
    static inline int32_t CurrFrame = std::numeric_limits<int32_t>::min();
    static inline int32_t LastCheckedFrame = 0;
};

} // namespace Core
