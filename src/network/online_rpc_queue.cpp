/*
 * Sends online requests to the RPC service, or holds them in m_Requests while an offline source
 * still has unsent commands. OnUpdate sends the held requests in their order once that source has
 * none left, and fails them if the internet is gone. The end of the session fails them too. Each
 * way out empties the list before it touches a request, because that may lead back into this
 * queue.
 */
#include "network/online_rpc_queue.h"

#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "network/internet_reachability_director.h"
#include "network/quor_command.h"
#include "network/rpc/service.h"

QUOR_REGISTER(OnlineRPCQueue) {
    type.Mark(PersistentDirector{});
}

namespace {

bool IsOfflineQueueOutOfSync() {
    Ref<IOfflineCommandSource> source;
    // With no offline source there is nothing to wait for, and the queue counts as in sync.
    return Director::TryGetOfType(source) && source->HasUnsentCommands();
}

} // namespace

void OnlineRPCQueue::OnCreate() {
    Chrono::Register(this);
    RPC::Message::RegisterAction(RPC::Message::Type::SessionEnded, Bind(this, &OnlineRPCQueue::OnSessionEnded));
}

void OnlineRPCQueue::OnDestroy() {
    Chrono::Deregister(this);
    RPC::Message::DeregisterAction(RPC::Message::Type::SessionEnded, Bind(this, &OnlineRPCQueue::OnSessionEnded));
}

void OnlineRPCQueue::Request(const Ref<RPC::RequestBase>& request) {
    if (!Is<QuorRPC::Command::Online>(request->GetCommand())) {
        return Core::DebugUtil::DevException(Concat("[RPC] OnlineRPCQueue.Request() Command of type ",
                                                    request->GetCommand()->TypeName(), " in not supported"));
    }
    const Ref<RPC::Service> service = RPC::Service::Instance();
    if (!service) {
        Core::DebugUtil::DevException(
            "[RPC] OnlineRPCQueue.Request() Cannot request RPC, you must initialize RPC.Service first");
        return request->HandleError(RPC::ErrorSubType::NoSession);
    }
    // Fails at once instead of being held, since the end of a session fails the held requests as
    // well.
    if (!service->IsSessionActive()) {
        engine::Log::Info(
            Concat("[RPC][OnlineRPCQueue] Requesting ", request->CommandName(), " with no active session"));
        return request->HandleError(RPC::ErrorSubType::NoSession);
    }
    const bool outOfSync = IsOfflineQueueOutOfSync();
    // An empty list is required too, or a new request could overtake older ones. If A is held, the
    // last offline command finishes and B arrives before the next update, B is queued behind A.
    if (!outOfSync && m_Requests.empty()) return service->Request(request);

    // The count is taken before the request is added, so the first one held logs 0.
    engine::Log::Info(
        Format("[RPC][OnlineRPCQueue] Queued request {0} queue count: {1}, AccountOfflineRPCQueue.OutOfSync: {2}",
               request->CommandName(), m_Requests.size(), outOfSync) +
        RPC::ListCommandNames(m_Requests));
    m_Requests.push_back(request);
}

void OnlineRPCQueue::OnUpdate(double) {
    if (m_Requests.empty()) return;
    // Tested before the offline source, so held requests fail on a lost connection even when they
    // could now be sent.
    if (!Core::InternetReachabilityDirector::IsReachable()) {
        LogHeld("[RPC][OnlineRPCQueue] Internet not reachable, clearing {0} requests in the queue");
        FailHeld(RPC::ErrorSubType::Network_LostConnection);
    } else if (!IsOfflineQueueOutOfSync()) {
        LogHeld("[RPC][OnlineRPCQueue] Offline requests completed, emptying {0} queued requests");
        // The loop walks the old list while m_Requests is already empty, so a request added during
        // a send cannot disturb the iteration.
        for (const auto& request : std::exchange(m_Requests, {})) RPC::Service::Instance()->Request(request);
    }
}

void OnlineRPCQueue::OnSessionEnded(const Ref<RPC::RequestBase>&) {
    if (m_Requests.empty()) return;
    LogHeld("[RPC][OnlineRPCQueue] Session ended with {0} requests in the queue");
    FailHeld(RPC::ErrorSubType::NoSession);
}

void OnlineRPCQueue::LogHeld(std::string_view format) const {
    engine::Log::Info(Format(format, m_Requests.size()) + RPC::ListCommandNames(m_Requests));
}

void OnlineRPCQueue::FailHeld(RPC::ErrorSubType error) {
    // The list is emptied first: an error callback may make a new request.
    for (const auto& request : std::exchange(m_Requests, {})) request->HandleError(error);
}
