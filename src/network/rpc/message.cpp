/*
 * Registers the message types and the reply envelope's fields with reflection, which
 * `Util::SafeDeserialize` needs to fill the envelope.
 */
#include "network/rpc/message.h"

#include "engine/reflect/register.h"

QUOR_ENUM(RPC::Message::Type, RPCSent, RPCComplete, RPCError, SessionStarted, SessionEnded);

QUOR_REGISTER(RPC::BaseServerResponse) {
    QUOR_FIELDS(payload, error, error_code, error_stack, last_payload_ts, retry, api_call_cnt, api_call_duration,
                duration, mem_usage);
}
