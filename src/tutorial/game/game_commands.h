#pragma once

#include <string>
#include <vector>

#include "core/tasks/task_manager.h"
#include "core/time/time_scale_manager.h"
#include "tutorial/engine/tutorial_commands.h"
#include "tutorial/game/tutorial_widget.h"

class StoreMenu;

namespace engine {
class Image;
class SceneObject;
} // namespace engine

/// Lifts one registered widget above the tutorial canvases, frames it, and keeps presses off its images. A widget that
/// is not there yet is waited for a while; when it never comes, the stage gives up.
class TutorialHighlightCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialHighlightCommand);

public:
    void Execute() override;
    void CleanUp() override;

private:
    void Highlight(const Ref<TutorialWidget>& widget);
    Routine FollowWidget(Vector2 size);

    SOTutorialWidgetIDSet m_ID;
    Ref<engine::SceneObject> m_HighlightFX;

    Ref<engine::SceneObject> m_HighlightedGO;
    Ref<engine::SceneObject> m_HighlightFXGO;
    float m_UpdateDelay = 0.2f;
    bool m_IsDone = false;
    bool m_AddedCanvas = false;
    Ref<engine::Image> m_Image;
    std::vector<Ref<engine::Image>> m_ImageChildren;
    Ref<TutorialWidgetWait> m_Wait;
    Ref<Core::TaskManager::Task> m_Task;
};

/// Holds the menu queue under the stage's name, until a later step of the stage lets it go, or the stage goes.
class StopMenuQueueCommand : public TutSuite::Command {
    QUOR_TYPE(StopMenuQueueCommand);

public:
    void Execute() override;
    void CleanUp() override {}
};

class PlayMenuQueueCommand : public TutSuite::Command {
    QUOR_TYPE(PlayMenuQueueCommand);

public:
    void Execute() override;
    void CleanUp() override {}
};

/// Touches reach no part of the game world.
class DisableGameInputCommand : public TutSuite::Command {
    QUOR_TYPE(DisableGameInputCommand);

public:
    void Execute() override;
    void CleanUp() override;
};

/// Opens the input blocker over all menus.
class DisableUIInputCommand : public TutSuite::Command {
    QUOR_TYPE(DisableUIInputCommand);

public:
    void Execute() override;
    void CleanUp() override;

private:
    bool m_Transparent = true;
};

class DisableShopScrollCommand : public TutSuite::Command {
    QUOR_TYPE(DisableShopScrollCommand);

public:
    void Execute() override;
    void CleanUp() override;

private:
    Ref<StoreMenu> m_Menu;
};

class TutorialRefreshShopCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialRefreshShopCommand);

public:
    void Execute() override;
    void CleanUp() override {}

private:
    bool m_ShowNetworkOverlayMenu = false;
};

class TutorialScrollToChapterCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialScrollToChapterCommand);

public:
    void Execute() override;
    void CleanUp() override {}

private:
    bool m_InstantScroll = true;
    /// From 1.
    int32_t m_WantedChapter = 1;
};

class TutorialScrollToDungeonFloorCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialScrollToDungeonFloorCommand);

public:
    void Execute() override;
    void CleanUp() override {}

private:
    bool m_InstantScroll = true;
    /// From 0.
    int32_t m_WantedFloorIndex = -1;
};

/// Shows or hides the renderers of a named object, or of its children when it has none.
class TutorialSetGOCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialSetGOCommand);

public:
    void Execute() override;
    void CleanUp() override {}

private:
    std::string m_GameObjectName;
    bool m_SetState = true;
};

class TutorialToastCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialToastCommand);

public:
    void Execute() override;
    void CleanUp() override;

private:
    float m_ToastDuration = 5;
    std::string m_Title;
    std::string m_Description;
    std::string m_TalentID;
    Ref<engine::SceneObject> m_PuzzleTimer;
};

/// Its own time-scale event, for as long as the step lasts.
class SetTimeScaleCommand : public TutSuite::Command {
    QUOR_TYPE(SetTimeScaleCommand);

public:
    void Execute() override;
    void CleanUp() override;

private:
    float m_TimeScale = 1;
    int32_t m_Handle = Core::TimeScaleManager::INVALID_HANDLE;
};

/// Opens the overlay canvas on one of its prepared widgets.
class TutorialOverlayCommand : public TutSuite::Command {
    QUOR_TYPE(TutorialOverlayCommand);

public:
    void Execute() override;
    void CleanUp() override;

private:
    void Open(const Ref<TutorialWidget>& widget);

    SOTutorialWidgetIDSet m_ID;
    bool m_Opened = false;
    Ref<TutorialWidgetWait> m_Wait;
};
