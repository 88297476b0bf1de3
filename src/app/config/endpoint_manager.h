#pragma once

#include "app/config/endpoint.h"
#include "network/online_retry_task.h"

/// Fetches the endpoint document, keeps the last good copy, and polls it for the whole session. It tells the player
/// of maintenance, of an expired version and of content that has moved.
class EndpointManager : public OnlineRetryTaskDirectorWithCache<Endpoint> {
public:
    static constexpr float INITIALIZE_RETRY_TIME = 5;

    static Ref<EndpointManager> Instance() { return Director::GetOrCreate<EndpointManager>(); }
    /// Does not create the service.
    static bool TryGetCurrentEndpoint(Ref<Endpoint>& endpoint);

    Ref<Endpoint> CurrentEndpoint() const { return Data(); }
    /// A document is held, and it was fetched for this build.
    bool HasValidEndpoint() const;
    bool IsInternetRequired() const { return Tried() && !Initialized(); }
    /// Below the folder that the setting "endpoints" names.
    std::string GetEndpointURL() const;

    /// The login is about to start the bundle managers from the current document, so nothing is left to announce.
    void OnHotfixStarted() { m_HotfixPending = false; }

    void OnCreate() override;
    void OnDestroy() override;
    bool IsComplete() const override { return false; }
    float RetryTime() const override;
    bool TrySetData(std::string_view json) override;
    /// Tries whose document did not arrive or was refused.
    int FailedTries() const { return m_FailedTries; }

private:
    bool CanTry() const override { return true; }
    /// Content comes over the web only: a bundle location of any other scheme would read the device's own files.
    bool IsAcceptable(const Object& data) const override;
    Routine TryTask() override;

    void OnDocumentAccepted(const Ref<Endpoint>& previous);
    bool HasContentMoved(const Endpoint& previous) const;
    void StartPopupTask(Routine routine);
    void StopPopupTask();
    Routine MaintenanceTask();
    Routine VersionExpiredTask();
    Routine HotfixTask();

    int32_t m_EndpointBuildNumber = -1;
    int m_FailedTries = 0;
    Ref<Core::TaskManager::Task> m_Task;
    /// Content has moved, and no login has picked it up yet.
    bool m_HotfixPending = false;
};
