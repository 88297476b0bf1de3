/*
 * Runs the overlays that cover the screen during network waits. The RPC overlay polls its requests
 * each update, closes once none is left and reports failures in one popup. The delayed overlay
 * counts time after Begin and shows the plain overlay only if End has not come first.
 */
#include "network/network_overlays.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "network/rpc/request.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

QUOR_REGISTER(NetworkOverlayMenu) {}
QUOR_REGISTER(NetworkRPCOverlayMenu) {}
QUOR_REGISTER(TimeDelayedNetworkOverlay) {}

namespace {

std::string LocalizeOr(std::string_view key, std::string_view fallback) {
    std::string text;
    return LocUtil::TryLocalize(key, text) ? LocUtil::Localize(key) : std::string(fallback);
}

void ShowErrorPopup() {
    const auto data = New<ConfirmationData>();
    data->LocalizedTitle = NetworkRPCOverlayMenu::ErrorTitle();
    data->LocalizedMessage = NetworkRPCOverlayMenu::ErrorMessage();
    data->ShowAcceptButton = true;
    data->LocalizedAcceptText = LocUtil::Localize("Menu_Okay");
    data->PopupType = PopupMenuType::Network_Error;
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(data);
}

} // namespace

std::string NetworkRPCOverlayMenu::ErrorTitle() {
    return LocalizeOr("Menu_Confirm_NetworkTitle", "Network Error");
}

std::string NetworkRPCOverlayMenu::ErrorMessage() {
    return LocalizeOr("Menu_Confirm_NetworkBody", "Oops! There was a Network Error. Please try again later.");
}

void NetworkRPCOverlayMenu::Update() {
    if (!IsOpen()) return;
    // Walking from the back lets a finished request be erased without shifting the ones still to
    // be visited.
    for (int i = CountOf(m_RPCs) - 1; i >= 0; --i) {
        const auto request = m_RPCs.begin() + i;
        if (!(*request)->IsDone()) continue;
        // Only the first error found is kept, so several failures still lead to one popup.
        if (m_Error == RPC::ErrorType::None) m_Error = (*request)->Error();
        m_RPCs.erase(request);
    }
    // A menu opened without any request also gets past this point and closes on its first update.
    if (!m_RPCs.empty()) return;

    // Taking the error and resetting it in one step leaves none behind for the next batch of
    // requests.
    const bool failed = std::exchange(m_Error, RPC::ErrorType::None) != RPC::ErrorType::None;
    CloseMenu();
    if (failed) ShowErrorPopup();
}

void NetworkOverlayPopup::Show() {
    MenuManager::Instance()->OpenMenu<NetworkOverlayMenu>();
}

void NetworkOverlayPopup::Hide() {
    if (Ref<NetworkOverlayMenu> overlay; MenuManager::Instance()->TryGetOpenMenu(overlay)) overlay->CloseMenu();
}

void TimeDelayedNetworkOverlay::Begin(float timeDelay) {
    m_TimeDelay = timeDelay;
    m_TimeElapsed = 0;
    m_TimerActive = true;
}

// Also hides an overlay that was opened through NetworkOverlayPopup directly, since both share the
// same menu.
void TimeDelayedNetworkOverlay::End() {
    m_TimerActive = false;
    NetworkOverlayPopup::Hide();
}

void TimeDelayedNetworkOverlay::Update() {
    if (!m_TimerActive) return;
    m_TimeElapsed += engine::Time::DeltaTime();
    // The comparison is strict: with a delay of 0.5 s, an elapsed time of exactly 0.5 does not
    // show the overlay yet.
    if (m_TimeElapsed <= m_TimeDelay) return;
    // Stopping the timer here makes each Begin open the overlay at most once.
    m_TimerActive = false;
    NetworkOverlayPopup::Show();
}
