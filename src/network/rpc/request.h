#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/messaging/messaging.h"
#include "engine/base/delegate.h"
#include "engine/reflect/type.h"
#include "network/rpc/error.h"

namespace RPC {

class Command;

/// Takes the kind of failure and the server's error code.
using ErrorCallback = Delegate<void(ErrorType, int)>;

/// A reply record that can be readable and still unusable. Such a reply fails its request before any callback sees it.
class ICheckedResponse : public virtual Object {
public:
    /// Empty when the reply is usable.
    virtual std::string FindDefect() const = 0;
};

/// One sending of a command. It ends once: in success, or with exactly one call of its error callback.
class RequestBase : public virtual Object, public IMessageData {
public:
    enum class RequestStatus { None = 0, Error = 1, Success = 2 };

    static constexpr int INVALID_ID = 0;
    static constexpr std::string_view INVALID_VERSION_ID = "invalid";

    explicit RequestBase(Ref<Command> command, ErrorCallback onError = nullptr);

    const Ref<Command>& GetCommand() const { return m_Command; }
    const std::string& CommandName() const;
    int MessageNumber() const { return m_MessageNumber; }

    bool IsDone() const { return m_Done; }
    bool IsSuccess() const { return m_Status == RequestStatus::Success; }
    ErrorSubType GetErrorSubType() const { return m_ErrorType; }
    ErrorType Error() const;
    int ServerErrorCode() const { return m_ServerErrorCode; }

    // These four hold no secrets, so they may be logged and reported.
    const std::string& ErrorMessage() const { return m_ErrorMessage; }
    std::string RequestJson() const;
    std::string GetTrimmedRequestJson() const;
    virtual std::string ToString() const;

    /// The reply's payload as it arrived. Log it only through `Redact`.
    const std::string& ResponseJson() const { return m_ResponseJson; }

    // For the transport and the queues.
    void SetMessageNumber(int number) { m_MessageNumber = number; }
    void SetClientVersionValidation(std::optional<std::string> version);
    /// The envelope as it is sent, secrets included.
    const std::string& GetPayload();
    /// A failure here does not call the error callback: the transport follows it with `HandleError`.
    bool TryComplete(std::string_view response);
    void HandleError(ErrorSubType error, int serverErrorCode = 0);

protected:
    virtual RequestStatus TryOnComplete(std::string& errorMessage) { return RequestStatus::Success; }
    /// A finished request lets go of its callbacks, whose targets often hold the request in turn.
    virtual void DropAction() {}

private:
    RequestStatus m_Status = RequestStatus::None;
    Ref<Command> m_Command;
    std::string m_RequestJson;
    std::string m_ResponseJson;
    ErrorCallback m_OnError;
    ErrorSubType m_ErrorType = ErrorSubType::None;
    std::string m_ErrorMessage;
    int m_ServerErrorCode = 0;
    int m_MessageNumber = INVALID_ID;
    std::optional<std::string> m_ClientVersionValidation{INVALID_VERSION_ID};
    bool m_Done = false;
};

/// What all requests with a reply record share, whatever the record's class.
class RecordRequest : public RequestBase {
protected:
    RecordRequest(const engine::Type& responseType, Ref<Command> command, ErrorCallback onError);

    /// False refuses the reply, which fails the request.
    virtual bool OnResponse() { return true; }
    bool RefuseCommandType() const;

    Ref<Object> m_Response;

private:
    RequestStatus TryOnComplete(std::string& errorMessage) override;
    std::string HandleResponse();

    const engine::Type& m_ResponseType;
};

template <class TResponse>
class RequestResponseBase : public RecordRequest {
public:
    RequestResponseBase(Ref<Command> command, ErrorCallback onError)
        : RecordRequest(TypeOf<TResponse>(), std::move(command), std::move(onError)) {}

    /// Empty until a readable reply has arrived.
    Ref<TResponse> Response() const { return Cast<TResponse>(m_Response); }
};

/// A request whose callback takes the reply, `RequestResponse<TResponse>`, or the command and the reply,
/// `RequestResponse<TCommand, TResponse>`.
template <class... T>
class RequestResponse;

template <class TResponse>
class RequestResponse<TResponse> : public RequestResponseBase<TResponse> {
public:
    using Callback = Delegate<bool(const Ref<TResponse>&)>;

    RequestResponse(Ref<Command> command, Callback action, ErrorCallback onError)
        : RequestResponseBase<TResponse>(std::move(command), std::move(onError)), m_Action(std::move(action)) {}

private:
    bool OnResponse() override { return !m_Action || m_Action(this->Response()); }
    void DropAction() override { m_Action = nullptr; }

    Callback m_Action;
};

template <class TCommand, class TResponse>
class RequestResponse<TCommand, TResponse> : public RequestResponseBase<TResponse> {
public:
    using Callback = Delegate<bool(const Ref<TCommand>&, const Ref<TResponse>&)>;

    RequestResponse(Ref<Command> command, Callback action, ErrorCallback onError)
        : RequestResponseBase<TResponse>(std::move(command), std::move(onError)), m_Action(std::move(action)) {}

private:
    bool OnResponse() override {
        const Ref<TCommand> command = Cast<TCommand>(this->GetCommand());
        if (!command) return this->RefuseCommandType();
        return !m_Action || m_Action(command, this->Response());
    }
    void DropAction() override { m_Action = nullptr; }

    Callback m_Action;
};

} // namespace RPC
