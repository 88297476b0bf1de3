#pragma once

#include <vector>

#include "core/states/game_state_message.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Text;
}

class CampaignBaseData;
class CampaignData;
class ChapterRelicsWidget;
class DungeonData;
class IRequirementChecker;
class SpriteLoaderBehaviour;
class UberButton;
class UpgradeWidget;

/// What an unlocked menu announces.
class BaseUnlockedMenuData : public IMenuData {
public:
    explicit BaseUnlockedMenuData(Ref<CampaignBaseData> data) : m_Data(std::move(data)) {}

    Ref<CampaignBaseData> m_Data;
};

class ChapterUnlockedMenuData : public BaseUnlockedMenuData {
public:
    explicit ChapterUnlockedMenuData(const Ref<CampaignData>& data);

    Ref<CampaignData> m_CampaignData;
};

class DungeonUnlockedMenuData : public BaseUnlockedMenuData {
public:
    explicit DungeonUnlockedMenuData(const Ref<DungeonData>& data);

    Ref<DungeonData> m_DungeonData;
};

/// Announces once, full screen, a campaign step or a dungeon that has become available. At the end of every change
/// of game state it queues a menu for each that was not announced yet; the opening records it as seen in the
/// account's preferences.
class BaseUnlockedMenu : public FullscreenMenuT<BaseUnlockedMenuData>, public IQueueableMenu {
    QUOR_TYPE(BaseUnlockedMenu);

public:
    const std::string& CampaignID() const { return m_CampaignID; }
    void SetCampaignID(std::string id) { m_CampaignID = std::move(id); }
    /// The suffix of the seen flag.
    virtual std::string UnlockedMenuSeenID() const { return {}; }
    virtual void OnGameStateTransition(const GameStateMessage::StateChange& change) {}
    static bool UnlockedSeen(std::string_view id);
    /// Finishes the open animation while it plays, else closes.
    void CloseClicked() override;
    void OnDequeued() override {}

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnOpen(const Ref<BaseUnlockedMenuData>& data) override;
    void OnRefocused() override { OnOpen(MenuData()); }
    /// A step may wait in the queue more than once, as each change of state looks again until its menu opens; only
    /// the first of those opens.
    bool CanOpen(const Ref<BaseUnlockedMenuData>& data, Ref<MenuOpenFail>& fail) override;
    /// The step whose seen flag a record stands for.
    virtual std::string CampaignIDOf(const BaseUnlockedMenuData& data) const { return {}; }
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;
    bool SeenFlagSet() const { return UnlockedSeen(m_CampaignID + UnlockedMenuSeenID()); }

    Ref<engine::Text> m_HeaderText;
    Ref<SpriteLoaderBehaviour> m_LevelArt;
    Ref<IRequirementChecker> m_RequirementChecker;

private:
    std::string m_CampaignID;
};

/// A campaign step that has opened: its number, chapter name and picture, and the abilities that it brings.
class ChapterUnlockedMenu : public BaseUnlockedMenu {
    QUOR_TYPE(ChapterUnlockedMenu);

public:
    std::string UnlockedMenuSeenID() const override { return "_CampaignUnlockedMenuSeen"; }
    void OnGameStateTransition(const GameStateMessage::StateChange& change) override;
    void SetupAbilities();
    /// The ability cards made so far; those beyond the step's rows are hidden.
    const std::vector<Ref<UpgradeWidget>>& AbilityCards() const { return m_ChapterAbilities; }

protected:
    std::string CampaignIDOf(const BaseUnlockedMenuData& data) const override;

private:
    void OnOpen(const Ref<BaseUnlockedMenuData>& data) override;

    Ref<ChapterRelicsWidget> m_ChapterRelicsWidget;
    Ref<UpgradeWidget> m_AbilityTemplate;
    std::vector<Ref<UpgradeWidget>> m_ChapterAbilities;
    Ref<CampaignData> m_CampaignData;
};

/// A dungeon that has opened: its step's number, chapter name and picture, and how many floors it has.
class DungeonUnlockedMenu : public BaseUnlockedMenu {
    QUOR_TYPE(DungeonUnlockedMenu);

public:
    static constexpr const char* FLOORS_LOC = "TXT_DungeonUnlock_Popup_Desc";
    static constexpr const char* FLOOR_TOOLTIP_TITLE_LOC = "ToolTip_Title_Dungeon_Floor";
    static constexpr const char* FLOOR_TOOLTIP_DESC_LOC = "ToolTip_Desc_Dungeon_Floor";

    std::string UnlockedMenuSeenID() const override { return "_DungeonUnlockedMenuSeen"; }
    void OnGameStateTransition(const GameStateMessage::StateChange& change) override;
    void OnDungeonTooltipButton();

protected:
    std::string CampaignIDOf(const BaseUnlockedMenuData& data) const override;

private:
    void Awake() override;
    void OnOpen(const Ref<BaseUnlockedMenuData>& data) override;

    Ref<engine::Text> m_AreasUnlockedText;
    std::string m_DungeonFloorTooltipIcon;
    Ref<UberButton> m_DungeonToolTipButton;
    Ref<DungeonData> m_DungeonData;
};
