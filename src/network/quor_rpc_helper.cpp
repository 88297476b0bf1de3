/*
 * Drives a request that the game needs through as many rounds as it takes to succeed. Each round
 * asks for a new request, shows the network warning if the internet is gone, waits for the request
 * to end, and then either hands it to the callback or shows an error popup.
 */
#include "network/quor_rpc_helper.h"

#include "core/localization/loc_util.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "network/internet_reachability_director.h"
#include "network/network_overlays.h"
#include "network/network_warning_service.h"
#include "ui/popups/system_popup.h"

namespace QuorRPCHelper {

// The parameters are taken by value because the coroutine uses them after it has been suspended,
// when the caller's own copies may be gone.
Routine detail::MustComplete(Delegate<Ref<RPC::RequestBase>()> command, std::string log,
                             Delegate<void(const Ref<RPC::RequestBase>&)> onComplete) {
    for (;;) {
        engine::Log::Info(log + " MustCompleteRequest() Trying");
        const Ref<RPC::RequestBase> request = command();
        if (!Core::InternetReachabilityDirector::IsReachable()) {
            engine::Log::Info("Wait for internet connection to " + log);
            co_await NetworkWarningService::ShowWarningAsync(log);
        }
        co_await WaitUntil([&] { return request->IsDone(); });

        engine::Log::Info(Format("{0} Done: {1}", log, request->ToString()));
        if (request->IsSuccess()) {
            onComplete(request);
            co_return;
        }
        // For an error that counts as a bug this throws in a development build, which ends the
        // routine with no popup and no further try.
        TryShowDebugPopup(*request);
        co_await SystemPopup::OpenAsync(NetworkRPCOverlayMenu::ErrorTitle(), NetworkRPCOverlayMenu::ErrorMessage(),
                                        LocUtil::Localize("Menu_Okay"));

        // A request may fail at once, and a popup that does not exist yet does not wait.
        co_await NextFrame();
    }
}

void TryShowDebugPopup(const RPC::RequestBase& request) {
    const RPC::ErrorType error = request.Error();
    if (Core::Util::IsRelease() || error == RPC::ErrorType::Network || error == RPC::ErrorType::NoSession) return;
    throw engine::Exception(Format("Error: {0} SubError: {1}", error, request.GetErrorSubType()));
}

} // namespace QuorRPCHelper
