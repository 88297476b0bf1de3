/*
 * Carries one request from its envelope to its end. The envelope is built on first use,
 * `TryComplete` offers the reply to the `TryOnComplete` hook, and `HandleError` records a failure
 * and calls the error callback. `RecordRequest` fills that hook: it deserializes the reply, checks
 * it and passes it to `OnResponse`. A failed `TryComplete` has to be followed by `HandleError`, or
 * the owner never hears of it.
 */
#include "network/rpc/request.h"

#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "network/rpc/command.h"
#include "network/rpc/redaction.h"
#include "network/rpc/util.h"

namespace RPC {

namespace Log = engine::Log;

RequestBase::RequestBase(Ref<Command> command, ErrorCallback onError)
    : m_Command(std::move(command)), m_OnError(std::move(onError)) {}

const std::string& RequestBase::CommandName() const {
    return m_Command->Name;
}

ErrorType RequestBase::Error() const {
    return Util::GetMasterType(m_ErrorType);
}

std::string RequestBase::RequestJson() const {
    return Redact(m_RequestJson);
}

std::string RequestBase::GetTrimmedRequestJson() const {
    std::string text = RequestJson();
    // Spaces inside string values go as well, while tabs stay.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    return text;
}

std::string RequestBase::ToString() const {
    return Concat("[", TypeName(), "] ", CommandName(), "\n requestJson: ", RequestJson());
}

void RequestBase::SetClientVersionValidation(std::optional<std::string> version) {
    // In the editor the field keeps its initial `INVALID_VERSION_ID`.
    if (!Core::BuildConfig::Current().IsEditor) m_ClientVersionValidation = std::move(version);
}

const std::string& RequestBase::GetPayload() {
    // Built once, so each repeat carries the same envelope and message number. Set the number and
    // the version before the first call; later changes do not reach the text.
    if (m_RequestJson.empty()) m_RequestJson = m_Command->GetPayload(m_MessageNumber, m_ClientVersionValidation);
    return m_RequestJson;
}

bool RequestBase::TryComplete(std::string_view response) {
    if (m_Status != RequestStatus::None) {
        Log::Warning(Concat(TypeName(), ".Complete() ", CommandName(), " has already been completed"));
        return IsSuccess();
    }
    // Stored before the hook runs, because `HandleResponse` reads it back through `ResponseJson`.
    m_ResponseJson = response;
    const RequestStatus status = TryOnComplete(m_ErrorMessage);
    // The callback may have ended the session, and with it this request.
    if (m_Status == RequestStatus::None) m_Status = status;
    m_Done = true;
    DropAction();
    // After a failure the error callback is kept, since the `HandleError` that follows still has
    // to call it.
    if (IsSuccess()) m_OnError = nullptr;
    return IsSuccess();
}

void RequestBase::HandleError(ErrorSubType error, int serverErrorCode) {
    // Tests the error type rather than `m_Done`: a failed `TryComplete` has set `m_Done` but no
    // error type, and its callback is still due.
    if (m_ErrorType != ErrorSubType::None || IsSuccess()) {
        Log::Warning(Concat(TypeName(), ".HandleError() ", CommandName(), " has already been completed"));
        return;
    }
    m_Done = true;
    m_ServerErrorCode = serverErrorCode;
    m_ErrorType = error;
    m_Status = RequestStatus::Error;
    DropAction();
    try {
        // The member is emptied before the call, so a callback that leads back here cannot run
        // twice.
        if (const ErrorCallback onError = std::exchange(m_OnError, nullptr)) onError(Error(), serverErrorCode);
    } catch (const std::exception& exception) {
        Util::ReportDevError(Format("[RPC] {0} Caught exception while handling error {1}, ", CommandName(), error) +
                             Format("callbacks on server error should never throw exceptions\n{0}",
                                    Redact(Core::DebugUtil::ExceptionToString(exception))));
    }
}

RecordRequest::RecordRequest(const engine::Type& responseType, Ref<Command> command, ErrorCallback onError)
    : RequestBase(std::move(command), std::move(onError)), m_ResponseType(responseType) {}

RequestBase::RequestStatus RecordRequest::TryOnComplete(std::string& errorMessage) {
    // An empty message stands for success; any other text ends up in `m_ErrorMessage`.
    errorMessage = HandleResponse();
    if (errorMessage.empty()) return RequestStatus::Success;
    Log::Error(errorMessage);
    return RequestStatus::Error;
}

std::string RecordRequest::HandleResponse() {
    const Ref<Object> response = Util::SafeDeserialize(m_ResponseType, ResponseJson(), TypeNameHandling::None);
    if (!response) {
        return Concat("[RPC] ", CommandName(), " Failed to deserialize ", m_ResponseType.Name(), " from ",
                      Redact(ResponseJson()));
    }
    if (const auto checked = Cast<ICheckedResponse>(response)) {
        if (const std::string defect = checked->FindDefect(); !defect.empty())
            return Concat("[RPC] ", CommandName(), " Response is unusable: ", defect);
    }
    // Set before `OnResponse`, whose overrides fetch the record through `Response()`. A reply with
    // a defect never gets this far, so `Response()` stays empty for it.
    m_Response = response;
    try {
        return OnResponse() ? "" : Concat("[RPC] ", CommandName(), " Client could not handle response");
    } catch (const std::exception& exception) {
        return Format("[RPC] {0} Caught exception while handling response: {1}", CommandName(),
                      Redact(Core::DebugUtil::ExceptionToString(exception)));
    }
}

bool RecordRequest::RefuseCommandType() const {
    Log::Error(
        Concat("RPC.RequestResponse.OnResponse() ", GetCommand()->TypeName(), " is not of the expected type TCommand"));
    // Always false, so `OnResponse` can return it directly and thereby fail the request.
    return false;
}

} // namespace RPC
