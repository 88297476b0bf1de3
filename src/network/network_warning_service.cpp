#include "network/network_warning_service.h"

#include <algorithm>

#include "app/states/game_state_manager.h"
#include "content/bundles/abms.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "network/internet_reachability_director.h"
#include "ui/localization/loc_util.h"
#include "ui/popups/system_popup.h"

QUOR_REGISTER(NetworkWarningService) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

namespace {

constexpr std::string_view WarningTitle = "SysMsg_InternetRequired_Title";
constexpr std::string_view WarningBody = "SysMsg_InternetRequired_Body";

/// Who cannot go on without the internet.
struct InternetNeeds {
    bool Any() const { return OfGameState || OfBundles || OfDirectors; }

    std::string ToString() const {
        return Format("\n{0} {1}\n", GameStateName, OfGameState) + Format("ABMs {0}\n", OfBundles) +
               Format("Directors {0}", OfDirectors);
    }

    std::string GameStateName;
    bool OfGameState = false;
    bool OfBundles = false;
    bool OfDirectors = false;
};

InternetNeeds FindNeeds() {
    InternetNeeds needs;
    needs.OfBundles = ABMs::IsInternetRequired();
    needs.GameStateName = Concat(GameStateManager::GetGameState());
    needs.OfGameState = GameStateManager::IsInternetRequired();
    std::vector<Ref<INetworkDirector>> directors;
    Director::GetAll(directors);
    needs.OfDirectors =
        std::ranges::any_of(directors, [](const auto& director) { return director->IsInternetRequired(); });
    return needs;
}

void LogWarningShown(std::string_view reason) {
    engine::Log::Info(Concat("[NetworkWarningService] Show warning, reason: ", reason));
}

} // namespace

void NetworkWarningService::OnCreate() {
    Chrono::Register(this);
}

void NetworkWarningService::OnDestroy() {
    Chrono::Deregister(this);
}

void NetworkWarningService::OnUpdate(double) {
    if (Core::InternetReachabilityDirector::IsReachable() || SystemPopup::IsMenuOpen()) return;
    if (const InternetNeeds needs = FindNeeds(); needs.Any())
        ShowWarning(Core::Util::IsRelease() ? "" : needs.ToString());
}

void NetworkWarningService::ShowWarning(std::string_view reason) {
    LogWarningShown(reason);
    SystemPopup::Open(LocUtil::Localize(WarningTitle), LocUtil::Localize(WarningBody), {}, nullptr, {}, nullptr, {}, {},
                      PopupMenuType::Internet_Connection_Required);
}

Routine NetworkWarningService::ShowWarningAsync(std::string reason) {
    if (Core::InternetReachabilityDirector::IsReachable()) co_return;
    LogWarningShown(reason);
    co_await SystemPopup::OpenAsync(LocUtil::Localize(WarningTitle), LocUtil::Localize(WarningBody),
                                    LocUtil::Localize("Menu_Okay"), {}, PopupMenuType::Internet_Connection_Required);
}
