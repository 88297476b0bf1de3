/*
 * Places a transition's steps, from 0 to 1, on the whole bar. The share is set first, by
 * `CachePercent` and perhaps `ReservePercent`, which reads the cached start.
 */
#include "app/states/loading_percent.h"

#include <algorithm>

#include "core/util/util.h"
#include "engine/scene/time.h"

void LoadingPercent::CachePercent() {
    m_CachedPercent = m_TargetPercent;
    m_CurrentChunk = 1 - m_TargetPercent;
}

void LoadingPercent::ReservePercent(float percent) {
    m_CurrentChunk = (1 - m_CachedPercent) * percent;
}

void LoadingPercent::SetPercent(float percent, bool laggy) {
    // With 0.33 cached and a share of 0.67, step 0.5 gives 0.665.
    m_TargetPercent = std::clamp(m_CachedPercent + m_CurrentChunk * percent, m_TargetPercent, 1.0f);
    if (!laggy) m_CurrentPercent = m_TargetPercent;
}

bool LoadingPercent::HasProgress() const {
    return m_TargetPercent > Core::Util::EPSILON;
}

float LoadingPercent::GetUpdatedDisplayProgress() {
    if (m_LastUpdate != engine::Time::FrameCount()) {
        m_LastUpdate = engine::Time::FrameCount();
        m_CurrentPercent += (m_TargetPercent - m_CurrentPercent) * LAGGY_PERCENT;
    }
    return m_CurrentPercent;
}
