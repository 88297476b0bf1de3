/*
 * Gives the two kinds of game command their way to the server. An online command goes through
 * OnlineRPCQueue, which may hold it back, and can show an overlay for its request. An offline
 * command gets a GUID and a timestamp when it is made with a name, and outside a release build it
 * throws if it is requested directly.
 */
#include "network/quor_command.h"

#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/reflect/register.h"
#include "network/network_overlays.h"
#include "network/online_rpc_queue.h"
#include "ui/menus/menu_manager.h"

QUOR_ENUM(QuorRPC::CommandType, Read, Write, Dev);

QUOR_REGISTER(QuorRPC::Command::Offline) {
    QUOR_FIELDS(Timestamp, GUID);
}

namespace QuorRPC::Command {
namespace {

constexpr RPC::Command::Flags OfflineFlags{.CanBatch = true, .RequireSession = true};

} // namespace

Online::Online(std::string name, CommandType type) : Session(std::move(name), {.RequireSession = true}), m_Type(type) {}

Ref<RPC::RequestBase> Online::RequestWithOverlay(RPC::ErrorCallback onError) {
    Ref<RPC::RequestBase> request = Request(std::move(onError));
    ShowOverlay(request);
    return request;
}

void Online::RequestInternal(const Ref<RPC::RequestBase>& request) {
    Director::GetOrCreate<OnlineRPCQueue>()->Request(request);
}

void Online::ShowOverlay(const Ref<RPC::RequestBase>& request) {
    // The request is null when Command refused to make one. Without a menu manager the request
    // still goes on, with no overlay.
    if (!request || !MenuManager::Exists()) return;
    if (const auto overlay = MenuManager::Instance()->OpenMenu<NetworkRPCOverlayMenu>()) overlay->Add(request);
}

Offline::Offline(std::string name) : Session(std::move(name), OfflineFlags) {
    Stamp();
}

Offline::Offline(std::string name, const engine::Value& payload) : Session(std::move(name), payload, OfflineFlags) {
    Stamp();
}

void Offline::Stamp() {
    // Made once here, so a later Restamp changes the time and keeps the GUID.
    GUID = engine::Guid::NewGuid().ToString();
    Restamp(Chrono::UtcNowTimestamp());
}

void Offline::Restamp(int64_t timestamp) {
    Timestamp = timestamp;
    // Keeps the payload in step with the field. Replacing, unlike AddToPayload, accepts a key that
    // is already there, as it is on every restamp.
    ReplaceInPayload("payload_ts", Timestamp);
}

void Offline::RequestInternal(const Ref<RPC::RequestBase>& request) {
    if (!Core::Util::IsRelease()) {
        throw engine::InvalidOperationException(Concat(TypeName(), ".RequestInternal() Offline command ", Name,
                                                       " can only be sent through AccountOfflineRPCQueue"));
    }
    // Reached in a release build, where the command goes straight to the RPC service.
    Session::RequestInternal(request);
}

} // namespace QuorRPC::Command
