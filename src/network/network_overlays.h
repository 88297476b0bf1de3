#pragma once

#include "network/rpc/error.h"
#include "ui/menus/menu_kinds.h"

namespace RPC {
class RequestBase;
}

/// Covers the screen for as long as its opener waits for the network.
class NetworkOverlayMenu : public OverlayMenuT<NullMenuData> {
public:
    SortOrder GetSortOrder() const override { return SortOrder::NetworkOverlay; }

private:
    void OnOpen(const Ref<NullMenuData>&) override {}
};

/// Covers the screen while its requests are in flight, and then shows one popup if any of them failed.
class NetworkRPCOverlayMenu : public OverlayMenuT<NullMenuData> {
public:
    /// The texts of that popup, which are English while there is no translation.
    static std::string ErrorTitle();
    static std::string ErrorMessage();

    void Add(const Ref<RPC::RequestBase>& request) { m_RPCs.push_back(request); }
    SortOrder GetSortOrder() const override { return SortOrder::NetworkOverlay; }

private:
    void OnOpen(const Ref<NullMenuData>&) override { m_Error = RPC::ErrorType::None; }
    void Update() override;

    std::vector<Ref<RPC::RequestBase>> m_RPCs;
    RPC::ErrorType m_Error = RPC::ErrorType::None;
};

/// Shows and hides the network overlay.
class NetworkOverlayPopup : public virtual Object {
public:
    static void Show();
    static void Hide();
};

/// Shows the network overlay only for a wait that turns out to be long.
class TimeDelayedNetworkOverlay : public engine::Behaviour {
public:
    void Begin(float timeDelay);
    void End();

private:
    void Update() override;

    float m_TimeDelay = 0;
    float m_TimeElapsed = 0;
    bool m_TimerActive = false;
};

/// The refusal of a menu that needs the internet.
class NoInternet : public MenuOpenFail {
public:
    std::string Reason() const override { return "Internet connection is not reachable"; }
};
