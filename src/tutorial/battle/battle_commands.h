#pragma once

#include <string>

#include "tutorial/engine/tutorial_commands.h"

class BattleHUDMenu;

/// Hides the battle HUD's pause button for as long as the step lasts.
class TutorialDisableBattleHudElementsCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialDisableBattleHudElementsCommand);

public:
    void Execute() override;
    void CleanUp() override;

private:
    Ref<BattleHUDMenu> m_Menu;
};

/// Makes the NPC manager forget that the player stands near that NPC.
class TutorialRemoveNearNpcCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialRemoveNearNpcCommand);

public:
    void Execute() override;
    void CleanUp() override {}

private:
    std::string m_NpcToRemove;
};

/// Holds the revive countdown of the battle-complete menu while the step lasts.
class PauseReviveCountdownCommand : public TutSuite::Command {
    QUOR_TYPE(PauseReviveCountdownCommand);

public:
    void Execute() override { Pause(true); }
    void CleanUp() override { Pause(false); }

private:
    static void Pause(bool pause);
};

/// Plays a node of the hero's act tree as the step starts, and another, or the tree's reset, as it ends.
class PlayVessaActTreeCommand : public TutSuite::Command {
    QUOR_TYPE(PlayVessaActTreeCommand);

public:
    void Execute() override;
    void CleanUp() override;

private:
    std::string m_PlayNodeOnOpen = "InMenu";
    std::string m_PlayNodeOnClose;
};
