#pragma once

#include "engine/scene/routine.h"
#include "run/battle_context.h"
#include "store/purchases/store_message.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class AccountBattleState;
class AnalyticsCustomButtonBehaviour;
class CampaignData;
class IRequirementChecker;
class LockingCostButton;
class MainHubLockedButton;
class QuitGameHandler;
class TooltipData;

/// Names the campaign to show. An empty or unknown ID means the furthest that the player has reached.
struct MainHubMenuContext : IMenuData {
    explicit MainHubMenuContext(std::string campaignID = {}) : CampaignID(std::move(campaignID)) {}

    std::string CampaignID;
};

/// The home screen between runs: the selected chapter, its play button, and the ways into the other features.
class MainHubMenu : public FullscreenMenuT<MainHubMenuContext> {
    QUOR_TYPE(MainHubMenu);

public:
    using Context = MainHubMenuContext;

    /// Takes the home screen and the dungeon menu out of the scene while a battle runs, so that nothing of theirs
    /// (their input blockers among them) lives under it, and puts them back for the hub. Either does nothing for
    /// menus that are not loaded.
    static void SetActiveInHub(bool active);

    const Ref<CampaignData>& SelectedCampaignData() const { return m_Campaign; }
    Ref<TooltipData> GetTooltipData() const;
    void SetChapter(const Ref<CampaignData>& campData);
    bool IsChapterAvailable() const;
    /// Starts a run of the selected campaign's chapter; the UUID is the consumables popup's, when it chose for it.
    void StartBattle(const std::string& consumablesMenuUUID);
    /// The kind of the last finished run and, after a dungeon run, the chapter of the step that owns the dungeon, so
    /// that the return to the hub can land in the dungeon menu.
    BattleContext::BattleType BattleType() const { return m_BattleType; }
    const std::string& DungeonChapterID() const { return m_DungeonChapterID; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<Context>& menuData) override;
    void OnRefocused() override;
    void OnCloseOnEscapeButton() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;

    void SelectCampaign(const std::string& campaignID);
    void UpdateChapter();

    void OnPlay();
    void OnVorrelsButtonPressed();
    void OnBattleComplete(const AccountBattleState& data);
    void OnAffordFail();
    void OnUnlockFail();
    void OnChallenges();
    void OnDailyReward();
    void OnCarousel();
    /// Shows the carousel button while the popup has a card to show. The hub asks again whenever the offers may
    /// have changed under it: on regaining focus, after each store refresh and purchase, and when the first of the
    /// shown cards runs out of time.
    void UpdateCarouselButton();
    void OnStoreRefreshed(const StoreMessage::Refresh&) { UpdateCarouselButton(); }
    void OnStorePurchase(const StoreMessage::ItemPurchase&) { UpdateCarouselButton(); }
    Routine UpdateCarouselButtonAfter(float seconds);
    void OnWorkshop();
    void OnTasks();
    void OnCampaignMilestones();
    void OnMail();
    void OnAccountSettings();

    std::string m_TooltipDataID;
    Ref<LockingCostButton> m_PlayButton;
    Ref<engine::Text> m_PlayButtonText;
    Ref<engine::Image> m_VessaIndicatorIcon;
    Ref<UberButton> m_AccountSettingsButton;
    Ref<MainHubLockedButton> m_ChallengesButton;
    Ref<MainHubLockedButton> m_WorkshopButton;
    Ref<MainHubLockedButton> m_TasksButton;
    Ref<UberButton> m_VorrelsButton;
    Ref<UberButton> m_DailyRewardButton;
    Ref<UberButton> m_MailButton;
    Ref<UberButton> m_CarouselButton;
    Ref<UberButton> m_CampaignMilestonesButton;
    Ref<AnalyticsCustomButtonBehaviour> m_AnalyticsButton;
    Ref<QuitGameHandler> m_QuitGameHandler;
    Ref<IRequirementChecker> m_RequirementChecker;
    Ref<CampaignData> m_Campaign;
    RoutineHandle m_CarouselTimer;
    BattleContext::BattleType m_BattleType = BattleContext::BattleType::Undefined;
    std::string m_DungeonChapterID;
};
