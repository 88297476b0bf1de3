#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/director.h"
#include "core/time/updatable.h"
#include "core/util/timers.h"
#include "network/rpc/message.h"

namespace engine {
class WebRequest;
}

namespace RPC {

/// The one transport to the game server. It posts one message at a time, batches what can be batched, repeats failed
/// transfers, and ends the session when a session command fails for any reason but the network.
class Service : public IDirector, public ILateUpdatable {
public:
    using BaseServerResponse = RPC::BaseServerResponse;

    /// What a transfer that succeeded brought back.
    struct HttpReply {
        int Status = 200;
        std::string Date;
        std::string Body;
        double RoundTripMS = 0;
    };

    static constexpr float REQUEST_TIMEOUT = 10.0f;
    /// A longer reply fails its transfer unparsed, and is sent again as after any other failure.
    static constexpr int64_t MAX_REPLY_SIZE = 4 << 20;
    static constexpr float TIME_BETWEEN_RETRIES = 1.0f;
    static constexpr int MAX_RETRY = 2;
    static constexpr int FIRST_MSG_NO = 1;
    static constexpr double MIN_MILISECONDS_BETWEEN_SERVER_CALLS = 500.0;

    /// The key of commands that need no session: the `preSessionKey` setting, or the empty text without one.
    static std::string DEFAULT_ENCRYPTION_KEY();

    static void Initialize(std::string_view gameServerURL, bool useEncryption);
    /// Empty before `Initialize`.
    static Ref<Service> Instance() { return Director::Get<Service>(); }

    void SetVersion(std::string_view clientVersionValidation);

    /// Replaces any active session. Throws, and changes nothing, for a timestamp of 0.
    void StartSession(std::string sessionID, std::string encryptionKey, int64_t lastPayloadTimestamp);
    /// Fails every unfinished request that needs the session.
    void EndSession();

    void Request(const Ref<RequestBase>& request);

    bool ProcessingRequests() const;
    /// A transfer is in flight.
    bool IsBusy() const { return !m_HttpRequest.IsEmpty(); }
    bool IsSessionActive() const { return m_SessionActive; }
    bool UseEncryption() const { return m_UseEncryption; }
    const std::string& EncryptionKey() const { return m_EncryptionKey; }
    const std::string& SessionID() const { return m_SessionID; }
    int64_t LastPayloadTimestamp() const { return m_LastPayloadTimestamp; }

    /// Ends the transfer in flight with this reply, and completes, repeats or fails its requests.
    void Receive(const HttpReply& reply);

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate(double deltaTime) override;

private:
    using Requests = std::vector<Ref<RequestBase>>;

    void TrySend();
    void TakeNextRequests();
    void Send();
    Ref<engine::WebRequest> MakeTransfer();
    void LogSend() const;

    void UpdateCurrent();
    void CheckTimeout();
    std::optional<std::string> Decipher(const HttpReply& reply) const;
    void HandleEnvelope(const Ref<BaseServerResponse>& response, std::string_view text, const HttpReply& reply);
    void AdvanceSession(const BaseServerResponse& response);
    void LogResponse(std::string_view text, const HttpReply& reply) const;
    void CompleteRequests(const Ref<BaseServerResponse>& response, const std::string& payload);

    void TryResend(bool serverRequested);
    void HandleError(ErrorSubType error, int serverErrorCode = 0, const Ref<BaseServerResponse>& response = nullptr);
    void AbortCurrentRequests();
    void ClearQueuedSessionRequests();

    void OnApplicationFocus(bool hasFocus);

    const Command& MasterCommand() const;

    Requests m_QueuedRequests;
    /// For a batch, its requests and then the batch request itself.
    Requests m_CurrentRequests;
    /// The request whose envelope is the body.
    Ref<RequestBase> m_MasterRequest;

    std::string m_GameServerURL;
    bool m_UseEncryption = false;
    std::optional<std::string> m_ClientVersionValidation;

    bool m_SessionActive = false;
    std::string m_SessionID;
    std::string m_EncryptionKey = DEFAULT_ENCRYPTION_KEY();
    int m_SessionMessageNumber = FIRST_MSG_NO;
    int64_t m_LastPayloadTimestamp = 0;

    Ref<engine::WebRequest> m_HttpRequest;
    /// What the attempt in flight was sent with: a login may replace the session before its reply arrives.
    std::string m_SendKey;
    std::string m_SendSessionID;
    double m_SendTimeMS = 0;
    int m_RetryCount = 0;
    SafeStopwatch m_RequestTimer;
    SafeTimer m_RetryTimer;
    SafeMilisecondsTimer m_TimeSinceLastResponse;
    SafeStopwatch m_TimeInBackground;
};

/// The command names, each on a new line, for logs.
std::string ListCommandNames(const std::vector<Ref<RequestBase>>& requests);

} // namespace RPC
