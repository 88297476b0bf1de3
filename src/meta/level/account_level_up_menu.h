#pragma once

#include <vector>

#include "engine/base/event.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

class AccountLevelData;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserDisplaySummaryEntry;
class LevelUpExperienceBar;
class UberButton;

class AccountLevelUpMenuData : public IMenuData {
public:
    explicit AccountLevelUpMenuData(int previousLevelIndex) : PreviousLevelIndex(previousLevelIndex) {}

    /// The level index before the step shown.
    int PreviousLevelIndex = 0;
};

/// One step of the account level, full screen: the old and the new level number, the rewards that reaching the new
/// level pays, and the experience bar. It waits in the menu queue, and its opening counts the step as seen.
///
/// The rewards shown are the fixed contents of the dispenser of the level reached, which is the one that the run
/// granted with the level key; rolling a dispenser again for show would list items that were never given.
class AccountLevelUpMenu : public FullscreenMenuT<AccountLevelUpMenuData>, public IQueueableMenu {
    QUOR_TYPE(AccountLevelUpMenu);

public:
    using OnShownDelegate = Event<int>;

    /// Raised with the previous level index of each step, once it has been counted as seen.
    static OnShownDelegate& OnLevelUpSequenceShown();

    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;
    void OnDequeued() override;

private:
    void Awake() override;
    void OnOpen(const Ref<AccountLevelUpMenuData>& data) override;
    void OnRefocused() override;
    void OnFinishedOpening() override;
    Ref<IGameMenuDisplayHandler> GetDisplayHandler() override;

    void CleanUp();
    static void ResetLevelText(const Ref<engine::Text>& levelText, Vector3 scale, float alpha);
    void CreateListItem(const Ref<ItemDispenserDisplaySummaryEntry>& entry);
    void OnListItemClicked(const Ref<ItemDispenserDisplayEntryWidget>& item);
    void OnConfirmButtonClicked();

    Ref<RizevController> m_NewLevelTextRizevController = New<RizevController>();
    Ref<RizevController> m_OldLevelTextRizevController = New<RizevController>();
    Ref<engine::Text> m_OldLevelText;
    Ref<engine::Text> m_NewLevelText;
    Ref<ItemDispenserDisplayEntryWidget> m_ItemExample;
    Ref<engine::Transform> m_ItemParent;
    Ref<UberButton> m_ConfirmButton;
    Ref<LevelUpExperienceBar> m_ExperienceBar;
    Vector3 m_StartScaleNewText{1.0f};
    Vector3 m_StartScaleOldText{1.0f};
    Ref<AccountLevelData> m_AccountLevelData;
    std::vector<Ref<ItemDispenserDisplayEntryWidget>> m_ListItems;
};
