/*
 * Serves a rewarded ad as a task. A request is stored and ShowVideo started, which checks memory,
 * cap and availability, settles consent and hands over to the controller; the request is then
 * answered by OnAdComplete, or by ShowFailureMessage if a check fails. Three flags drive the
 * waits: m_IsAdOpened for the video, m_Waiting for the whole consent step and m_Wait for its
 * popup. QuorAdDirector guards the entry by build and watch cost, and turns the hooks into
 * analytics messages and a connection popup.
 */
#include "store/ads/ad_manager.h"

#include "analytics/model/analytics_contexts.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/player_prefs.h"
#include "core/time/chrono.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "engine/scene/application.h"
#include "network/internet_reachability_director.h"
#include "store/ads/ad_message.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"
#include "ui/popups/system_popup.h"
#include "ui/tooltips/tooltip_data.h"

QUOR_ENUM(AdClaimFailureReason, NotEnoughMemory, FailedToWatchAd, PlacementNotAvailable, VideoNotAvailable);

QUOR_REGISTER(QuorAdDirector) {
    type.Mark(PersistentDirector{});
}

namespace {

/// Where the failure popup and the consent go; none when the menus are not there.
bool CanShowConfirmation() {
    Ref<GenericConfirmMenu> menu;
    return MenuManager::Exists() && MenuManager::Instance()->TryGetMenu(menu);
}

std::string Flag(bool value) {
    return value ? "True" : "False";
}

} // namespace

AdMessage::AdAnalyticsData::AdAnalyticsData(const IAdRequest& request)
    : AdOfferedUUID(request.AdOfferedUUID()), Placement(request.PlacementID()) {}

void AdManager::OnCreate() {
    m_Controller = New<DummyAdController>();
    Core::DebugUtil::Log("[AdManager] Controller: ", m_Controller->TypeName());
    engine::Application::LowMemory() += Bind(this, &AdManager::OnLowMemory);
    // Init runs before InternalOnCreate, so a subclass hook finds a controller that has been set
    // up. SetController does not call Init on the one it is given.
    m_Controller->Init();
    InternalOnCreate();
}

void AdManager::OnDestroy() {
    engine::Application::LowMemory() -= Bind(this, &AdManager::OnLowMemory);
    InternalOnDestroy();
}

void AdManager::OnLowMemory() {
    Core::DebugUtil::Log("[AdManager] On Application Low Memory");
    m_NotEnoughMemory = true;
}

bool AdManager::InternalIsRewardedAvailable(const std::string& placement) const {
    return m_Controller && m_Controller->HasRewardedVideoLoaded(placement);
}

bool AdManager::InternalIsRewardedPlacementVideoCapped(const std::string& placement) const {
    return m_Controller && m_Controller->IsRewardedPlacementVideoCapped(placement);
}

void AdManager::Validate() {
    if (m_Controller) m_Controller->Validate();
}

bool AdManager::TryInternalRequestAd(const Ref<IAdRequest>& request) {
    // A task that is still held but complete does not block the next ad.
    if (m_AdTask && !m_AdTask->Complete()) return false;
    // The request is kept because the controller's callback brings only a bool, and OnAdComplete
    // needs to know whom to answer.
    m_AdRequest = request;
    m_AdTask = Core::TaskManager::Instance()->CreateTask(ShowVideo(request));
    m_AdTask->Start();
    return true;
}

// The request is taken by value so that the coroutine holds its own reference across each wait; a
// reference parameter could dangle once the caller has returned.
Routine AdManager::ShowVideo(Ref<IAdRequest> request) {
    const std::string placement = request->PlacementID();
    LogAdMessage(placement, "Starting Ad");
    // The hook comes before the checks, so an ad that fails one is still reported as opened and
    // then closed with an error.
    InternalOnShowVideo(request);
    if (!HasEnoughMemory()) co_return ShowFailureMessage(AdClaimFailureReason::NotEnoughMemory, request);
    // The cap is tested before general availability, so a capped placement gets its own message
    // even when there is no video either.
    if (InternalIsRewardedPlacementVideoCapped(placement))
        co_return ShowFailureMessage(AdClaimFailureReason::PlacementNotAvailable, request);
    if (!IsRewardedVideoAvailable()) co_return ShowFailureMessage(AdClaimFailureReason::VideoNotAvailable, request);
    LogAdMessage(placement, "AdAcceptance");
    if (!AdAcceptanceResolved()) {
        DoAdAccept();
        co_await WaitWhile([this] { return m_Waiting; });
    }
    // Set before the call, because a controller may complete inside it, as DummyAdController does.
    // Set afterwards, the flag would stay true and the wait below would not end.
    m_IsAdOpened = true;
    m_Controller->ShowRewardedVideo(Bind(this, &AdManager::OnAdComplete), placement, request->AdOfferedUUID());
    // The task lasts as long as the video, so that a second request is refused while one is on screen.
    co_await WaitWhile([this] { return m_IsAdOpened; });
}

