/*
 * Sends queued requests to the game server over HTTP, one transfer at a time, and turns the
 * outcome into completions, repeats or errors. `Request` only queues; each late update first polls
 * the running transfer and then, if none runs, starts a due repeat or takes the next requests from
 * the queue. A reply is deciphered, read as an envelope and given to every current request.
 * Failures end in `HandleError`, which may also end the session. The master request, the last of
 * the current ones, decides on session, timeout and logging for the whole group.
 */
#include "network/rpc/service.h"

#include <algorithm>

#include "core/build_config.h"
#include "core/options/rpc_debug_options.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/net/web_request.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "engine/storage/settings.h"
#include "network/internet_reachability_director.h"
#include "network/rpc/cipher.h"
#include "network/rpc/command.h"
#include "network/rpc/latency.h"
#include "network/rpc/redaction.h"
#include "network/rpc/server_time.h"

QUOR_REGISTER(RPC::Service) {
    type.Mark(PersistentDirector{});
}

namespace RPC {

namespace Log = engine::Log;
using Core::InternetReachabilityDirector;
using engine::Json;

namespace {

// HTTP statuses from 500 up report a failure on the server's side; `TryResend` does not repeat
// after one.
constexpr int FirstServerFailureStatus = 500;

/// A reply as logs show it: without secrets, and indented outside release builds.
std::string ForLog(std::string_view reply) {
    std::string text = Redact(reply);
    // A text that redaction has cut short may no longer parse and is then shown as it stands.
    if (Json json; !Core::Util::IsRelease() && Json::TryParse(text, json)) return json.Dump(2);
    return text;
}

// A string payload is passed on without its JSON quotes, anything else as JSON text. Null and the
// empty string both come out empty, which `HandleEnvelope` treats as missing, while an empty
// object gives `{}` and counts as present.
std::string PayloadText(const Json& payload) {
    if (payload.IsNull()) return {};
    return payload.IsString() ? payload.AsString() : payload.Dump();
}

Ref<BaseServerResponse> ReadEnvelope(std::string_view text) {
    const auto response = Util::SafeDeserialize<BaseServerResponse>(text);
    if (!response) return nullptr;
    // The tolerant reader drops nulls and type names, but requests get the payload as the server wrote it.
    if (Json whole = Json::Parse(text); Json* payload = whole.Find("payload")) response->payload = std::move(*payload);
    response->error = Redact(response->error);
    response->error_stack = Redact(response->error_stack);
    return response;
}

// Failures of the network kind leave the session up, so later requests can go on using it.
bool EndsSession(ErrorSubType error) {
    const ErrorType type = Util::GetMasterType(error);
    return type == ErrorType::Payload || type == ErrorType::Client || type == ErrorType::Server;
}

} // namespace

std::string ListCommandNames(const std::vector<Ref<RequestBase>>& requests) {
    std::string names;
    // Each name brings its own line break, so the list can be appended straight to a log line and
    // an empty list adds nothing.
    for (const Ref<RequestBase>& request : requests) names += "\n" + request->CommandName();
    return names;
}

std::string Service::DEFAULT_ENCRYPTION_KEY() {
    return engine::Settings::GetString("preSessionKey", "");
}

// Call it while no transfer runs: `MakeTransfer` and `Decipher` each read the encryption flag, and
// both have to see the same value for one exchange.
void Service::Initialize(std::string_view gameServerURL, bool useEncryption) {
    const Ref<Service> service = Director::GetOrCreate<Service>();
    service->m_GameServerURL = engine::TrimEnd(gameServerURL, "/");
    service->m_UseEncryption = useEncryption;
    Log::Info(Concat("[RPC] Initialize server: ", service->m_GameServerURL, " encyption: ", useEncryption));
}

void Service::SetVersion(std::string_view clientVersionValidation) {
    // Takes effect with the next requests that `TrySend` takes from the queue; an envelope already
    // built keeps its version.
    m_ClientVersionValidation = clientVersionValidation;
    Log::Info(Concat("[RPC] clientVersionValidation: ", clientVersionValidation));
}

void Service::OnCreate() {
    Chrono::RegisterLate(this);
    engine::Application::FocusChanged() += Bind(this, &Service::OnApplicationFocus);
}

// Has to undo each registration made in `OnCreate`, or the service would still be called after its
// end.
void Service::OnDestroy() {
    Chrono::DeregisterLate(this);
    engine::Application::FocusChanged() -= Bind(this, &Service::OnApplicationFocus);
    m_HttpRequest = nullptr;
}

void Service::OnLateUpdate(double) {
    // Polling comes first, so that a transfer that ends now can make way for the next one within
    // the same update.
    UpdateCurrent();
    if (!IsBusy()) TrySend();
}

void Service::OnApplicationFocus(bool hasFocus) {
    if (Core::BuildConfig::Current().IsEditor) return;
    if (hasFocus) {
        Log::Info(Concat("[RPC] Refocused after ", m_TimeInBackground.GetUpdatedElapsedTime(), "s"));
    } else {
        m_TimeInBackground.Reset();
        Log::Info("[RPC] Focus lost");
    }
}

bool Service::ProcessingRequests() const {
    // A request that waits for its repeat counts as well, since it is not done until it has
    // succeeded or failed.
    return !m_QueuedRequests.empty() || (m_MasterRequest && !m_MasterRequest->IsDone());
}

// Needs a master request to be set; the pointer is not checked here.
const Command& Service::MasterCommand() const {
    return *m_MasterRequest->GetCommand();
}

void Service::StartSession(std::string sessionID, std::string encryptionKey, int64_t lastPayloadTimestamp) {
    Log::Info(Concat("[RPC] Start session, last payload ts: ", lastPayloadTimestamp));
    // An envelope uses 0 to say that the timestamp is unchanged, so 0 cannot serve as a starting
    // point.
    if (lastPayloadTimestamp == 0)
        throw engine::ArgumentException("RPC.StartSession() Cannot start session with last payload timestamp 0");
    // Both are remembered before anything is routed, so that handlers which log them get them
    // masked.
    RememberSecret(sessionID);
    RememberSecret(encryptionKey);
    m_SessionID = std::move(sessionID);
    m_EncryptionKey = std::move(encryptionKey);
    m_TimeSinceLastResponse.ResetTimer();
    m_SessionActive = true;
    m_SessionMessageNumber = FIRST_MSG_NO;
    m_LastPayloadTimestamp = lastPayloadTimestamp;
    // Routed last, when all session fields are set, so a handler may already make requests that
    // need the session.
    Message::Route(Message::Type::SessionStarted,
                   Message::SessionStart{{}, m_SessionID, m_EncryptionKey, m_LastPayloadTimestamp});
}

void Service::EndSession() {
    if (!m_SessionActive) return;
    Log::Info("[RPC] End session");
    // Cleared before any error callback runs: a callback that calls `EndSession` again returns at
    // once, and one that requests a session command is refused instead of joining the queue being
    // cleared.
    m_SessionActive = false;
    // A running request that needs no session is left to finish.
    if (m_MasterRequest && (m_MasterRequest->IsDone() || MasterCommand().RequireSession)) AbortCurrentRequests();
    ClearQueuedSessionRequests();
}

void Service::AbortCurrentRequests() {
    // Without its transfer, a reply that still arrives is not read.
    m_HttpRequest = nullptr;
    // A pending repeat would send a request that its owner has seen fail.
    m_RetryTimer.ResetTimer();
    for (const Ref<RequestBase>& request : m_CurrentRequests) {
        if (request->IsDone()) continue;
        Log::Info(Concat("[RPC] abort current request ", request->CommandName()));
        request->HandleError(ErrorSubType::NoSession);
    }
}

void Service::ClearQueuedSessionRequests() {
    // Works on a copy, because the error callbacks may change the queue during the loop. With A, B
    // and C queued and only B needing no session, C fails first, then A, and B stays.
    const Requests backToFront(m_QueuedRequests.rbegin(), m_QueuedRequests.rend());
    for (const Ref<RequestBase>& request : backToFront) {
        if (!request->GetCommand()->RequireSession) continue;
        Log::Info(Concat("[RPC] clear queued request ", request->CommandName()));
        // Taken out before its callback runs, so the callback does not find a failed request still
        // waiting.
        std::erase(m_QueuedRequests, request);
        request->HandleError(ErrorSubType::NoSession);
    }
}

// Without the session it needs, a request fails at once and its error callback runs before this
// returns. Otherwise nothing is sent here; `TrySend` picks it up in an update.
void Service::Request(const Ref<RequestBase>& request) {
    const Command& command = *request->GetCommand();
    if (command.RequireSession && !m_SessionActive) {
        Log::Warning(Concat("[RPC] Request ", command.Name, " with no active session"));
        return request->HandleError(ErrorSubType::NoSession);
    }
    if (command.ShowLogs) {
        const bool isSending = m_MasterRequest && !m_MasterRequest->IsDone();
        Log::Info(Concat("[RPC] Request ", command.Name, " queue index: ", m_QueuedRequests.size(),
                         isSending ? ListCommandNames({m_MasterRequest}) : "", ListCommandNames(m_QueuedRequests)));
    }
    m_QueuedRequests.push_back(request);
}

void Service::TrySend() {
    // A pending repeat goes before the queue: the current requests are still unfinished, and
    // taking new ones would overwrite them.
    if (!m_RetryTimer.IsDone()) {
        m_RetryTimer.Update();
        if (m_RetryTimer.IsDone()) Send();
        return;
    }
    // The gap ends at a time of day, so a clock that is put back would otherwise stall the transport for as long.
    if (m_TimeSinceLastResponse.GetRemainingTime() > MIN_MILISECONDS_BETWEEN_SERVER_CALLS)
        m_TimeSinceLastResponse.InitTimer(MIN_MILISECONDS_BETWEEN_SERVER_CALLS);
    if (m_QueuedRequests.empty() || !m_TimeSinceLastResponse.IsDone()) return;

    TakeNextRequests();
    m_MasterRequest->SetClientVersionValidation(m_ClientVersionValidation);
    // Numbered here, before the envelope is built, and not in `Send`, so that all attempts at one
    // message share its number.
    if (MasterCommand().RequireSession) m_MasterRequest->SetMessageNumber(m_SessionMessageNumber);
    // The allowance belongs to the whole group, not to each request in a batch.
    m_RetryCount = MAX_RETRY;
    Send();
}

// Takes the longest run of batchable requests at the front, or a single other one, so the order of
// the queue is kept. From A, B, C, D, where only C cannot be batched, it takes A and B, then C,
// then D. The queue must not be empty.
void Service::TakeNextRequests() {
    const auto canBatch = [](const Ref<RequestBase>& request) { return request->GetCommand()->CanBatch; };
    const auto first = m_QueuedRequests.begin();
    const bool isBatch = canBatch(*first);
    const auto last = isBatch ? std::ranges::find_if_not(m_QueuedRequests, canBatch) : first + 1;
    m_CurrentRequests.assign(first, last);
    m_QueuedRequests.erase(first, last);
    // The batch command is built from the list before the batch request joins it, so it does not
    // contain itself. Even a single batchable request is wrapped.
    if (isBatch)
        m_CurrentRequests.push_back(New<RequestBase>(New<BatchCommand>(m_CurrentRequests, m_LastPayloadTimestamp)));
    m_MasterRequest = m_CurrentRequests.back();
}

void Service::Send() {
    if (IsBusy()) return Log::Error("RPC.Service.Send() Can't call send until the current request is finished");
    if (!m_MasterRequest) return Log::Error("RPC.Service.Send() Can't call send without valid a request");

    // Restarted for each attempt, so the timeout applies to one attempt and not to all of them
    // together.
    m_RequestTimer.Reset();
    try {
        m_HttpRequest = MakeTransfer();
    } catch (const std::exception& error) {
        Log::Error(Concat("[RPC] Cannot send ", MasterCommand().Name, ": ", error.what()));
        // Building the transfer failed on this side, so the requests fail at once instead of using
        // up repeats.
        return HandleError(ErrorSubType::Payload_Encryption);
    }
    // Heard before the bytes leave, so that a batch is stored as pending before the server can apply it: a launch
    // killed in between would otherwise send it again on an old timestamp, and be told of a conflict.
    Message::Route(Message::Type::RPCSent, Message::RPCSent{{}, m_MasterRequest, m_CurrentRequests});
    m_HttpRequest->Send();
    // The round trip is counted from here to the update that finds the transfer done, so it
    // includes the wait for that update.
    m_SendTimeMS = Chrono::UtcNowMilliseconds();
    LogSend();
}

Ref<engine::WebRequest> Service::MakeTransfer() {
    const bool inSession = MasterCommand().RequireSession;
    // Key and session ID are noted per transfer, because the session may change before the reply
    // arrives. `Decipher` needs the key that was used for sending, and `HandleEnvelope` compares
    // the ID.
    m_SendKey = inSession ? m_EncryptionKey : DEFAULT_ENCRYPTION_KEY();
    m_SendSessionID = m_SessionID;
    const std::string& envelope = m_MasterRequest->GetPayload();
    auto transfer = engine::WebRequest::Post(
        m_GameServerURL, m_UseEncryption ? Cipher::Encrypt(envelope, m_SendKey) : envelope, "application/json");
    if (inSession) transfer->SetHeader("SESSIONID", m_SessionID);
    transfer->SetMaxBodySize(MAX_REPLY_SIZE);
    return transfer;
}

void Service::LogSend() const {
    // Redacted even when it is not logged, so that its secrets are known should the reply quote them.
    const std::string envelope = m_MasterRequest->RequestJson();
    const Command& command = MasterCommand();
    if (!command.ShowLogs) return;
    const std::string session = Format(" last payload ts: {0} msg_no: {1} retries left: {2}", m_LastPayloadTimestamp,
                                       m_MasterRequest->MessageNumber(), m_RetryCount);
    Log::Info(Concat("[RPC] Sending ", command.Name, command.RequireSession ? session : "", "\njson:\n", envelope,
                     "\nsend time: ", engine::ToString(m_SendTimeMS, "F0")));
}

void Service::UpdateCurrent() {
    if (!IsBusy()) return;
    // Holds on to the transfer while the branches below clear the member.
    const Ref<engine::WebRequest> transfer = m_HttpRequest;
    if (!m_MasterRequest) {
        Log::Error("[RPC] This would be really weird, not request for HTTP aborting");
        m_HttpRequest = nullptr;
    } else if (!transfer->IsDone()) {
        CheckTimeout();
    } else if (!transfer->IsSuccess()) {
        Log::Info(Format("[RPC] Response {0} {1} error: {2} code: {3} network: {4}", MasterCommand().Name,
                         transfer->ResultName(), transfer->Error(), transfer->ResponseCode(),
                         InternetReachabilityDirector::InternetReachability()));
        // The member is still set here, because `TryResend` reads the response code from it before
        // dropping it.
        TryResend(false);
    } else {
        Receive({.Status = transfer->ResponseCode(),
                 .Date = transfer->ResponseHeader("date").value_or(""),
                 .Body = engine::Trim(transfer->Body()),
                 .RoundTripMS = Chrono::UtcNowMilliseconds() - m_SendTimeMS});
    }
}

void Service::CheckTimeout() {
    const Command& command = MasterCommand();
    // An override of 0 or less means the default timeout.
    float timeout = command.OverrideTimeout > Core::Util::EPSILON ? command.OverrideTimeout : REQUEST_TIMEOUT;
    // The debug option makes an attempt time out at its first check while no repeat has been used
    // up. After the first timeout the count is lower and the normal limit applies.
    if (m_RetryCount == MAX_RETRY && DebugOptions::RetryFirstAttempt.IsSet()) timeout = 0.0f;

    const auto elapsed = static_cast<float>(m_RequestTimer.GetUpdatedElapsedTime());
    if (elapsed < timeout) return;
    Log::Warning(Format("[RPC] Response {0} timed out in {1}s, aborting...", command.Name, elapsed));
    // Nothing is failed or repeated here; that is left to `UpdateCurrent` once it finds the
    // transfer done without success.
    m_HttpRequest->Abort();
}

void Service::Receive(const HttpReply& reply) {
    // Let go before the reply is handled, so that a repeat requested by the envelope finds no
    // running transfer in `TryResend`.
    m_HttpRequest = nullptr;
    // Also counts replies that turn out to be unreadable or to carry an error, since the transfer
    // itself succeeded.
    Latency::Add(reply.RoundTripMS);
    const std::string& name = MasterCommand().Name;

    const std::optional<std::string> text = Decipher(reply);
    if (!text) return HandleError(ErrorSubType::Payload_Encryption);
    if (text->empty()) {
        Log::Error(Format("[RPC] Response {0} ({1}) Response json is empty", name, reply.Status));
        return HandleError(ErrorSubType::Payload_Missing);
    }
    const Ref<BaseServerResponse> response = ReadEnvelope(*text);
    if (!response) {
        Log::Error(Concat("[RPC] Response ", name, " (", reply.Status, ") failed to deserialize:\n", Redact(*text)));
        return HandleError(ErrorSubType::Payload_Deserialize);
    }
    HandleEnvelope(response, ForLog(*text), reply);
}

// No value means that decryption failed. An empty body skips decryption and comes back empty, so
// `Receive` reports it as missing rather than as an encryption error.
std::optional<std::string> Service::Decipher(const HttpReply& reply) const {
    if (!m_UseEncryption || reply.Body.empty()) return reply.Body;
    try {
        return Cipher::Decrypt(reply.Body, m_SendKey);
    } catch (const std::exception& error) {
        Log::Error(Concat("[RPC] Response ", MasterCommand().Name, " (", reply.Status, ") failed to decrypt: ",
                          Core::DebugUtil::ExceptionToString(error), "\n", Redact(reply.Body)));
        return std::nullopt;
    }
}

// The checks run in a fixed order: an error text wins over a retry flag, and both are looked at
// before the payload, which such replies may lack.
void Service::HandleEnvelope(const Ref<BaseServerResponse>& response, std::string_view text, const HttpReply& reply) {
    const Command& command = MasterCommand();
    if (!response->error.empty()) {
        Log::Error(Concat("[RPC] Response ", command.Name, " server error: ", response->error, " code: ",
                          response->error_code, "\nresponse: ", text, "\nrequest: ", m_MasterRequest->RequestJson()));
        return HandleError(ErrorSubType::Server_Response, response->error_code, response);
    }
    if (response->retry) {
        Log::Info(Concat("[RPC] Response ", command.Name, " server has requested a retry \nresponse: ", text,
                         "\nrequest: ", m_MasterRequest->RequestJson()));
        return TryResend(true);
    }
    const std::string payload = PayloadText(response->payload);
    if (payload.empty()) {
        Log::Error(Format("[RPC] Response {0} json is empty", command.Name));
        return HandleError(ErrorSubType::Payload_Missing, 0, response);
    }
    // A reply to a request of an earlier session must not advance the counters of the present one.
    // Advancing comes before the callbacks, so whatever they start already sees the new timestamp.
    if (command.RequireSession && m_SendSessionID == m_SessionID) AdvanceSession(*response);
    // Set before the requests complete, so their callbacks read the corrected time.
    if (command.UpdateServerTime()) UpdateServerTime(reply.Date, reply.RoundTripMS);
    if (command.ShowLogs) LogResponse(text, reply);
    CompleteRequests(response, payload);
}

void Service::AdvanceSession(const BaseServerResponse& response) {
    // Reached only by replies without error, retry flag or missing payload: message 7 keeps its
    // number through all its repeats, and the next one gets 8.
    ++m_SessionMessageNumber;
    if (response.last_payload_ts != 0) m_LastPayloadTimestamp = response.last_payload_ts;
}

void Service::LogResponse(std::string_view text, const HttpReply& reply) const {
    Log::Info(Format("[RPC] Response {0} last payload ts: {1}\nresponse:\n{2}\nround trip: {3:F1}ms avg: {4:F1}ms{5}",
                     MasterCommand().Name, m_LastPayloadTimestamp, text, reply.RoundTripMS, Latency::Average(),
                     Core::Util::IsRelease() ? "" : DescribeClocks(reply.Date)));
}

void Service::CompleteRequests(const Ref<BaseServerResponse>& response, const std::string& payload) {
    bool allSucceeded = true;
    // `&=` does not short-circuit, so every request gets the payload even after another has
    // refused it. The batch request comes last.
    for (const Ref<RequestBase>& request : m_CurrentRequests) allSucceeded &= request->TryComplete(payload);
    // This goes to all current requests, but those that succeeded ignore it with a warning. If A
    // succeeds and B refuses the reply, only B's error callback runs.
    if (!allSucceeded) return HandleError(ErrorSubType::Client, 0, response);

    // The first number is the count of repeats used up: with a maximum of 3 and 1 left, it is 2.
    Message::Route(Message::Type::RPCComplete,
                   Message::RPCComplete{{}, MAX_RETRY - m_RetryCount, m_MasterRequest, m_CurrentRequests, response});
    // The pause before the next message starts only after a success; a failure does not set it.
    m_TimeSinceLastResponse.InitTimer(MIN_MILISECONDS_BETWEEN_SERVER_CALLS);
}

void Service::TryResend(bool serverRequested) {
    // Read before the transfer is dropped. It is 0 when the server asked for the repeat in a reply
    // already taken.
    const int status = IsBusy() ? m_HttpRequest->ResponseCode() : 0;
    m_HttpRequest = nullptr;
    if (status >= FirstServerFailureStatus) {
        Log::Info(Format("[RPC] Response code {0}, probably a crash server side, cannot retry this message", status));
        HandleError(ErrorSubType::Server_Crash);
    } else if (!InternetReachabilityDirector::IsReachable()) {
        Log::Info("[RPC] Retry failed, internet is not reachable");
        HandleError(ErrorSubType::Network_LostConnection);
    } else if (m_RetryCount > 0) {
        Log::Warning(Concat(Format("[RPC] Retry {0}/{1}, try again, network: ", m_RetryCount, MAX_RETRY),
                            InternetReachabilityDirector::InternetReachability()));
        // A maximum of 3 allows four attempts: the count falls to 2, 1 and 0, and the next failure
        // ends in a timeout error. A repeat the server asks for costs nothing, yet it too is
        // turned down once the count is 0.
        if (!serverRequested) --m_RetryCount;
        // Only the timer is started here; `TrySend` sends the same master request again when it
        // runs out.
        m_RetryTimer.InitTimer(TIME_BETWEEN_RETRIES);
    } else {
        Log::Info(Format("[RPC] Retry 0/{0}, cannot try again", MAX_RETRY));
        HandleError(ErrorSubType::Network_Timeout);
    }
}

void Service::HandleError(ErrorSubType error, int serverErrorCode, const Ref<BaseServerResponse>& response) {
    // Callbacks come first, while the session is still active. If one of them ends it, the check
    // below finds it inactive and `SessionEnded` is not routed.
    for (const Ref<RequestBase>& request : m_CurrentRequests) request->HandleError(error, serverErrorCode);
    Message::Route(Message::Type::RPCError, Message::RPCError{{}, m_MasterRequest, response});
    if (m_SessionActive && MasterCommand().RequireSession && EndsSession(error)) {
        // Routed before `EndSession`, so handlers learn the cause before the queued session
        // requests fail with `NoSession`.
        Message::Route(Message::Type::SessionEnded, m_MasterRequest);
        EndSession();
    }
}

} // namespace RPC
