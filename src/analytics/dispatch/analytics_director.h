#pragma once

#include <optional>
#include <vector>

#include "analytics/model/analytic_value.h"
#include "analytics/record_handler.h"
#include "core/services/director.h"

namespace MasterHarnvik::Analytics {

class AnalyticsEventSetRecord;
class IAnalyticsController;
struct AnalyticsEventRecord;

/// The player's answers at the consent step.
struct GPDPRState {
    /// The terms were accepted.
    bool Passed = false;
    /// The age gate was passed.
    bool UserConsent = false;
};

/// The one door through which events leave the game. Until the player has accepted the terms it holds them in the
/// preferences; then it hands them to the controllers, oldest first, or drops them. It masks secrets on the way in.
class AnalyticsDirector : public IDirector {
public:
    static Ref<AnalyticsDirector> Instance() { return Director::GetOrCreate<AnalyticsDirector>(); }

    bool IsInitialized() const;
    /// Only the first call counts.
    void InitControllers(const Delegate<bool()>& canLogPredict);
    /// The game properties are added to `args` itself. Throws before `InitControllers`.
    void Send(const std::string& eventName, AnalyticAttributes& args, bool includeGameProperties);
    void ForceSend();
    /// The held events go out, or are dropped, with the next `Send`.
    void SetAgeGatePassed(GPDPRState state);

    void OnCreate() override;

    /// What every event carries, unless it has an attribute of the same key.
    AnalyticAttributes GameProperties;

private:
    using Controllers = std::vector<Ref<IAnalyticsController>>;

    bool ShouldCacheEvents() const { return !m_GPDRState || !m_GPDRState->Passed; }
    bool CanSendEvents() const { return !ShouldCacheEvents() && m_GPDRState->UserConsent; }
    AnalyticsEventSetRecord& Held() const;

    void AddGameEvents(const std::string& eventName, AnalyticAttributes& args) const;
    void CacheEvent(AnalyticsEventRecord record);
    void SendCachedEvents();
    void ClearCachedEvents();
    void Deliver(const std::string& eventName, const AnalyticAttributes& args);
    std::string LogAnalyticsRecord(const AnalyticsEventRecord& record, int position = 0) const;
    void OnEventsSaved();

    std::optional<Controllers> m_Controllers;
    std::optional<GPDPRState> m_GPDRState;
    Ref<RecordHandler<AnalyticsEventSetRecord>> m_RecordHandler;
    Ref<ILogger> m_Logger;
};

} // namespace MasterHarnvik::Analytics