void AdManager::OnAdComplete(bool success) {
    // Cleared before the callbacks, so that the waiting task can end whatever they do.
    m_IsAdOpened = false;
    Core::DebugUtil::Log(Format("[AdManager] Ad returned with result of {0}", Flag(success)));
    // The local reference keeps the request alive for the close report, even if a callback changes
    // m_AdRequest.
    const Ref<IAdRequest> request = m_AdRequest;
    try {
        if (request) {
            if (success) {
                request->OnSuccess();
            } else {
                request->OnFailure();
            }
        }
        Core::DebugUtil::Log("[AdManager] Ad returned callbacks finished");
        // An unrewarded video also closes with an empty error, so its duration is measured like
        // that of a rewarded one.
        if (request) InternalOnVideoClosed(request, {});
        Core::DebugUtil::Log("[AdManager] Video closed");
    } catch (const std::exception& error) {
        Core::DebugUtil::DevException(Concat("[AdManager] ", error.what()));
    }
    ClearRequest();
}

void AdManager::ClearRequest() {
    m_AdRequest = nullptr;
    m_AdTask = nullptr;
}

std::string AdManager::GetFailureLocMessage(AdClaimFailureReason reason) {
    switch (reason) {
        case AdClaimFailureReason::NotEnoughMemory: return AD_NOT_ENOUGH_MEMORY_LOC;
        case AdClaimFailureReason::FailedToWatchAd: return AD_FAIL_WATCH_LOC;
        case AdClaimFailureReason::PlacementNotAvailable: return AD_FAIL_PLACEMENT_LOC;
        case AdClaimFailureReason::VideoNotAvailable: return AD_FAIL_VIDEO_LOC;
    }
    return {};
}

void AdManager::ShowFailureMessage(AdClaimFailureReason reason, const Ref<IAdRequest>& request) {
    const std::string message = GetFailureLocMessage(reason);
    const std::string name = engine::EnumName(reason);
    // The requester is told before the menu test, so it gets its answer even when no popup can be
    // shown.
    request->OnFailure();
    LogAdMessage(request->PlacementID(), Format("Ad watch failed: {0}", name));
    if (!CanShowConfirmation()) return;
    const auto data = New<ConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize(AD_FAIL_TITLE_LOC);
    data->LocalizedMessage = LocUtil::Localize(message);
    data->LocalizedAcceptText = LocUtil::Localize("Menu_Okay");
    data->ShowAcceptButton = true;
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(data);
    InternalOnVideoClosed(request, name);
    ClearRequest();
}

void AdManager::LogAdMessage(const std::string& placement, std::string_view text) const {
    Core::DebugUtil::Log(Concat("[AdManager] ", text, "\n", LogAdPlacement(placement)));
}

std::string AdManager::LogAdPlacement(const std::string& placement) const {
    return Concat("Placement '", placement, "' ads available: ", Flag(InternalIsRewardedAvailable(placement)),
                  "\nreward video available: ", Flag(IsRewardedVideoAvailable()),
                  "\nreward placement video capped: ", Flag(InternalIsRewardedPlacementVideoCapped(placement)),
                  "\nplacement info: ", m_Controller ? m_Controller->GetPlacementInfo(placement) : std::string());
}

bool AdManager::AdAcceptanceResolved() const {
    // Only the key's presence counts: a stored 0, meaning declined, resolves the question just as
    // 1 does.
    return PlayerPrefs::HasKey(AD_ACCEPTED_PREF);
}

void AdManager::SetAdAcceptance(bool accepted) {
    m_AcceptedAds = accepted;
    PlayerPrefs::SetInt(AD_ACCEPTANCE_PREF, accepted ? 1 : 0);
    PlayerPrefs::SetInt(AD_ACCEPTED_PREF, accepted ? 1 : 0);
    if (m_Controller) m_Controller->SetAdAcceptance(accepted);
}

void AdManager::DoAdAccept() {
    // Raised before the task starts, since CheckAdAccept can lower it without waiting when an
    // answer is stored.
    m_Waiting = true;
    Core::TaskManager::Instance()->CreateTask(CheckAdAccept())->Start();
}

