#pragma once

#include <string>

#include "core/time/time_scale_manager.h"
#include "ui/menus/menu_kinds.h"

namespace engine {
class RawImage;
class SceneObject;
} // namespace engine

class BattleCompleteSubmenu;
class VessaModelViewerContext;
class PlayerAbilitiesWidget;
class ReviveSubmenu;
class UberButton;

/// How a run came to its end screen.
class BattleCompleteMenuData : public IMenuData {
    QUOR_TYPE(BattleCompleteMenuData);

public:
    BattleCompleteMenuData() = default;
    BattleCompleteMenuData(bool chapterComplete, bool canRevive)
        : ChapterComplete(chapterComplete), CanRevive(canRevive) {}

    /// The run cleared its chapter or floor.
    bool ChapterComplete = false;
    /// A revive may be offered.
    bool CanRevive = false;
};

/// The screen that ends a run, or interrupts it at the hero's death: the revive offer first when one may be made, the
/// results otherwise. The battle stands still while it is open, and its main-menu button ends the run.
class BattleCompleteMenu : public FullscreenMenuT<BattleCompleteMenuData>, public IBattleMenu, public ISubMenu {
    QUOR_TYPE(BattleCompleteMenu);

public:
    bool CloseOnEscapeButton() const override { return false; }
    SubMenuType CurrentSubMenu() const override;

    /// Leaves the revive offer for the results. The record is not kept.
    void SetupBattleCompleteSubmenu(const Ref<BattleCompleteMenuData>& data);
    void PlayReviveAnimation();
    void UpdateModelAnimation(const std::string& name);
    /// Brings the hero back and lets the battle go on; the template runs it once the revive has been shown.
    void HandleRevive();
    void PauseReviveCountdown(bool pause);
    /// Lets go of the hero's picture.
    void CleanUp();
    void OnMainMenuButtonClicked();

    const Ref<RizevController>& CloseReviveSubmenu() const { return m_CloseReviveSubmenu; }
    const Ref<BattleCompleteSubmenu>& Results() const { return m_BattleCompleteSubmenu; }
    const Ref<::ReviveSubmenu>& Revive() const { return m_ReviveSubmenu; }
    const Ref<UberButton>& MainMenuButton() const { return m_MainMenuButton; }
    /// The time-scale event that holds the battle, or the invalid handle.
    int32_t PauseHandle() const { return m_Pause.Handle(); }

protected:
    void Awake() override;
    void OnOpen(const Ref<BattleCompleteMenuData>& menuData) override;
    void OnFinishedOpening() override;
    void OnClosing() override;
    void OnClosed() override;
    void OnRefocused() override;
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

private:
    void OnReviveShown();
    void ShowResults();
    void SetupCharacter(const std::string& animation);
    void ShowCharacter();

    Ref<RizevController> m_OpenBattleCompleteSubmenu = New<RizevController>();
    Ref<RizevController> m_CloseBattleCompleteSubmenu = New<RizevController>();
    Ref<RizevController> m_OpenReviveSubmenu = New<RizevController>();
    Ref<RizevController> m_CloseReviveSubmenu = New<RizevController>();
    Ref<UberButton> m_MainMenuButton;
    Ref<engine::SceneObject> m_CharacterContainer;
    Ref<engine::RawImage> m_CharacterImage;
    std::string m_CharacterVictoryStageName = "VessaVictoryStage";
    std::string m_CharacterDefeatStageName = "VessaReviveStage";
    std::string m_CharacterStageToUse;
    std::string m_ReviveTimeOutAnimName = "ReviveTimeOut";
    std::string m_ReviveAnimName = "Revive";
    std::string m_VictoryAnimationName = "Victory";
    std::string m_DefeatAnimationName = "Defeat";
    std::string m_AnimationToUse;
    std::string m_DefeatOneShotName = "mus_lose";
    std::string m_VictoryOneShotName = "mus_win_shorter";
    Ref<::ReviveSubmenu> m_ReviveSubmenu;
    Ref<BattleCompleteSubmenu> m_BattleCompleteSubmenu;
    Ref<PlayerAbilitiesWidget> m_PlayerAbilitiesWidget;
    std::string m_UnlockTokenRevive;
    Ref<VessaModelViewerContext> m_ModelContext;
    Core::TimeScaleHold m_Pause;
};

/// The end screen of a dungeon floor, with a template of its own.
class DungeonBattleCompleteMenu : public BattleCompleteMenu {
    QUOR_TYPE(DungeonBattleCompleteMenu);
};
