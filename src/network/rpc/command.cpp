/*
 * Builds the JSON envelope of a server command and hands its request to the service. Entries
 * gather in m_Payload until GetPayload writes them, with the name, version and message number,
 * into m_Json. That text is then reused until ReplaceInPayload discards it. Requests leave through
 * RequestInternal, which a subclass may override to take another route, and BatchCommand nests the
 * envelopes of several requests in its own payload.
 */
#include "network/rpc/command.h"

#include "core/logging/debug_util.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "network/rpc/redaction.h"
#include "network/rpc/service.h"

QUOR_REGISTER(RPC::Command) {
    QUOR_FIELDS(Name, CanBatch, RequireSession, ShowLogs, OverrideTimeout, m_Payload);
}

namespace RPC {

using engine::Json;

Command::Command(std::string name, const Flags& flags)
    : Name(std::move(name)),
      CanBatch(flags.CanBatch),
      RequireSession(flags.RequireSession),
      ShowLogs(flags.ShowLogs),
      OverrideTimeout(flags.OverrideTimeout) {}

Command::Command(std::string name, const engine::Value& payload, const Flags& flags) : Command(std::move(name), flags) {
    m_Payload = Util::ToServerJson(payload);
}

void Command::AddJsonToPayload(std::string_view key, Json value) {
    // A finished envelope would not show the new entry, so the entry is dropped with a warning.
    if (!m_Json.empty()) {
        engine::Log::Warning(Concat(TypeName(), ".AddToPayload() Cannot add ", key,
                                    " to this payload it has already been finalized\n", Redact(m_Json)));
        return;
    }
    if (m_Payload.Find(key)) throw engine::ArgumentException(Format("The payload of {0} already has '{1}'", Name, key));
    m_Payload.Set(key, std::move(value));
}

void Command::ReplaceInPayload(std::string_view key, Json value) {
    m_Payload.Set(key, std::move(value));
    // The next GetPayload builds the text again from its own arguments, so the message number may
    // differ from the discarded one.
    m_Json.clear();
}

const std::string& Command::GetPayload(int msgNo, const std::optional<std::string>& clientVersionValidation) {
    // Called with 7 and later with 8, this gives the text with msg_no 7 both times.
    if (m_Json.empty()) {
        const Json version = clientVersionValidation ? Json(*clientVersionValidation) : Json();
        m_Json = Json::Object({{"cmd", Name}, {"version", version}, {"msg_no", msgNo}, {"payload", m_Payload}}).Dump();
    }
    return m_Json;
}

Ref<RequestBase> Command::Request(ErrorCallback onError) {
    // There is no reply or command class to match here, so the service is all that is checked.
    if (!CanRequest(true)) return nullptr;
    auto request = New<RequestBase>(this, std::move(onError));
    RequestInternal(request);
    return request;
}

bool Command::CanRequest(bool isOfExpectedType) const {
    if (!Service::Instance()) {
        Core::DebugUtil::DevException("[RPC] Cannot request RPC, you must initialize RPC.Service first");
        // Stops the caller where DevException returns, before RequestInternal uses the missing
        // service.
        return false;
    }
    if (!isOfExpectedType)
        Core::DebugUtil::DevException(Concat("[RPC] ", TypeName(), " is not of the expected type TCommand"));
    return isOfExpectedType;
}

void Command::RequestInternal(const Ref<RequestBase>& request) {
    Service::Instance()->Request(request);
}

BatchCommand::BatchCommand(const std::vector<Ref<RequestBase>>& requests, int64_t lastPayloadTimestamp)
    : Command("batch.process", {.RequireSession = true}) {
    Json commands = Json::Array();
    // Each envelope is text by now, and parsing it puts it into the array as an object instead of
    // a quoted string. The array keeps the order of the requests.
    for (const Ref<RequestBase>& request : requests) commands.Append(Json::Parse(request->GetPayload()));
    AddToPayload("last_payload_ts", lastPayloadTimestamp);
    AddToPayload("cmds", commands);
}

} // namespace RPC
