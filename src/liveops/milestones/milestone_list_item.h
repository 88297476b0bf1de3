#pragma once

#include <string>
#include <vector>

#include "core/util/min_max.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"
#include "liveops/events/event_message.h"
#include "ui/animation/rizev_controller.h"
#include "ui/widgets/quantity_text.h"

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

class IMilestoneController;
class IMilestoneRewardData;
class ItemDispenserDisplaySummaryEntry;
class MilestoneMenu;
class SpriteLoaderBehaviour;
class UberButton;

/// A reward of a milestone track: its picture, name and quantity, a bubble that holds either its tooltip or its claim
/// button, and the looks of a claimable, highlighted and claimed reward.
class BaseMilestoneListItem : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(BaseMilestoneListItem);

public:
    virtual void ClaimMilestone() = 0;
    virtual void UpdateDescription(bool completed) = 0;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    /// The bubble with the description, closing by itself after `AutoCloseTooltipTime`.
    virtual void ShowToolTipPopup();
    /// The bubble with the claim button.
    virtual void ShowClaimButtonPopup();
    virtual void HideTooltipPopup();
    virtual void HideButtonPopup();
    /// The check mark over an emptied item.
    virtual void SetCompleted();
    /// The bubble opens towards the left, for items near the right edge.
    void SetupRightsideTooltip();

    bool IsClaimButtonActive() const { return m_ClaimButtonActive; }
    bool IsTooltipOpen() const { return m_TimerActive; }

protected:
    void Update() override;
    /// Dresses the item in the entry's look; `quantity` is shown in the range's text form.
    void BaseSetup(const Ref<ItemDispenserDisplaySummaryEntry>& entry, const MinMax& quantity);
    void CloseTooltip();

    Ref<engine::Image> m_PrimaryImage;
    Ref<engine::Image> m_RewardImage;
    Ref<engine::Image> m_SecondaryImage;
    Ref<engine::Text> m_NameText;
    Ref<UberButton> m_Button;
    Ref<engine::Text> m_QuantityText;
    std::string m_QuantityTextFormat;
    Ref<engine::SceneObject> m_TooltipPopup;
    Ref<engine::SceneObject> m_TooltipPip;
    Ref<UberButton> m_TooltipCloseButton;
    Ref<engine::SceneObject> m_ButtonHolder;
    Ref<UberButton> m_ClaimButton;
    Ref<engine::SceneObject> m_DescriptionHolder;
    Ref<engine::Text> m_TooltipTextTitle;
    Ref<engine::Text> m_ToolTipDescriptionText;
    Ref<engine::Text> m_TooltipPoints;
    Ref<engine::SceneObject> m_Checkmark;
    Ref<SpriteLoaderBehaviour> m_MilestonePointIcon;
    Ref<engine::Image> m_Background;

    Color m_GreenBackgroundColor{71 / 255.0f, 186 / 255.0f, 26 / 255.0f, 1};
    Color m_BlackBackgroundColor{71 / 255.0f, 186 / 255.0f, 26 / 255.0f, 1};
    Ref<RizevController> m_MilestoneItemController = New<RizevController>();
    Ref<RizevController> m_CollectableMilestoneItemController = New<RizevController>();
    Ref<RizevController> m_CompleteMilestoneItemController = New<RizevController>();
    Ref<RizevController> m_HighestRewardIdle = New<RizevController>();
    Ref<RizevController> m_ClaimableRewardIdle = New<RizevController>();
    float m_GearSizePercentage = 100;
    float m_WeaponSizePercentage = 100;
    float m_OutfitSizePercentage = 100;
    Vector2 m_GearOffset{0, 0};
    Vector2 m_WeaponOffset{0, 0};
    Vector2 m_OutfitOffset{0, 0};
    Color m_CommonColor{0, 0, 0, 1};
    Color m_UncommonColor{0, 0, 0, 1};
    Color m_RareColor{0, 0, 0, 1};
    Color m_EpicColor{0, 0, 0, 1};
    Color m_LegendaryColor{0, 0, 0, 1};
    float AutoCloseTooltipTime = 3;

    float m_Timer = 0;
    bool m_TimerActive = false;
    bool m_ClaimButtonActive = false;
    std::optional<QuantityText> m_Quantity;
    Ref<ItemDispenserDisplaySummaryEntry> m_DisplayEntry;

