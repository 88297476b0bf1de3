#pragma once

#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class Text;
} // namespace engine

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

    const Ref<CampaignData>& SelectedCampaignData() const { return m_Campaign; }
    Ref<TooltipData> GetTooltipData() const;
    void SetChapter(const Ref<CampaignData>& campData);
    bool IsChapterAvailable() const;
    /// Starts a run of the selected campaign's chapter; the UUID is the consumables popup's, when it chose for it.
    void StartBattle(const std::string& consumablesMenuUUID);
    // TODO(run/chapters): OnBattleComplete with the BattleType and DungeonChapterID that it remembers, for the dungeon
    // menu.

private:
    void Awake() override;
    void OnOpen(const Ref<Context>& menuData) override;
    void OnRefocused() override { UpdateChapter(); }
    void OnCloseOnEscapeButton() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;

    void SelectCampaign(const std::string& campaignID);
    void UpdateChapter();

    void OnPlay();
    void OnUnlockFail();
    void OnChallenges();
    void OnWorkshop();
    void OnAccountSettings();

    std::string m_TooltipDataID;
    Ref<LockingCostButton> m_PlayButton;
    Ref<engine::Text> m_PlayButtonText;
    Ref<engine::Image> m_VessaIndicatorIcon;
    Ref<UberButton> m_AccountSettingsButton;
    Ref<MainHubLockedButton> m_ChallengesButton;
    Ref<MainHubLockedButton> m_WorkshopButton;
    // TODO(run): m_VorrelsButton, which opens the chapter's dungeon.
    // TODO(liveops): the buttons of the mail, the milestones, the daily reward and the tasks.
    // TODO(store): m_CarouselButton.
    Ref<AnalyticsCustomButtonBehaviour> m_AnalyticsButton;
    Ref<QuitGameHandler> m_QuitGameHandler;
    Ref<IRequirementChecker> m_RequirementChecker;
    Ref<CampaignData> m_Campaign;
};