Routine AdManager::CheckAdAccept() {
    // A stored 1 gives true and a stored 0 false; a missing key also reads as 0, which is why
    // HasKey is asked separately.
    m_AcceptedAds = PlayerPrefs::GetInt(AD_ACCEPTANCE_PREF, 0) > 0;
    if (PlayerPrefs::HasKey(AD_ACCEPTANCE_PREF)) {
        m_Waiting = false;
        co_return;
    }
    co_await InternetConnectionCheckAndBlock();
    if (!CanShowConfirmation()) {
        // Nobody can answer: this ad is not targeted, nothing is stored, and the next ad asks again.
        Core::DebugUtil::LogOnce("[AdManager] The consent cannot be asked without its menu, so it is declined");
        m_AcceptedAds = false;
        if (m_Controller) m_Controller->SetAdAcceptance(false);
        m_Waiting = false;
        co_return;
    }
    // Raised before the menu opens, so that an answer cannot be overwritten and the wait below
    // left hanging.
    m_Wait = true;
    const auto data = New<ConfirmationData>();
    data->LocalizedTitle = LocUtil::Localize(AD_ACCEPTANCE_HEADER_LOC);
    data->LocalizedMessage = LocUtil::Localize(AD_ACCEPTANCE_BODY_LOC);
    data->LocalizedAcceptText = LocUtil::Localize(AD_ACCEPTANCE_CONSENT_LOC);
    data->LocalizedRejectText = LocUtil::Localize(AD_ACCEPTANCE_DECLINE_LOC);
    data->MoreInfoButtonData =
        SimpleTooltip::CreateSimple(AD_ACCEPTANCE_MORE_INFO_TITLE_LOC, AD_ACCEPTANCE_MORE_INFO_BODY_LOC);
    data->ShowAcceptButton = true;
    data->ShowRejectButton = true;
    data->ShowMoreInfoButton = true;
    data->PopupType = PopupMenuType::Ad_Acceptance;
    data->OnAcceptClicked = Bind(this, &AdManager::AcceptClicked);
    data->OnRejectClicked = Bind(this, &AdManager::DeclineClicked);
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(data);
    co_await WaitWhile([this] { return m_Wait; });
    // The answer is stored and passed to the controller before m_Waiting falls, because ShowVideo
    // then goes on to play the video.
    SetAdAcceptance(m_AcceptedAds);
    m_Waiting = false;
}

void AdManager::AcceptClicked() {
    m_AcceptedAds = true;
    m_Wait = false;
}

void AdManager::DeclineClicked() {
    m_AcceptedAds = false;
    m_Wait = false;
}

// Polls once a frame with no time limit. The hook runs on each unreachable frame, so an override
// must bear repeated calls.
Routine AdManager::InternetConnectionCheckAndBlock() {
    while (!Core::InternetReachabilityDirector::IsReachable()) {
        InternalOnConnectionUnreachable();
        co_await NextFrame();
    }
}

bool QuorAdDirector::IsAdsEnabled() {
    return !GameUtil::IsTavorinBuild();
}

void QuorAdDirector::OnAdOffered(const QuorAdRequest& request) const {
    if (!IsAdsEnabled()) return;
    AdMessage::AdOfferedAnalyticsData data(request);
    // Without a context both of its UUIDs stay empty, and the offer is still sent.
    if (const auto& context = request.AdSpecialContext()) {
        data.ContextUUID = context->UUID();
        data.SubContextUUID = context->SubContext();
    }
    AdMessage::Route(AdMessage::Type::AdOffered, data);
}

bool QuorAdDirector::TryRequestAd(const Ref<QuorAdRequest>& request) {
    if (!request || !IsAdsEnabled() || !request->IsAdWatchAffordable()) return false;
    return TryInternalRequestAd(request);
}

void QuorAdDirector::CheatStartAd(const Ref<AdCheatRequest>& request) {
    // A cheat request has no dispenser and so no cost to check, but it is still refused while
    // another ad is being served.
    if (IsAdsEnabled()) TryInternalRequestAd(request);
}

void QuorAdDirector::InternalOnShowVideo(const Ref<IAdRequest>& request) {
    AdMessage::Route(AdMessage::Type::AdOpened, AdMessage::AdAnalyticsData(*request));
    m_LastAdOfferedUUID = request->AdOfferedUUID();
    // The clock starts before the checks and the consent step, so time spent on them counts
    // towards the duration.
    m_StartTime = Chrono::UtcNowMilliseconds();
}

void QuorAdDirector::InternalOnVideoClosed(const Ref<IAdRequest>& request, const std::string& error) {
    AdMessage::AdClosedAnalyticsData data(*request);
    // Started at 1000 and closed normally at 31500, an ad reports 30500; with an error it reports
    // -1.
    data.Duration = error.empty() ? engine::ToInt(Chrono::UtcNowMilliseconds() - m_StartTime) : -1;
    data.Error = error;
    AdMessage::Route(AdMessage::Type::AdClosed, data);
    m_LastAdOfferedUUID = request->AdOfferedUUID();
}

void QuorAdDirector::InternalOnConnectionUnreachable() {
    // The connection loop calls this every frame, and the test keeps it from opening a popup over
    // one already open.
    if (SystemPopup::IsMenuOpen()) return;
    SystemPopup::Open(LocUtil::Localize(CONNECTION_TITLE), LocUtil::Localize(CONNECTION_BODY));
}
