#pragma once

#include <string>
#include <vector>

#include "core/messaging/messaging.h"
#include "engine/base/json.h"
#include "network/rpc/request.h"

namespace RPC {

/// The envelope of every reply. In messages its error texts are redacted; its payload is not.
struct BaseServerResponse : virtual Object {
    engine::Json payload;
    std::string error;
    int32_t error_code = 0;
    std::string error_stack;
    /// 0 means unchanged.
    int64_t last_payload_ts = 0;
    bool retry = false;
    int32_t api_call_cnt = 0;
    int32_t api_call_duration = 0;
    int32_t duration = 0;
    int32_t mem_usage = 0;
};

/// What the transport tells the rest of the game.
struct Message : Messaging<Message> {
    /// The record of `SessionEnded` is the `RequestBase` whose failure ended the session.
    enum class Type { RPCSent = 0, RPCComplete = 1, RPCError = 2, SessionStarted = 3, SessionEnded = 4 };

    /// Routed for every attempt, before its first byte leaves: what a handler flushes is stored before the server
    /// can act.
    struct RPCSent : IMessageData {
        Ref<RequestBase> MasterRequest;
        std::vector<Ref<RequestBase>> Requests;
    };

    struct RPCComplete : IMessageData {
        int Retries = 0;
        Ref<RequestBase> MasterRequest;
        std::vector<Ref<RequestBase>> CompletedRequests;
        Ref<BaseServerResponse> Response;
    };

    struct RPCError : IMessageData {
        Ref<RequestBase> Request;
        /// Empty when no envelope was read.
        Ref<BaseServerResponse> Response;
    };

    struct SessionStart : IMessageData {
        std::string SessionID;
        std::string EncryptionKey;
        int64_t LastPayloadTimestamp = 0;
    };
};

} // namespace RPC