private:
    void SizeImageBySource(const ItemDispenserDisplaySummaryEntry& entry);
};

/// A reward of a milestone strip, claimed through its track's controller; or, in the campaign milestone menu, a reward
/// of a campaign, claimed through the campaign milestone service.
class MilestoneListItem : public BaseMilestoneListItem {
    QUOR_TYPE(MilestoneListItem);

public:
    /// The first tile of the row's dispenser; none when it shows nothing.
    static Ref<ItemDispenserDisplaySummaryEntry> GetDisplayEntry(const IMilestoneRewardData& data);

    /// The strip's form.
    virtual void Setup(const Ref<IMilestoneRewardData>& data, const Ref<IMilestoneController>& controller,
                       int32_t index, bool isStaggered);
    /// The campaign milestone menu's form, without a controller.
    void Setup(const Ref<ItemDispenserDisplaySummaryEntry>& displayEntry, const MinMax& quantity,
               const Ref<IMilestoneRewardData>& data);

    void ClaimMilestone() override;
    void UpdateDescription(bool completed) override;
    void ShowToolTipPopup() override;
    void HideTooltipPopup() override;
    virtual void OnClaimButton() { ClaimMilestone(); }
    virtual void OnClaimed();
    virtual void PlayHighestRewardIdle();
    virtual void PlayClaimableIdle();
    virtual void HideAllTooltips();

    void CheckClaimedStatus();
    void PlaySetCompleted();
    /// Plays the segment's fill from 0 to the value, unless that value was the last played.
    void PlayProgressBarAnimation(float newValue, float animationTime);
    void SetProgressBar(const Ref<engine::SceneObject>& progressBar);

    const Ref<IMilestoneRewardData>& MilestoneData() const { return m_MilestoneData; }
    const Ref<engine::RectTransform>& MilestoneRect() const { return m_MilestoneRect; }
    int32_t MilestoneAnalyticsIndex() const { return m_MilestoneAnalyticsIndex; }
    const Ref<engine::SceneObject>& ProgressBar() const { return m_ProgressBar; }
    float ProgressBarValue() const { return m_ProgressBarValue; }

protected:
    void Awake() override;
    void OnDestroy() override;

    Ref<IMilestoneRewardData> m_MilestoneData;
    Ref<IMilestoneController> m_Controller;
    std::string m_CrateImageID = "MilestoneCrate_Render";
    std::string m_TooltipDescriptionLoc = "TXT_CampaignMilestoneTooltipDescription";
    std::string m_ClaimedTooltipDescriptionLoc = "TXT_CampaignMilestoneClaimedTooltipDescription";
    Ref<RizevController> m_AnimateProgressBarController = New<RizevController>();
    Ref<engine::RectTransform> m_MilestoneRect;
    Ref<engine::SceneObject> m_ProgressBar;
    bool m_IsStaggered = false;
    Ref<MilestoneMenu> m_MilestoneMenu;
    int32_t m_MilestoneAnalyticsIndex = 0;
    float m_ProgressBarValue = 0;

private:
    void OnMilestoneRewardClaimed(const NullMessageData&);
    void OnCampaignClaimSucceeded();
    void OnCampaignClaimFailed();
};

/// The last reward of a strip, pinned at its end.
class MilestoneFinalListItem : public MilestoneListItem {
    QUOR_TYPE(MilestoneFinalListItem);

public:
    void Setup(const Ref<IMilestoneRewardData>& data, const Ref<IMilestoneController>& controller, int32_t index,
               bool isStaggered) override;

private:
    std::string m_FinalRewardLoc = "TXT_FinalReward";
    Ref<engine::Text> m_FinalRewardText;
};
