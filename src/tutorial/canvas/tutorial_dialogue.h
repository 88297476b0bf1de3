#pragma once

#include <string>
#include <vector>

#include "data/tables/collection_table.h"
#include "engine/base/delegate.h"
#include "tutorial/canvas/tutorial_canvas.h"

class UberButton;

namespace engine {
class Image;
class SceneObject;
class Text;
} // namespace engine

/// One line of a conversation: who says it, with which face, on which side.
class DialogueData : public DataBin, public virtual IDataCollectionItem {
    QUOR_TYPE(DialogueData);

public:
    enum class Position { Left = 0, Right = 1 };

    const std::string& CollectionID() const override { return m_CollectionID; }
    /// Also the speaker's name as shown.
    const std::string& CharacterName() const { return m_Character; }
    const std::string& Expression() const { return m_Expression; }
    Position DialoguePosition() const { return m_Position; }
    /// A localisation key; may be empty.
    const std::string& DialogueText() const { return m_LocText; }
    /// The portrait: character, "_", expression.
    std::string ExpressionSpriteName() const { return m_Character + "_" + m_Expression; }

private:
    std::string m_CollectionID;
    std::string m_Character;
    std::string m_Expression;
    Position m_Position = Position::Left;
    std::string m_LocText;
};

using DialogueDataCollection = DataCollection<DialogueData>;

/// The conversations, each a collection of lines in data order.
class DialogueDataDB : public DataBaseWithCollectionBin<DialogueDataDB, DialogueData> {};

namespace Tutorial {

/// A conversation to play, and whom to tell about it.
class TutorialDialogueData : public ITutorialData {
public:
    using Callback = Delegate<void()>;
    using LineCallback = Delegate<void(const Ref<DialogueData>&)>;

    TutorialDialogueData(Ref<DialogueDataCollection> collection, float tapDelay, Callback onClose,
                         Callback onDialogueStart, LineCallback onDialogueInstanceStart,
                         LineCallback onDialogueInstanceEnd)
        : m_DialogueDataCollection(std::move(collection)),
          m_TapDelay(tapDelay),
          m_OnDialogueStart(std::move(onDialogueStart)),
          m_OnDialogueInstanceStart(std::move(onDialogueInstanceStart)),
          m_OnClose(std::move(onClose)),
          m_OnDialogueInstanceEnd(std::move(onDialogueInstanceEnd)) {}

    const Ref<DialogueDataCollection>& DialogueDataCollection() const { return m_DialogueDataCollection; }
    /// Real-time seconds after a line is shown before the conversation may finish.
    float TapDelay() const { return m_TapDelay; }
    const Callback& OnDialogueStart() const { return m_OnDialogueStart; }
    const LineCallback& OnDialogueInstanceStart() const { return m_OnDialogueInstanceStart; }
    /// Once, when the conversation is over: the owner closes the canvas in it.
    const Callback& OnClose() const { return m_OnClose; }
    const LineCallback& OnDialogueInstanceEnd() const { return m_OnDialogueInstanceEnd; }

private:
    Ref<::DialogueDataCollection> m_DialogueDataCollection;
    float m_TapDelay;
    Callback m_OnDialogueStart;
    LineCallback m_OnDialogueInstanceStart;
    Callback m_OnClose;
    LineCallback m_OnDialogueInstanceEnd;
};

/// The speaker of one side of the screen: it comes in, changes face or goes, line by line.
class WidgetDialoguePosition : public engine::Behaviour {
    QUOR_TYPE(WidgetDialoguePosition);

public:
    using Callback = Delegate<void()>;

    void Setup(const Ref<engine::SceneObject>& canvasObject);
    void RunDialogueSentence(const Ref<DialogueData>& line);
    /// The speaker goes, and then `onClose` runs.
    void CloseDialogueCharacter(const Callback& onClose) { Vanish(onClose); }
    void OnLastDialogue(const Callback& onClose) { Vanish(onClose); }
    void StopAnimations();
    void DisableCharacterObjects();
    void ChangeSprite(const std::string& spriteName);
    void ChangeCharacterName(const std::string& name);
    bool ShouldShow(DialogueData::Position position) const { return position == m_Position; }
    void AddRizevsToControllers(std::vector<Ref<RizevController>>& controllers) const;

private:
    void Vanish(const Callback& onEnd);
    void OnVanished();

    DialogueData::Position m_Position = DialogueData::Position::Left;
    Ref<engine::Image> m_IconHolder;
    Ref<engine::SceneObject> m_CharacterNameHolder;
    Ref<engine::Text> m_CharacterNameText;
    Ref<RizevController> m_onCharacterAppearRizev = New<RizevController>();
    Ref<RizevController> m_onCharacterVanishRizev = New<RizevController>();
    Ref<RizevController> m_onCharacterExpressionChangedRizev = New<RizevController>();

    std::string m_LastSpriteName;
    std::vector<Ref<engine::SceneObject>> m_ObjectsToShow;
    Ref<DialogueData> m_CurDialogueData;
    Callback m_OnDialogEnd;
};

/// Plays a conversation a line a tap, and asks its owner to close it after the last.
class TutorialDialogueCanvas : public TutorialCanvasT<TutorialDialogueData> {
    QUOR_TYPE(TutorialDialogueCanvas);

public:
    /// The tap: shows the next line, or lets the speakers go after the last.
    void RunDialogue();
    /// The finish request, heard once the last line's tap delay has passed.
    void OnClose();
    void AddControllers(std::vector<Ref<RizevController>>& controllers) override;

protected:
    void OnInitialize() override;
    void OnOpen(const Ref<TutorialDialogueData>& data) override;
    void OnClosed() override;

private:
    bool HasNextDialogueToShow(Ref<DialogueData>& line);
    void StopRizevAndCoroutines();
    Routine EnableClick(float seconds);
    void OnDialogueInstanceEnd(const Ref<DialogueData>& line) const;
    void StopAndPlayOnNewText();
    void StopOnNewText();
    void DisableAllCharacterObjects();

    Ref<RizevController> m_OnNewText = New<RizevController>();
    Ref<UberButton> m_CloseButton;
    Ref<engine::Text> m_DialogueText;
    std::vector<Ref<WidgetDialoguePosition>> m_PositionsWidgets;

    bool m_ClickEnabled = false;
    float m_ClickTime = 0;
    Ref<TutorialDialogueData> m_TutorialDialogueData;
    Ref<DialogueData> m_CurrentDialogueShowed;
    int m_CurrentDialogueDataIndex = -1;
    bool m_CanFinish = false;
};

} // namespace Tutorial
