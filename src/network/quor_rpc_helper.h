#pragma once

#include <string>

#include "engine/scene/routine.h"
#include "network/rpc/request.h"

/// For requests that the game cannot go on without.
namespace QuorRPCHelper {

namespace detail {
Routine MustComplete(Delegate<Ref<RPC::RequestBase>()> command, std::string log,
                     Delegate<void(const Ref<RPC::RequestBase>&)> onComplete);
}

/// Has `command` send a new request until one succeeds, telling the player of each failure. `log` names the caller.
template <class TRequest>
Routine MustCompleteRequest(Delegate<Ref<TRequest>()> command, std::string log,
                            Delegate<void(const Ref<TRequest>&)> onComplete) {
    return detail::MustComplete([command]() -> Ref<RPC::RequestBase> { return command(); }, std::move(log),
                                [onComplete](const Ref<RPC::RequestBase>& request) {
                                    if (onComplete) onComplete(Cast<TRequest>(request));
                                });
}

/// Keeps the request that succeeded. Make it with `New`.
template <class TRequest>
class RequiredRequest : public virtual Object {
public:
    Routine DoRequest(Delegate<Ref<TRequest>()> command, std::string log) {
        return MustCompleteRequest<TRequest>(std::move(command), std::move(log), Bind(this, &RequiredRequest::Keep));
    }

    bool IsDone() const { return !m_Request.IsEmpty(); }
    const Ref<TRequest>& Value() const { return m_Request; }

private:
    void Keep(const Ref<TRequest>& request) { m_Request = request; }

    Ref<TRequest> m_Request;
};

/// Throws in a development build when the failure points to a bug, not to the network or the session.
void TryShowDebugPopup(const RPC::RequestBase& request);

} // namespace QuorRPCHelper
