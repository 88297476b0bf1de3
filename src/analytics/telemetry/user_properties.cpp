#include "analytics/telemetry/user_properties.h"

#include "engine/scene/time.h"

DateTime UserProperties::MorveksSillyServerTime() {
    if (!m_MorveksSillyServerTime) SetMorveksSillyServerTime(engine::Time::UtcNow());
    return m_MorveksSillyServerTime->AddSeconds(engine::Time::RealtimeSinceStartup());
}

void UserProperties::SetMorveksSillyServerTime(DateTime now) {
    m_MorveksSillyServerTime = now.AddSeconds(-engine::Time::RealtimeSinceStartup());
}

DateTime UserProperties::GetMorvekLocalTime() {
    const DateTime deviceNow = engine::Time::UtcNow();
    return deviceNow.ToLocalTime() - (deviceNow - GetMorvekUTCTime());
}
