#pragma once

#include "engine/device/java_bridge.h"
#include "engine/scene/routine.h"
#include "platform/device/device_util.h"

namespace engine {
class StoreReview;
}

/// Asks the Java helper plug-in, and gives defaults when there is none. A failure of the helper reaches the caller.
class AndroidDeviceUtil : public IDeviceUtil {
public:
    AndroidDeviceUtil();

    int64_t GetInstallDateTime() override;
    /// Only logs what the helper knows.
    std::string GetGPUInfo() override;
    void ShowRateUs() override;
    std::string GetCountryCode() override;
    int32_t GetBatteryPercent() override;
    int32_t GetBatteryStatus() override;
    /// The helper cannot read it.
    float GetCPUTemp() override { return -1; }
    std::string GetTimezone() override;
    /// Empty while ad tracking is limited, and after a failure, which is logged.
    std::string GetAdID() override;

private:
    template <class T>
    T AskHelper(const std::string& method, T fallback) const;
    Routine RequestReview();

    engine::JavaObject m_JavaInterface;
    Ref<engine::StoreReview> m_ReviewManager;
};
