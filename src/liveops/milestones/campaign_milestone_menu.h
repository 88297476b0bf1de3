#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "liveops/milestones/milestone_manager.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_data.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class ScrollView;
class Text;
} // namespace engine

class CampaignData;
class CampaignMilestoneData;
class MilestoneListItem;

/// One campaign of the milestone menu: its banner and header, the text of its state, and a bar over its chapter's
/// rooms with the track's rewards placed at their room index; a check mark once all are claimed.
class CampaignMilestoneListItem : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(CampaignMilestoneListItem);

public:
    static constexpr float MILESTONE_X_OFFSET = 300;

    /// Where a reward stands: its room's share of the bar, from the bar's middle, added to its own place.
    static float RewardX(float barLength, int32_t lastRoomIndex, int32_t stageIndex, float ownX);

    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    void SetupCampaignItem(const std::string& campaignID, const std::string& headerText,
                           const std::string& descriptionText, CampaignMilestoneState state);
    void UpdateDescription(const std::string& description);
    /// None when the row is missing.
    Ref<CampaignData> GetCampaignData() const;

    const std::string& CampaignID() const { return m_CampaignID; }
    CampaignMilestoneState State() const { return m_State; }
    const std::vector<Ref<MilestoneListItem>>& MilestoneRewardItemsList() const { return m_MilestoneRewardItemsList; }
    float ProgressBarFillAmount() const { return m_ProgressBarFillAmount; }

private:
    void Awake() override;
    void BuildRewardItems();
    void AnimateProgressBar();

    Ref<engine::Image> m_Background;
    Ref<engine::Image> m_BackgroundGrey;
    Ref<engine::Text> m_Header;
    Ref<engine::Text> m_Description;
    Ref<engine::SceneObject> m_ProgressBar;
    Ref<engine::Image> m_ProgressBarFill;
    Ref<engine::SceneObject> m_CompletedCampaignCheckmark;
    Ref<MilestoneListItem> m_MilestoneRewardItem;
    Ref<engine::SceneObject> m_Mask;
    Ref<engine::SceneObject> m_LockedItem;
    float m_ProgressBarLength = 600;
    Ref<RizevController> m_CampaignMilestoneCompleteController = New<RizevController>();
    Ref<RizevController> m_AnimateProgressBarController = New<RizevController>();
    Ref<RizevController> m_UnlockChapterController = New<RizevController>();
    std::string m_CampaignID;
    CampaignMilestoneState m_State = CampaignMilestoneState::Locked;
    std::vector<Ref<MilestoneListItem>> m_MilestoneRewardItemsList;
    float m_ProgressBarFillAmount = 0;
};

/// Every campaign with a milestone track, in campaign order. It offers the first claimable reward on opening, scrolled
/// to its campaign, and moves on to the next after each claim.
class MilestoneMenu : public PopupMenuT<NullMenuData> {
    QUOR_TYPE(MilestoneMenu);

public:
    bool CloseOnBackgroundClicked() const override { return true; }
    void UpdateAllCampaignMilestoneDescriptions();
    void ShowNextClaimButton();
    const Ref<MilestoneListItem>& ActiveTooltip() const { return m_ActiveTooltip; }
    void SetActiveTooltip(const Ref<MilestoneListItem>& activeTooltip) { m_ActiveTooltip = activeTooltip; }
    /// Plays the opening a tenth of a second from now.
    void PlayOpen();
    /// The first campaign that is `Active`, or the number of campaigns.
    int32_t GetActiveCampaignIndex() const;
    int32_t GetCompletedCampaignsCount() const;
    /// Complete first, then active and claimable, then locked, each in table order.
    void SortCampaignMilestones();

    const std::vector<Ref<CampaignMilestoneListItem>>& CampaignMilestonesList() const {
        return m_CampaignMilestonesList;
    }
    const std::vector<Ref<CampaignData>>& CampaignList() const { return m_CampaignList; }
    const std::vector<Ref<CampaignMilestoneData>>& ClaimableMilestonesList() const { return m_ClaimableMilestonesList; }
    int32_t ActiveClaimableCampaignIndex() const { return m_ActiveClaimableCampaignIndex; }

private:
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    void OnOpen(const Ref<NullMenuData>& data) override;
    void OnBackgrounded() override;
    void OnClosed() override;
    void CreateCampaignItem(const std::string& campaignID);
    /// The text of a campaign's state; none when a locked campaign has no chapter to name.
    std::optional<std::string> StateText(const CampaignData* campaign, CampaignMilestoneState state,
                                         bool previousFallback) const;
    void GatherClaimableRewards();
    void ClearItems();
    Routine ScrollToActiveCampaign();
    Routine PlayOpenRoutine();

    Ref<engine::SceneObject> m_MilestoneItemParent;
    Ref<engine::ScrollView> m_Scrollview;
    Ref<CampaignMilestoneListItem> m_CampaignMilestoneListItemExample;
    std::vector<Ref<CampaignData>> m_CampaignList;
    std::string m_LockedDescriptionLoc = "TXT_CampaignMilestoneLockedDescription";
    std::string m_ActiveDescriptionLoc = "TXT_CampaignMilestoneActiveDescription";
    std::string m_ClaimableDescriptionLoc = "TXT_CampaignMilestoneClaimableDescription";
    std::string m_CompletedDescriptionLoc = "TXT_CampaignMilestoneCompletedDescription";
    std::vector<Ref<CampaignMilestoneListItem>> m_CampaignMilestonesList;
    std::vector<Ref<CampaignMilestoneData>> m_ClaimableMilestonesList;
    Ref<MilestoneListItem> m_ActiveTooltip;
    int32_t m_ActiveClaimableCampaignIndex = 0;
    RoutineHandle m_Scroll;
};
