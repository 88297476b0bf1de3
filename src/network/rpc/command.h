#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "network/rpc/request.h"
#include "network/rpc/util.h"

namespace RPC {

/// A named call of the game server, with its payload. Make one with `New`, then request it:
///
///     New<GetPropertiesRequest>()->RequestResponse<GetPropertiesResponse>(Bind(this, &Shop::OnProperties));
class Command : public virtual Object {
    QUOR_TYPE(Command);

public:
    struct Flags {
        bool CanBatch = false;
        bool RequireSession = false;
        bool ShowLogs = true;
        float OverrideTimeout = -1.0f;
    };

    /// For reading a stored command back.
    Command() = default;
    Command(std::string name, const Flags& flags);
    /// The payload starts as the server's form of the record.
    Command(std::string name, const engine::Value& payload, const Flags& flags);

    /// Copies the value. A repeated key throws, and once the envelope is built the call only logs a warning.
    template <class T>
    void AddToPayload(std::string_view key, const T& value) {
        AddJsonToPayload(key, Util::ToServerJson(value));
    }

    /// The envelope text. The first call fixes it, whatever later calls pass.
    const std::string& GetPayload(int msgNo, const std::optional<std::string>& clientVersionValidation);

    /// Whether the reply's date sets the game clock.
    virtual bool UpdateServerTime() const { return false; }

    /// Both are developer errors, and give nothing, while there is no transport.
    Ref<RequestBase> Request(ErrorCallback onError = nullptr);
    /// `T` is the reply's class, or the command's class and then the reply's.
    template <class... T>
    Ref<RPC::RequestResponse<T...>> RequestResponse(typename RPC::RequestResponse<T...>::Callback onComplete = nullptr,
                                                    ErrorCallback onError = nullptr) {
        if (!CanRequest(FitsRequest<T...>())) return nullptr;
        auto request = New<RPC::RequestResponse<T...>>(this, std::move(onComplete), std::move(onError));
        RequestInternal(request);
        return request;
    }

    std::string Name;
    /// May travel with its neighbours in one batch.
    bool CanBatch = false;
    /// Is numbered, carries the session id and is enciphered with the session key.
    bool RequireSession = false;
    bool ShowLogs = false;
    /// Seconds; when positive, it replaces the transport's time-out.
    float OverrideTimeout = -1.0f;
    /// Repeats a command of this device whose answer was lost, perhaps with a launch that was killed. A conflict
    /// (code 100) then says that the server applied the first one, not that another device played the account.
    bool IsRepeat = false;

protected:
    virtual void RequestInternal(const Ref<RequestBase>& request);
    /// Also discards an envelope that was built, so it is only for a command that the server has not applied.
    void ReplaceInPayload(std::string_view key, engine::Json value);

private:
    template <class First, class... Rest>
    bool FitsRequest() const {
        return sizeof...(Rest) == 0 || Is<First>(this);
    }
    bool CanRequest(bool isOfExpectedType) const;
    void AddJsonToPayload(std::string_view key, engine::Json value);

    engine::Json m_Payload = engine::Json::Object();
    std::string m_Json;
};

/// Carries the envelopes of several requests, which the server applies as one.
class BatchCommand : public Command {
public:
    BatchCommand(const std::vector<Ref<RequestBase>>& requests, int64_t lastPayloadTimestamp);
};

} // namespace RPC
