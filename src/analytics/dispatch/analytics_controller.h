#pragma once

#include "analytics/model/analytic_value.h"
#include "analytics/tagged_logger.h"

namespace MasterHarnvik::Analytics {

/// Drives one outside analytics service. The dispatcher makes one of each registered class.
class IAnalyticsController : public virtual Object {
public:
    virtual void Init(const Ref<ILogger>& logger) = 0;
    virtual void Send(const std::string& eventName, const AnalyticAttributes& args) = 0;
    /// Asks the service to deliver what it holds.
    virtual void ForceSend() = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool ShouldBeCreated() const = 0;
};

/// Hands events to `engine::Telemetry`.
class AnalyticsSdkController : public IAnalyticsController {
public:
    void Init(const Ref<ILogger>& logger) override;
    void Send(const std::string& eventName, const AnalyticAttributes& args) override;
    void ForceSend() override {}
    void SetConsent(bool consent) override;
    bool IsInitialized() const override { return m_IsInitialized; }
    bool ShouldBeCreated() const override { return true; }

private:
    bool m_IsInitialized = false;
    Ref<ILogger> m_Logger;
};

} // namespace MasterHarnvik::Analytics
