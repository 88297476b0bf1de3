/*
 * Declares a popup that is also an account property context, so analytics and challenge conditions
 * can be handed the menu itself and read its const getters. Control comes in through the public
 * drawing and completion calls, while status cards and the model viewer context report back
 * through SetActiveTooltip and SetAnimator. Fields registered in the source file describe the
 * layout; the rest is state that lasts between redraws or while the model is shown.
 */
#pragma once

#include <vector>

#include "account/account_property_context.h"
#include "core/localization/timer_text.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Animator;
class RawImage;
class Text;
class Transform;
} // namespace engine

class Inventory;
struct WorkshopInfo;
class UberButton;
class WorkshopProbabilityWidget;
class WorkshopRewardItem;
class WorkshopModelViewerContext;
class WorkshopStatusCard;

/// The popup of the workshop: the countdown of the current cycle and its bar, a card per status, the item the cycle
/// makes, what waits to be collected with the collect button, and the odds of each gear type. It keeps no workshop
/// state: it redraws from the workshop service's info whenever new info is routed, and asks the service to collect.
class WorkshopMenu : public PopupMenuT<NullMenuData>, public IAccountPropertyContext {
    QUOR_TYPE(WorkshopMenu);

public:
    // Shown when the collect button is pressed with nothing to collect.
    static constexpr const char* WORKSHOP_REWARDS_TOOLTIP_ID = "TXT_Workshop_RewardsUnavailable_Description";

    bool CloseOnBackgroundClicked() const override { return true; }
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

    // Handles WorkshopInfoUpdated and is called directly on open; `data` must not be null.
    void OnInfoReceived(const Ref<WorkshopInfo>& data);
    void UpdateCycleProgressBarTimerText(int secondsLeft);
    void StartCompleteSequence();
    Routine CompleteSequence();
    static TimerTextData SecondsToTimerTextData(int seconds);

    const Ref<WorkshopProbabilityWidget>& GearSelectionInfoPopup() const { return m_GearSelectionInfoPopup; }
    const Ref<WorkshopStatusCard>& ActiveTooltip() const { return m_ActiveTooltip; }
    // Cards set themselves here on opening and null on closing, which keeps the menu to one open
    // tooltip.
    void SetActiveTooltip(const Ref<WorkshopStatusCard>& card) { m_ActiveTooltip = card; }
    void SetAnimator(const Ref<engine::Animator>& animator) { m_ModelViewerAnimator = animator; }

    /// The values that analytics and challenges read.
    int Set() const;
    int Cycle() const;
    float CycleRate() const;
    std::string GearType() const;
    std::string GearID() const;
    // Returned by value, so callers must include the full Inventory type; the copy is unaffected
    // by later info.
    Inventory Rewards() const;
    static std::string UUID();

private:
    void OnInitialize() override;
    void OnOpen(const Ref<NullMenuData>& data) override;
    void OnClosed() override;
    void OnRefocused() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;

    void UpdateProgressBarAnimation();
    void UpdateStatusState();
    void CreateStatusCards(const std::vector<std::string>& statusList);
    void CreateRewardItems(const Inventory& currentItems);
    void UpdateNextRewardItem(const std::string& nextRewardID);
    // Must run before the Create methods, which append to the two lists.
    void CleanUp();
    void PushModelContext();
    void PopModelContext();
    void OnModelLoaded();

    void OnClaimButton();
    void OnHowToButton();
    void OnGearSelectionInfoButton();
    void OnGearSelectionInfoCloseButton();

    // May be null, in which case no handler is registered.
    Ref<UberButton> m_HowToButton;
    std::string m_HowToGroup;
    Ref<engine::RawImage> m_ModelViewerImage;
    std::string m_DefaultStatusStageName = "WorkShopStage";
    Ref<engine::Transform> m_StatusParent;
    Ref<WorkshopStatusCard> m_StatusExample;
    Ref<engine::Text> m_CycleTimerText;
    Ref<WorkshopRewardItem> m_NextReward;
    Ref<UberButton> m_GearSelectionInfoButton;
    Ref<UberButton> m_GearSelectionCloseInfoButton;
    Ref<WorkshopProbabilityWidget> m_GearSelectionInfoPopup;
    Ref<engine::Transform> m_RewardItemParent;
    Ref<engine::Text> m_NoRewardsText;
    Ref<WorkshopRewardItem> m_RewardItemExample;
    Ref<UberButton> m_CollectButton;
    // Not a registered field: it comes from SetAnimator and is null until the stage stands.
    Ref<engine::Animator> m_ModelViewerAnimator;
    Ref<RizevController> m_ProgressBarInProgressController = New<RizevController>();
    Ref<RizevController> m_BuffedController = New<RizevController>();
    Ref<RizevController> m_DebuffedController = New<RizevController>();
    // Seconds between the start of the completion animation and the request for new state.
    float m_CompleteAnimDuration = 1;
    Ref<RizevController> m_CompleteController = New<RizevController>();
    // The copies made for the present info; CleanUp destroys their scene objects before clearing
    // the lists.
    std::vector<Ref<WorkshopRewardItem>> m_WorkshopRewardItemList;
    std::vector<Ref<WorkshopStatusCard>> m_WorkshopStatusCardList;
    TimerTextHelper m_CycleTimerTextHelper;
    Ref<WorkshopStatusCard> m_ActiveTooltip;
    // Null while this menu has nothing on the model viewer.
    Ref<WorkshopModelViewerContext> m_ModelViewerContext;
};
