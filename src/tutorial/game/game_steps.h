#pragma once

#include <string>

#include "engine/base/math.h"
#include "tutorial/canvas/tutorial_canvases.h"
#include "tutorial/engine/tutorial_step.h"
#include "tutorial/game/tutorial_widget.h"

class GameMenu;

namespace engine {
class Sprite;
}

/// A step that shows one tutorial canvas from its start to its end: the canvas's close callback ends the step, and the
/// step's end closes the canvas. A step copy that goes while its canvas is open closes it too.
class TutorialCanvasStep : public TutSuite::TutorialStep {
protected:
    template <class Canvas>
    void OpenCanvas(const Ref<Tutorial::ITutorialData>& data) {
        OpenCanvas(TypeOf<Canvas>(), data);
    }
    void OpenCanvas(const engine::Type& canvas, const Ref<Tutorial::ITutorialData>& data);
    void OnEnd() override { CloseCanvas(); }
    void OnDestroy() override;
    Tutorial::OnCloseCallback CloseCallback() { return Bind(this, &TutorialStep::SetDone); }

private:
    void CloseCanvas();

    const engine::Type* m_Canvas = nullptr;
};

/// Plays a conversation of the dialogue table.
class DialogueStep : public TutorialCanvasStep {
    QUOR_TYPE(DialogueStep);

protected:
    void OnPreStart() override;
    void OnStart() override;

private:
    std::string m_DialogueDataCollectionID;
    float m_TapDelay = 0;
};

class MessageStep : public TutorialCanvasStep {
    QUOR_TYPE(MessageStep);

protected:
    void OnStart() override;

private:
    std::string m_Title;
    std::string m_SubtTitle;
    float m_TextSpacing = 0;
    Tutorial::TutorialAnimation m_Animation = Tutorial::TutorialAnimation::None;
    Tutorial::MessageLocation m_Location = Tutorial::MessageLocation::Top;
    Tutorial::TutorialEndCondition m_EndCondition = Tutorial::TutorialEndCondition::Duration;
    float m_Duration = 0;
    std::string m_PuzzleImage;
    bool m_IsTransparent = false;
};

class HintStep : public TutorialCanvasStep {
    QUOR_TYPE(HintStep);

protected:
    void OnStart() override;

private:
    bool m_Transparency = false;
    bool m_ShowIcon = true;
    float m_TapDelay = 0;
    Ref<engine::Sprite> m_Icon;
    std::string m_Body;
    Tutorial::TutorialHintData::HintPosition m_Position = Tutorial::TutorialHintData::HintPosition::Bottom;
    Vector3 m_Offset{0};
};

/// Waits for the player to press a real widget. A widget that never registers gives up the stage.
class ButtonStep : public TutorialCanvasStep {
    QUOR_TYPE(ButtonStep);

protected:
    void OnStart() override;
    void OnEnd() override;

private:
    void Open(const Ref<TutorialWidget>& widget);

    SOTutorialWidgetIDSet m_ID;
    bool m_Transparency = false;
    Ref<TutorialWidgetWait> m_Wait;
};

/// Opens a popup and ends when it closes, however it closes.
class OpenPopupStep : public TutSuite::TutorialStep {
    QUOR_TYPE(OpenPopupStep);

public:
    enum class PopupName { MoreToCome = 0 };

protected:
    void OnPreStart() override;
    void OnStart() override;

private:
    void OnPopupClosed();

    PopupName m_PopupMenu = PopupName::MoreToCome;
    Ref<GameMenu> m_Menu;
};

/// Scrolls the store, opened when it is not, to one of its items, and ends at once.
class ShopScrollStep : public TutSuite::TutorialStep {
    QUOR_TYPE(ShopScrollStep);

protected:
    void OnStart() override;

private:
    std::string m_StoreItemDataID = "Shop_OrdinaryCrate_Free";
};
