#pragma once

#include <vector>

#include "core/services/director.h"
#include "core/time/updatable.h"
#include "network/rpc/request.h"

/// A service with results that the server has to get before any online command.
class IOfflineCommandSource : public virtual Object {
public:
    virtual bool HasUnsentCommands() const = 0;
};

/// Holds online requests back while offline commands are unsent, so that the server sees changes in the order in
/// which the player made them. Held requests fail when the internet or the session is lost.
class OnlineRPCQueue : public IDirector, public IUpdatable {
public:
    void Request(const Ref<RPC::RequestBase>& request);
    bool ProcessingRequests() const { return !m_Requests.empty(); }

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate(double deltaTime) override;
    double DeltaTime() const override { return 0.25; }

private:
    void OnSessionEnded(const Ref<RPC::RequestBase>& failed);
    void LogHeld(std::string_view format) const;
    void FailHeld(RPC::ErrorSubType error);

    std::vector<Ref<RPC::RequestBase>> m_Requests;
};
