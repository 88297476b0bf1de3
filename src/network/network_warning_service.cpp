/*
 * Decides on each update whether to warn the player about the network. While the internet is
 * reachable, it gathers failures, storage refusals and slowness from the registered content and
 * warns of those; while it is not, it warns only if the game state, some content or a director
 * needs the internet. Members remember what was already told, so that a lasting content problem
 * does not bring its popup back on every update.
 */
#include "network/network_warning_service.h"

#include <algorithm>
#include <vector>

#include "core/localization/loc_util.h"
#include "core/states/game_states.h"
#include "core/time/chrono.h"
#include "core/util/util.h"
#include "engine/assets/bundle_cache.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "network/internet_reachability_director.h"
#include "network/network_content.h"
#include "ui/popups/system_popup.h"

QUOR_REGISTER(NetworkWarningService) {
    type.Mark(AutoDirector{}).Mark(PersistentDirector{});
}

namespace {

// The list is taken once, on the first call, so content registered after that would not be seen.
const std::vector<const NetworkContent*>& Contents() {
    static const std::vector<const NetworkContent*> contents = engine::Registered<NetworkContent>::All();
    return contents;
}

bool IsContentInternetRequired() {
    return std::ranges::any_of(Contents(), [](const NetworkContent* content) { return content->IsInternetRequired(); });
}

int EssentialContentFailures() {
    int failures = 0;
    // Failures add up over all content: two failed tries in one and one in another count as three
    // towards the warning.
    for (const NetworkContent* content : Contents()) failures += content->EssentialFailureCount();
    return failures;
}

// If several contents report a refusal, the last one in the list wins; None never overwrites an
// earlier refusal.
engine::WriteRefusal EssentialContentStoreRefusal() {
    engine::WriteRefusal refusal = engine::WriteRefusal::None;
    for (const NetworkContent* content : Contents())
        if (const auto refused = content->EssentialStoreRefusal(); refused != engine::WriteRefusal::None)
            refusal = refused;
    return refusal;
}

float EssentialContentSlowSeconds() {
    float slowest = 0;
    // Takes the longest wait, not the sum: 4 s and 10 s give 10, as the downloads may be slow at
    // the same time.
    for (const NetworkContent* content : Contents()) slowest = std::max(slowest, content->EssentialSlowSeconds());
    return slowest;
}

// Expects a real refusal: everything other than NoRoom, None included, gets the text for a folder
// that may not be written.
void ShowStorageWarning(engine::WriteRefusal refusal, const std::string& folder) {
    const bool noRoom = refusal == engine::WriteRefusal::NoRoom;
    engine::Log::Warning(Concat("[NetworkWarningService] The game's content cannot be stored in ", folder,
                                noRoom ? ": there is no room" : ": it may not be written there"));
    const std::string_view title = noRoom ? "SysMsg_StorageFull_Title" : "SysMsg_StorageUnwritable_Title";
    const std::string_view body = noRoom ? "SysMsg_StorageFull_Body" : "SysMsg_StorageUnwritable_Body";
    SystemPopup::Open(LocUtil::Localize(title), LocUtil::Localize(body, folder), {}, nullptr, {}, nullptr, {}, {},
                      PopupMenuType::Connection_Issue);
}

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

// Collects all three needs without stopping at the first, so that the log can name each one.
InternetNeeds FindNeeds() {
    InternetNeeds needs;
    needs.OfBundles = IsContentInternetRequired();
    needs.GameStateName = Concat(IGameStates::GetGameState());
    needs.OfGameState = IGameStates::IsInternetRequired();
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
    // While a system popup is open nothing is evaluated, so the remembered counts and flags stay
    // as they are until it closes.
    if (SystemPopup::IsMenuOpen()) return;
    if (Core::InternetReachabilityDirector::IsReachable()) return CheckContent();
    // The offline warning keeps no record of having been shown: once its popup is closed, it comes
    // back on a later update for as long as the internet is away and needed.
    if (const InternetNeeds needs = FindNeeds(); needs.Any())
        ShowWarning(Core::Util::IsRelease() ? "" : needs.ToString());
}

void NetworkWarningService::CheckContent() {
    const int failures = EssentialContentFailures();
    const engine::WriteRefusal refusal = EssentialContentStoreRefusal();
    const float slowSeconds = EssentialContentSlowSeconds();
    const bool slow = slowSeconds >= SlowSecondsBeforeContentWarning;
    // A new login starts the count again.
    if (failures < m_FailuresWhenWarned) m_FailuresWhenWarned = 0;
    // A full disk is worth a word at once, since the game may go on without it.
    const bool tellRefusal = refusal != engine::WriteRefusal::None && !std::exchange(m_ToldRefusal, true);
    // Once the refusal is gone, the flag is cleared, so a new refusal is told at once again.
    if (refusal == engine::WriteRefusal::None) m_ToldRefusal = false;
    // A host that drips its bytes fails a try only after a long while, so the player hears of it while it lasts.
    const bool tellSlow = slow && !std::exchange(m_ToldSlow, true);
    // Slowness is told once per slow spell; dropping below the limit ends the spell and lets the
    // next one be told.
    if (!slow) m_ToldSlow = false;
    // Failures count from the last warning. If the step were 3, warnings would come at 3 tries and
    // again at 6, while 4 and 5 would return here.
    if (!tellRefusal && !tellSlow && failures < m_FailuresWhenWarned + FailuresBeforeContentWarning) return;
    // Any content warning moves this mark, also one caused by slowness or a refusal, so the next
    // failure warning needs a full step of new failures.
    m_FailuresWhenWarned = failures;

    const std::string folder = engine::BundleCache::Folder().string();
    // New slowness takes precedence over a refusal. A refusal that still stands also replaces the
    // failure text when the failure count is what led here.
    if (refusal != engine::WriteRefusal::None && !tellSlow) return ShowStorageWarning(refusal, folder);
    engine::Log::Warning(
        tellSlow ? Concat("[NetworkWarningService] The game's content has come too slowly for ", slowSeconds, " s")
                 : Concat("[NetworkWarningService] The game's content keeps failing to download, ", failures,
                          " tries so far"));
    SystemPopup::Open(LocUtil::Localize("SysMsg_ContentUnavailable_Title"),
                      LocUtil::Localize("SysMsg_ContentUnavailable_Body"), {}, nullptr, {}, nullptr, {}, {},
                      PopupMenuType::Connection_Issue);
}

void NetworkWarningService::ShowWarning(std::string_view reason) {
    LogWarningShown(reason);
    SystemPopup::Open(LocUtil::Localize(WarningTitle), LocUtil::Localize(WarningBody), {}, nullptr, {}, nullptr, {}, {},
                      PopupMenuType::Internet_Connection_Required);
}

// Takes the reason by value because a coroutine can outlive its caller's arguments, and a view
// could then dangle.
Routine NetworkWarningService::ShowWarningAsync(std::string reason) {
    // Ends without a popup when the internet is reachable, so callers may await it without
    // checking first.
    if (Core::InternetReachabilityDirector::IsReachable()) co_return;
    LogWarningShown(reason);
    co_await SystemPopup::OpenAsync(LocUtil::Localize(WarningTitle), LocUtil::Localize(WarningBody),
                                    LocUtil::Localize("Menu_Okay"), {}, PopupMenuType::Internet_Connection_Required);
}
