#pragma once

#include <string>
#include <string_view>

#include "core/services/director.h"
#include "core/tasks/task_manager.h"
#include "store/ads/ad_controller.h"
#include "store/ads/ad_request.h"

enum class AdClaimFailureReason {
    NotEnoughMemory = 0,
    FailedToWatchAd = 1,
    PlacementNotAvailable = 2,
    VideoNotAvailable = 3
};

/// The ad service. It serves one rewarded ad at a time through its controller, after checking memory, placement and
/// availability, asks once for the player's consent to targeted ads, and shows a popup for each failure. Main thread
/// only; its steps are routines of the task manager.
class AdManager : public IDirector {
public:
    static constexpr std::string_view AD_ACCEPTANCE_PREF = "AdAcceptance";
    static constexpr std::string_view AD_ACCEPTED_PREF = "AdAccepted";
    static constexpr const char* AD_ACCEPTANCE_HEADER_LOC = "TXT_AdAcceptance_Header";
    static constexpr const char* AD_ACCEPTANCE_BODY_LOC = "TXT_AdAcceptance_Body";
    static constexpr const char* AD_ACCEPTANCE_MORE_INFO_TITLE_LOC = "TXT_AdAcceptance_MoreInfo_Title";
    static constexpr const char* AD_ACCEPTANCE_MORE_INFO_BODY_LOC = "TXT_AdAcceptance_MoreInfo_Body";
    static constexpr const char* AD_ACCEPTANCE_CONSENT_LOC = "TXT_AdAcceptance_Consent";
    static constexpr const char* AD_ACCEPTANCE_DECLINE_LOC = "TXT_AdAcceptance_Decline";
    static constexpr const char* AD_FAIL_TITLE_LOC = "Ad_Manager_Fail_Title";
    static constexpr const char* AD_NOT_ENOUGH_MEMORY_LOC = "Ad_Manager_Fail_MemoryMessage";
    static constexpr const char* AD_FAIL_WATCH_LOC = "Ad_Manager_Fail_WatchMessage";
    static constexpr const char* AD_FAIL_PLACEMENT_LOC = "Ad_Manager_Fail_PlacementMessage";
    static constexpr const char* AD_FAIL_VIDEO_LOC = "Ad_Manager_Fail_VideoMessage";

    /// Installs the development controller.
    void OnCreate() override;
    void OnDestroy() override;

    bool AcceptedAds() const { return m_AcceptedAds; }
    bool Waiting() const { return m_Waiting; }
    bool IsAdOpened() const { return m_IsAdOpened; }
    bool IsInitialized() const { return m_Controller && m_Controller->IsInitialized(); }
    virtual bool HasEnoughMemory() const { return !m_NotEnoughMemory; }

    bool IsRewardedVideoAvailable() const { return m_Controller && m_Controller->IsRewardedVideoAvailable(); }
    bool InternalIsRewardedAvailable(const std::string& placement) const;
    bool InternalIsRewardedPlacementVideoCapped(const std::string& placement) const;
    void Validate();

    /// False while another ad is being served.
    bool TryInternalRequestAd(const Ref<IAdRequest>& request);

    /// The preference "AdAccepted" is held.
    bool AdAcceptanceResolved() const;
    /// Stores the answer under both keys, so that the settings show what the service acts on, and tells the
    /// controller.
    void SetAdAcceptance(bool accepted);

    /// Runs the consent step; `Waiting` holds until it is over.
    void DoAdAccept();
    void AcceptClicked();
    void DeclineClicked();
    void ShowFailureMessage(AdClaimFailureReason reason, const Ref<IAdRequest>& request);
    /// Empty for a value outside the enumeration.
    static std::string GetFailureLocMessage(AdClaimFailureReason reason);
    void LogAdMessage(const std::string& placement, std::string_view text) const;
    std::string LogAdPlacement(const std::string& placement) const;
    void OnAdComplete(bool success);

    /// The platform's controller, or a test's.
    void SetController(const Ref<IAdController>& controller) { m_Controller = controller; }
    const Ref<IAdController>& Controller() const { return m_Controller; }

protected:
    virtual void InternalOnCreate() {}
    virtual void InternalOnDestroy() {}
    virtual void InternalOnShowVideo(const Ref<IAdRequest>& request) {}
    /// `error` is empty for a normal close.
    virtual void InternalOnVideoClosed(const Ref<IAdRequest>& request, const std::string& error) {}
    virtual void InternalOnConnectionUnreachable() {}

private:
    Routine ShowVideo(Ref<IAdRequest> request);
    Routine CheckAdAccept();
    Routine InternetConnectionCheckAndBlock();
    void OnLowMemory();
    void FinishAdAccept(bool accepted);
    void ClearRequest();

    bool m_AcceptedAds = false;
    bool m_NotEnoughMemory = false;
    bool m_Waiting = false;
    bool m_Wait = false;
    bool m_IsAdOpened = false;
    Ref<IAdController> m_Controller;
    Ref<IAdRequest> m_AdRequest;
    Ref<Core::TaskManager::Task> m_AdTask;
};

/// The game's ad director: the analytics of each ad, and none at all in the streaming-service build.
class QuorAdDirector : public AdManager {
    QUOR_TYPE(QuorAdDirector);

public:
    static constexpr const char* CONNECTION_TITLE = "SysMsg_InternetRequired_Title";
    static constexpr const char* CONNECTION_BODY = "SysMsg_InternetRequired_Body";

    static Ref<QuorAdDirector> Instance() { return Director::GetOrCreate<QuorAdDirector>(); }
    static bool IsAdsEnabled();

    void OnAdOffered(const QuorAdRequest& request) const;
    /// False without a request, without ads, or when the request's watch cost cannot be paid.
    bool TryRequestAd(const Ref<QuorAdRequest>& request);
    void CheatStartAd(const Ref<AdCheatRequest>& request);

protected:
    void InternalOnShowVideo(const Ref<IAdRequest>& request) override;
    void InternalOnVideoClosed(const Ref<IAdRequest>& request, const std::string& error) override;
    void InternalOnConnectionUnreachable() override;

private:
    double m_StartTime = 0;
    std::string m_LastAdOfferedUUID;
};
