#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "ui/animation/rizev_controller.h"

namespace engine {
class RectTransform;
class ScrollView;
} // namespace engine

class EdgeMask;
class IMilestoneController;
class InventoryTransaction;
class MilestoneListItem;
class SpriteLoaderBehaviour;
class TooltipMenuData;
class UberButton;

/// One milestone track as a strip that scrolls sideways: a reward item for each row over a bar segment that fills as
/// the points near the row, the last row pinned at the end, a collect button for the next claimable reward, arrows,
/// and a points icon with its tooltip. It asks only the track's controller, so it serves every kind of track.
class MilestoneRewardsWidget : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(MilestoneRewardsWidget);

public:
    static constexpr int32_t MILESTONES_STAGGERED_SCROLL_COUNT = 3;
    static constexpr int32_t MILESTONES_SCROLL_COUNT = 1;

    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    /// Rebuilds the strip for the track; the items fill over the next frames.
    virtual void Setup(const Ref<IMilestoneController>& controller);
    void OnRefocused();
    void OnDefocused();
    void PlayIdleOnHighestReward();
    void CleanUp();
    /// The claim button on the next claimable reward, scrolled into view; else the first unclaimed reward in view.
    void ShowNextClaimButton();

    const Ref<IMilestoneController>& Controller() const { return m_Controller; }
    const std::vector<Ref<MilestoneListItem>>& MilestoneRewardItems() const { return m_MilestoneRewardItems; }
    const std::vector<Ref<engine::SceneObject>>& ProgressBarContainers() const { return m_ProgressBarContainers; }
    bool IsStaggered() const { return m_IsStaggered; }
    int32_t LeftmostMilestoneIndex() const { return m_LeftmostMilestoneIndex; }
    int32_t RightmostMilestoneIndex() const { return m_RightmostMilestoneIndex; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine SetupRoutine();
    Routine FillRoutine(float stepTime);
    Routine ScrollRoutine(Vector2 target);
    void BuildItems();
    Ref<engine::SceneObject> MakeProgressBar();
    void SizeStrip();
    void PlayIdles();
    Ref<MilestoneListItem> NextClaimableItem() const;
    void ScrollToMilestone(const Ref<engine::RectTransform>& milestoneRect);
    void ScrollToIndex(int32_t index);
    void OnScrolled(Vector2 position);
    void OnCollect();
    void OnLeftArrow();
    void OnRightArrow();
    void OnProgressBarButton();
    void OnInventoryUpdated(const Ref<InventoryTransaction>& transaction);

    Ref<engine::SceneObject> m_ProgressBarTemplate;
    Ref<UberButton> m_ProgressBarButton;
    Ref<SpriteLoaderBehaviour> m_ProgressBarSpriteLoader;
    Ref<engine::ScrollView> m_Scrollview;
    Ref<engine::RectTransform> m_ScrollContent;
    Ref<engine::RectTransform> m_ScrollableBar;
    Ref<engine::Transform> m_MilestonesParent;
    Ref<engine::Transform> m_MilestonesStaggeredParent;
    Ref<engine::Transform> m_ProgressBarStaggeredParent;
    Ref<engine::RectTransform> m_Bounds;
    Ref<EdgeMask> m_EdgeMaskTemplate;
    Ref<UberButton> m_CollectButton;
    Ref<MilestoneListItem> m_MilestoneTemplate;
    Ref<MilestoneListItem> m_MilestoneTopTemplate;
    Ref<MilestoneListItem> m_MilestoneBottomTemplate;
    Ref<MilestoneListItem> m_FinalMilestone;
    Ref<UberButton> m_LeftIndicator;
    Ref<UberButton> m_RightIndicator;

    bool m_IsStaggered = false;
    float m_MilestoneRewardOffset = 375;
    float m_StaggeredMilestoneRewardOffset = 255;
    Ref<RizevController> m_AnimateProgressBarController = New<RizevController>();
    Ref<RizevController> m_LeftIndicatorRizevController = New<RizevController>();
    Ref<RizevController> m_RightIndicatorRizevController = New<RizevController>();
    Ref<RizevController> m_LeftFadeOutController = New<RizevController>();
    Ref<RizevController> m_LeftFadeInController = New<RizevController>();
    Ref<RizevController> m_RightFadeOutController = New<RizevController>();
    Ref<RizevController> m_RightFadeInController = New<RizevController>();

    Ref<IMilestoneController> m_Controller;
    std::vector<Ref<MilestoneListItem>> m_MilestoneRewardItems;
    /// The item made from the final template, which is itself never set up and stays hidden.
    Ref<MilestoneListItem> m_FinalMilestoneItem;
    std::vector<Ref<engine::SceneObject>> m_ProgressBarContainers;
    int32_t m_LeftmostMilestoneIndex = 0;
    int32_t m_RightmostMilestoneIndex = 0;
    Ref<TooltipMenuData> m_TooltipMenuData;
    float m_ProgressBarValue = 0;
    float m_Points = 0;
    RoutineHandle m_Scroll;
};
