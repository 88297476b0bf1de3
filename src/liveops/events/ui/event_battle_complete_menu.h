#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/time/time_scale_manager.h"
#include "engine/text/text_settings.h"
#include "ui/animation/rizev_controller.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class RawImage;
class RectTransform;
class SceneObject;
class Sprite;
class Text;
} // namespace engine

class BonusRewardListItem;
class EventComponentMilestoneController;
class EventState;
class ItemDataListItem;
class RizevBehaviour;
class UberButton;
class VessaModelViewerContext;

/// One statistic of the event results: a heading, a value and, where the layout has one, the value it turns into.
class EventBattleStat : public engine::Behaviour, public IRizevControllerSource {
    QUOR_TYPE(EventBattleStat);

public:
    void Initialize(const std::string& heading, const std::string& stat, bool animate,
                    const Ref<engine::Sprite>& iconSprite = nullptr);
    void AnimateNewStatText(const std::string& newStat);
    /// Ends the entry at once, with the value that the stat ends on shown.
    void StopAnimation();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    Ref<engine::Text> m_HeadingText;
    Ref<engine::Text> m_StatText;
    Ref<engine::Text> m_NewStatText;
    Ref<engine::Image> m_IconImage;
    Ref<RizevController> m_IntroRizev = New<RizevController>();
    Ref<RizevController> m_NewStatRizev = New<RizevController>();
};

class EventBattleCompleteMenuData : public IMenuData {
    QUOR_TYPE(EventBattleCompleteMenuData);
};

/// The end screen of a live event's run: the hero, a message by the milestone rungs that the run's points reach, the
/// waves cleared with their bonus on the points, and the run's rewards. Game time stands still while it is open; a
/// tap skips the sequence, and a tap once it is over leaves the battle.
class EventBattleCompleteMenu : public FullscreenMenuT<EventBattleCompleteMenuData>,
                                public IBattleMenu,
                                public ISubMenu {
    QUOR_TYPE(EventBattleCompleteMenu);

public:
    /// How the reward grid is laid out for a number of rewards; no column count leaves the authored one.
    struct GridLayout {
        std::optional<int> ConstraintCount;
        engine::TextAnchor Alignment = engine::TextAnchor::MiddleCenter;

        static GridLayout For(int rewards, int maxPerRow, int maxOnScreen);
    };

    /// The number of rungs whose points `points` reaches.
    static int MessageTier(const std::vector<int32_t>& requiredPoints, int32_t points);
    /// The message key of a tier: tiers 1 to 5 have their own, and 0 or any above 5 the tier-0 message.
    const std::string& MessageKey(int tier) const;

    bool CloseOnEscapeButton() const override { return false; }
    SubMenuType CurrentSubMenu() const override { return SubMenuType::BattleComplete; }

    /// The statistics step; it starts once the opening message has played.
    void StartStats();
    void OnScreenTapped();
    void OnRewardClicked(const Ref<ItemDataListItem>& item);
    void OnModelLoaded();
    void OnRewardsAnimationComplete();

    int32_t EventPoints() const { return m_EventPoints; }
    bool StatsShown() const { return m_StatsShown; }
    bool AnimationCompleted() const { return m_AnimationCompleted; }
    bool SkippingAnimation() const { return m_SkippingAnimation; }
    const std::vector<Ref<BonusRewardListItem>>& RewardItems() const { return m_RewardItems; }
    /// The hero's picture while it is asked for or shown; empty without a model view of her.
    const Ref<VessaModelViewerContext>& ModelContext() const { return m_ModelContext; }
    /// The time-scale event that holds the battle, or the invalid handle.
    int32_t PauseHandle() const { return m_Pause.Handle(); }

protected:
    void Awake() override;
    void OnOpen(const Ref<EventBattleCompleteMenuData>& menuData) override;
    void OnClosed() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    Routine StatsAfterDelay();
    void ShowStats();
    void ShowRewards();
    void SortRewards();
    void StartExitDelay(float seconds);
    Routine ExitDelay(float seconds);
    void SetupCharacter();
    void ReleaseCharacter();
    void DestroyRewardItems();

    Ref<engine::SceneObject> m_CharacterContainer;
    Ref<engine::RawImage> m_CharacterImage;
    std::string m_CharacterDefaultStageName = "VessaBattleCompleteStage";
    std::string m_VessaAnimationName = "Event";
    Ref<VessaModelViewerContext> m_ModelContext;

    Ref<engine::Text> m_PostBattleMessageText;
    std::string m_PBMessageTier0Loc = "TXT_Event_PostBattleMessage_Tier0";
    std::string m_PBMessageTier1Loc = "TXT_Event_PostBattleMessage_Tier1";
    std::string m_PBMessageTier2Loc = "TXT_Event_PostBattleMessage_Tier2";
    std::string m_PBMessageTier3Loc = "TXT_Event_PostBattleMessage_Tier3";
    std::string m_PBMessageTier4Loc = "TXT_Event_PostBattleMessage_Tier4";
    std::string m_PBMessageTier5Loc = "TXT_Event_PostBattleMessage_Tier5";
    Ref<RizevController> m_PostBattleMessageController = New<RizevController>();

    Ref<engine::SceneObject> m_BattleStatsLayout;
    Ref<EventBattleStat> m_BattleStatWaves;
    Ref<EventBattleStat> m_BattleStatMultiplier;
    Ref<EventBattleStat> m_BattleStatePoints;

    int m_MaxRewardsPerRow = 4;
    int m_MaxRewardsOnScreen = 8;

    Ref<engine::SceneObject> m_RewardsPanel;
    Ref<RizevBehaviour> m_RewardsController;
    Ref<engine::RectTransform> m_RewardsContent;
    Ref<BonusRewardListItem> m_RewardItemTemplate;
    Ref<RizevController> m_RewardsAnimationController = New<RizevController>();

    Ref<UberButton> m_MainButton;
    float m_EnableExitButtonDelay = 2;

    std::vector<Ref<BonusRewardListItem>> m_RewardItems;
    Ref<EventState> m_EventState;
    Core::TimeScaleHold m_Pause;
    int32_t m_EventPoints = 0;
    Ref<EventComponentMilestoneController> m_EventController;

    bool m_AnimationCompleted = false;
    bool m_StatsShown = false;
    bool m_SkippingAnimation = false;
    /// Counts the exit delays started, so that only the latest one completes the sequence.
    int m_ExitDelays = 0;
};
