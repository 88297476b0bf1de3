#pragma once

#include "ui/menus/menu_kinds.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class AnalyticsCustomButtonBehaviour;
class ChapterData;
class DungeonData;
class DungeonMilestoneController;
class MilestoneRewardsWidget;
class LockingCostButton;
class UberButton;

/// Which dungeon to show, and the chapter of the main-campaign step that owns it.
struct DungeonMenuContext : IMenuData {
    DungeonMenuContext(std::string dungeonID, std::string chapterID)
        : DungeonID(std::move(dungeonID)), ChapterID(std::move(chapterID)) {}

    std::string DungeonID;
    std::string ChapterID;
};

/// One dungeon, over its map: its name, how many floors are done, and a play button with the cost of the floor that
/// the map has selected. Play on an open floor starts a dungeon run of that floor's chapter.
class DungeonMenu : public FullscreenMenuT<DungeonMenuContext> {
    QUOR_TYPE(DungeonMenu);

public:
    using Context = DungeonMenuContext;

    static constexpr const char* FLOOR_TOOLTIP_TITLE_LOC = "ToolTip_Title_Dungeon_Floor";
    static constexpr const char* FLOOR_TOOLTIP_DESC_LOC = "ToolTip_Desc_Dungeon_Floor";

    /// Follows the map's selection.
    void UpdatePlayButton();
    /// The play button's lock check: a chapter node, or a floor that is not locked.
    bool IsPlayableFloorSelected() const;
    void OnPlayClicked();
    void StartBattleForChapter(const std::string& uuid);
    void StartBattleForDungeon(const std::string& uuid);
    void OnAffordFail();
    void OnLockedFloor();
    void OnDungeonFloorButton();
    void OnDungeonHowToButton();
    void OnDungeonInfoButton();

    const Ref<ChapterData>& SelectedBattleChapterData() const { return m_SelectedBattleChapterData; }

private:
    void Awake() override;
    void OnOpen(const Ref<Context>& context) override;
    void OnRefocused() override;
    void OnDefocused() override;
    void OnClosed() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;

    /// The chapter of the selected floor, or the parent chapter for the chapter node; none without a selection.
    Ref<ChapterData> SelectedChapter() const;
    void ShowProgress();

    Ref<engine::Text> m_ChapterName;
    Ref<engine::Text> m_ChapterProgressText;
    Ref<engine::Image> m_ProgressBarFill;
    Ref<LockingCostButton> m_PlayButton;
    Ref<UberButton> m_DungeonHowToButton;
    Ref<UberButton> m_DungeonFloorButton;
    Ref<UberButton> m_DungeonInfoButton;
    std::string m_DungeonFloorIcon;
    std::string m_HowToGroup;
    Ref<MilestoneRewardsWidget> m_MilestoneWidget;
    Ref<AnalyticsCustomButtonBehaviour> m_BackButtonAnalaytics;
    Ref<DungeonMilestoneController> m_MilestoneController;
    Ref<ChapterData> m_ChapterData;
    Ref<DungeonData> m_DungeonData;
    Ref<ChapterData> m_SelectedBattleChapterData;
};
