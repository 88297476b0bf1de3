#pragma once

#include "platform/tavorin/sdk/sdk_api.h"

#include <mutex>

namespace Tavorin {

/// The base of an implementation on a device, which reports crashes with the configuration that the SDK supplies.
class TavorinSdkImpl : public SdkApi {
public:
    void SetupCrashReporting() final;
    void UpdateCrashReportConfig() final;
    void LogHandledException(const std::exception& exception) final;
    void LeaveBreadcrumb(const std::string& message) final;
    std::shared_ptr<Leaderboards> GetLeaderboards() final { return leaderboardsApi(); }
    std::shared_ptr<Stats> GetStats() final { return statsApi(); }

    virtual std::shared_ptr<Leaderboards> leaderboardsApi() = 0;
    virtual std::shared_ptr<Stats> statsApi() = 0;
    /// The version of the SDK's engine-side layer.
    virtual std::string GetKorbelSdkVersion() = 0;
    virtual void SetCloudPadActiveLayout(const std::string& layoutName) {}

protected:
    static inline constinit std::mutex leaderboardsInitializationLock;
    static inline constinit std::mutex statInitializationLock;

private:
    /// Reports are written on whichever thread fails, so the configuration is read under a lock.
    CrashReportConfig CurrentConfig();

    std::mutex m_ConfigMutex;
    CrashReportConfig crashReportConfig;
};

} // namespace Tavorin
