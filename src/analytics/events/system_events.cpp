/*
 * Reports server calls, A/B test changes and logged exceptions as analytics events. A sent call
 * starts a timer in the AnalyticsManager, and its completion stops that timer and sends the
 * duration with the figures from the server's reply. Failed calls, test changes and exceptions are
 * each reported from a single message. SubscribeSystemEvents connects the message handlers and
 * also starts the log listener that feeds OnExceptionReported.
 */
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_util.h"
#include "app/login/data_variant_director.h"
#include "app/states/game_state_manager.h"
#include "engine/base/numeric.h"
#include "network/rpc/message.h"
#include "network/rpc/request.h"

namespace {

using AnalyticsUtil::AddCharCappedProperty;
using AnalyticsUtil::NA;

// The start and the end of a timing meet only through this name, so both must build it here.
// Message number 7 gives "RPC_SENT_7", and calls in flight at the same time need different numbers
// to keep their timers apart.
std::string GetTimerName(const RPC::RequestBase& request) {
    return Format("RPC_SENT_{0}", request.MessageNumber());
}

void OnRPCSent(const RPC::Message::RPCSent& sent) {
    AnalyticsManager::Instance()->BeginTimedEvent(GetTimerName(*sent.MasterRequest));
}

void OnRPCComplete(const RPC::Message::RPCComplete& complete) {
    const auto manager = AnalyticsManager::Instance();
    const RPC::RequestBase& request = *complete.MasterRequest;
    const RPC::BaseServerResponse& reply = *complete.Response;
    AnalyticAttributes attributes{{"s__function_name", request.CommandName()}};
    AddCharCappedProperty(request.GetTrimmedRequestJson(), "s__function_parameter", attributes, false);
    // The processor duration is the part of the server's time not spent in API calls: 120 in total
    // with 45 in API calls gives 75. The call duration is measured on this side by the timer from
    // OnRPCSent. Retries leaves out the first attempt, so a call without retries is sent as try 1.
    attributes.insert({
        {"i32__execution_duration", reply.duration},
        {"i32__processor_duration", engine::ToInt(static_cast<double>(reply.duration) - reply.api_call_duration)},
        {"i32__api_request_issued", reply.api_call_cnt},
        {"i32__memory_consumed", reply.mem_usage},
        {"i32__call_duration", manager->EndTimedEvent(GetTimerName(request))},
        {"i32__http_requested_issued", 0},
        {"i32__nb_try", complete.Retries + 1},
    });
    manager->SendEvent("server_function_succeeded", std::move(attributes));
}

void OnRPCError(const RPC::Message::RPCError& error) {
    const RPC::RequestBase& request = *error.Request;
    // A call can fail without any reply, so this may be null and each use below tests it.
    const auto& reply = error.Response;
    AnalyticAttributes attributes{{"s__tracing_id", AnalyticsUtil::NewUUID()},
                                  {"s__function_name", request.CommandName()}};
    AddCharCappedProperty(request.RequestJson(), "s__function_parameter", attributes, false);
    // The error subtype comes from the request and is there even without a reply. The server's own
    // message is preferred, and the request's message stands in when the reply has an empty one.
    // Without a reply the code is 0 and the message, stack trace and hash are NA.
    attributes.insert({
        {"s__error", engine::ToString(request.GetErrorSubType())},
        {"i32__error_code", reply ? reply->error_code : 0},
        {"s__error_message",
         reply ? AnalyticsUtil::OrNA(reply->error.empty() ? request.ErrorMessage() : reply->error) : NA},
        {"s__stack_trace", reply ? reply->error_stack : NA},
        {"s__stack_trace_hash", reply ? AnalyticsUtil::ComputeHash(reply->error_stack) : NA},
    });
    AnalyticsManager::Instance()->SendEvent("server_error_reported", std::move(attributes));
}

// The closing event goes out on the Changing message and the assigning one on Changed. A record
// that is not participating sends neither.
void OnDataVariantChanging(const DataVariantDirector::ABTestRecord& test) {
    if (test.IsParticipating()) AnalyticsManager::Instance()->SendEvent("ab_test_closed");
}

void OnDataVariantChanged(const DataVariantDirector::ABTestRecord& test) {
    if (test.IsParticipating()) AnalyticsManager::Instance()->SendEvent("ab_test_assigned");
}

} // namespace

void AnalyticsManager::SubscribeSystemEvents() {
    m_Subscriptions.Add<RPC::Message>(RPC::Message::Type::RPCSent, &OnRPCSent);
    m_Subscriptions.Add<RPC::Message>(RPC::Message::Type::RPCComplete, &OnRPCComplete);
    m_Subscriptions.Add<RPC::Message>(RPC::Message::Type::RPCError, &OnRPCError);
    m_Subscriptions.Add<DataVariantMessage>(DataVariantMessage::Type::Changing, &OnDataVariantChanging);
    m_Subscriptions.Add<DataVariantMessage>(DataVariantMessage::Type::Changed, &OnDataVariantChanged);
    m_LogListener.Start([self = Weak<AnalyticsManager>(this)](engine::LogLevel level, std::string_view text) {
        self->OnExceptionReported(level, text);
    });
}

void AnalyticsManager::OnExceptionReported(engine::LogLevel level, std::string_view logString) {
    // The listener hands over log lines of every level, and without this test ordinary lines would
    // be sent as exceptions. Exceptions logged before the manager is initialized are dropped, not
    // queued.
    if (level != engine::LogLevel::Exception || !IsInitialized()) return;
    // The engine's log has no stack traces.
    constexpr std::string_view stackTrace;
    AnalyticAttributes attributes;
    AddCharCappedProperty(logString, "s__Exc_Error_Message", attributes, true);
    attributes.insert({
        {"b__Exc_Sent_From_Start", GameStateManager::IsPreGame()},
        {"s__Exc_Stack_Trace", stackTrace},
        {"s__Exc_Stack_Trace_Hash", AnalyticsUtil::MorveksHash(stackTrace)},
        {"s__Exc_Type", "unhandled_exception"},
    });
    SendEvent("exception_reported", std::move(attributes));
}
