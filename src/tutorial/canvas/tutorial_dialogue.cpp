/*
 * Plays a tutorial conversation on a canvas, through widgets that each serve one side of the
 * screen. OnOpen stores the conversation record and shows the first line, and a press of the
 * button goes through RunDialogue to the next one. Each widget hears every line: it shows the
 * character if its side speaks and vanishes if not. When the lines run out, the widgets vanish
 * with the canvas's OnClose as their callback, which passes the finish request on to the owner.
 * OnClosed then drops the record.
 */
#include "tutorial/canvas/tutorial_dialogue.h"

#include "content/sprites/sprite_loader_behaviour.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "ui/buttons/uber_button.h"

QUOR_ENUM(DialogueData::Position, Left, Right);
QUOR_REGISTER(DialogueData) {
    QUOR_FIELDS(m_CollectionID, m_Character, m_Expression, m_Position);
    QUOR_FIELD(m_LocText).Mark(LocUtil::LocKeyAttribute{});
}
QUOR_REGISTER(DialogueDataDB) {}
QUOR_REGISTER(Tutorial::WidgetDialoguePosition) {
    QUOR_FIELDS(m_Position, m_IconHolder, m_CharacterNameHolder, m_CharacterNameText, m_onCharacterAppearRizev,
                m_onCharacterVanishRizev, m_onCharacterExpressionChangedRizev);
}
QUOR_REGISTER(Tutorial::TutorialDialogueCanvas) {
    QUOR_FIELDS(m_OnNewText, m_CloseButton, m_DialogueText, m_PositionsWidgets);
}

namespace Tutorial {

using Core::DebugUtil::Log;

// A speaker.

void WidgetDialoguePosition::Setup(const Ref<engine::SceneObject>& canvasObject) {
    m_ObjectsToShow.reserve(3);
    m_onCharacterAppearRizev->Initialize(canvasObject);
    m_onCharacterVanishRizev->Initialize(canvasObject);
    m_onCharacterExpressionChangedRizev->Initialize(canvasObject);
    DisableCharacterObjects();
}

// m_CurDialogueData holds the last line heard, whichever side spoke it, until a finished vanish
// clears it. The comparisons below run against that line, which is why it is replaced only at the
// end.
void WidgetDialoguePosition::RunDialogueSentence(const Ref<DialogueData>& line) {
    // An earlier vanish may still be playing; with its callback gone, it can no longer report an
    // end for a conversation that goes on.
    m_OnDialogEnd = nullptr;
    StopAnimations();
    const std::string side(engine::EnumName(m_Position));
    if (ShouldShow(line->DialoguePosition())) {
        // The sprite name joins character and expression, so Ann with Happy gives Ann_Happy, and a
        // change of either one loads a new portrait.
        if (!m_CurDialogueData || m_CurDialogueData->ExpressionSpriteName() != line->ExpressionSpriteName())
            ChangeSprite(line->ExpressionSpriteName());
        ChangeCharacterName(line->CharacterName());
        m_ObjectsToShow.insert(m_ObjectsToShow.end(),
                               {m_IconHolder ? m_IconHolder->GetSceneObject() : nullptr, m_CharacterNameHolder,
                                m_CharacterNameText ? m_CharacterNameText->GetSceneObject() : nullptr});
        for (const Ref<engine::SceneObject>& object : m_ObjectsToShow) {
            if (object) object->SetActive(true);
        }
        m_ObjectsToShow.clear();
    }
    const std::string lineSide(engine::EnumName(line->DialoguePosition()));
    if (!ShouldShow(line->DialoguePosition())) {
        Vanish(nullptr);
    } else {
        // The two animations are chosen apart: from Ann/Happy to Bob/Happy only the appearance
        // plays, from Ann/Happy to Ann/Sad only the expression change, and on the first line, or
        // after a finished vanish, both.
        if (!m_CurDialogueData || m_CurDialogueData->CharacterName() != line->CharacterName()) {
            Log(Format("[Dialogue - {0}] - New character {1} from {2}", side, line->CharacterName(), lineSide));
            m_onCharacterAppearRizev->Stop();
            m_onCharacterAppearRizev->Play();
        }
        if (!m_CurDialogueData || m_CurDialogueData->Expression() != line->Expression()) {
            Log(Format("[Dialogue - {0}] - New expression {1}/{2} from {3}", side, line->CharacterName(),
                       line->Expression(), lineSide));
            m_onCharacterExpressionChangedRizev->Stop();
            m_onCharacterExpressionChangedRizev->Play();
        }
    }
    m_CurDialogueData = line;
}

void WidgetDialoguePosition::ChangeSprite(const std::string& spriteName) {
    Log(Format("[Dialogue - {0}] - Changing sprite from [{1}] to [{2}]", engine::EnumName(m_Position), m_LastSpriteName,
               spriteName));
    if (m_IconHolder) SpriteLoaderBehaviour::LoadSprite(m_IconHolder, spriteName);
    m_LastSpriteName = spriteName;
}

void WidgetDialoguePosition::ChangeCharacterName(const std::string& name) {
    if (m_CharacterNameText) m_CharacterNameText->SetText(name);
}

void WidgetDialoguePosition::Vanish(const Callback& onEnd) {
    m_onCharacterVanishRizev->Stop();
    m_OnDialogEnd = onEnd;
    // An interrupted vanish may leave its handler registered, so it is taken off before it is
    // added again; otherwise OnVanished could run more than once for one end.
    const auto handler = Bind(this, &WidgetDialoguePosition::OnVanished);
    m_onCharacterVanishRizev->UnregisterActionOnEnd(handler);
    m_onCharacterVanishRizev->RegisterActionOnEnd(handler);
    m_onCharacterVanishRizev->Play();
}

void WidgetDialoguePosition::OnVanished() {
    m_onCharacterVanishRizev->UnregisterActionOnEnd(Bind(this, &WidgetDialoguePosition::OnVanished));
    StopAnimations();
    DisableCharacterObjects();
    // The member is emptied before the call, so the callback runs at most once and may itself
    // start another vanish without its new callback being lost.
    if (const Callback callback = std::exchange(m_OnDialogEnd, nullptr)) callback();
    m_CurDialogueData = nullptr;
}

void WidgetDialoguePosition::StopAnimations() {
    m_onCharacterAppearRizev->Stop();
    m_onCharacterVanishRizev->Stop();
    m_onCharacterExpressionChangedRizev->Stop();
}

void WidgetDialoguePosition::DisableCharacterObjects() {
    if (m_IconHolder) m_IconHolder->GetSceneObject()->SetActive(false);
    if (m_CharacterNameHolder) m_CharacterNameHolder->SetActive(false);
    if (m_CharacterNameText) m_CharacterNameText->GetSceneObject()->SetActive(false);
}

void WidgetDialoguePosition::AddRizevsToControllers(std::vector<Ref<RizevController>>& controllers) const {
    controllers.insert(controllers.end(),
                       {m_onCharacterAppearRizev, m_onCharacterVanishRizev, m_onCharacterExpressionChangedRizev});
}

// The conversation.

void TutorialDialogueCanvas::OnInitialize() {
    m_CloseButton->RegisterOnActivePressed(Bind(this, &TutorialDialogueCanvas::RunDialogue));
    m_OnNewText->Initialize(GetSceneObject());
    for (const Ref<WidgetDialoguePosition>& widget : m_PositionsWidgets) widget->Setup(GetSceneObject());
}

void TutorialDialogueCanvas::OnOpen(const Ref<TutorialDialogueData>& data) {
    const Ref<DialogueDataCollection>& collection = data->DialogueDataCollection();
    const std::string collectionID = collection ? collection->CollectionID() : std::string();
    Log("[DialogueCanvas] - Opening Dialogue with Dialogue Collection [", collectionID, "]");
    m_CanFinish = true;
    SetTransparentBackground(false);
    m_ClickTime = data->TapDelay();
    m_TutorialDialogueData = data;
    if (collection && collection->Count() > 0) {
        // HasNextDialogueToShow adds one before it reads, so -1 makes the first line index 0.
        m_CurrentDialogueDataIndex = -1;
        RunDialogue();
    } else {
        Core::DebugUtil::DevException("We are opening a dialogue canvas without a collection data " + collectionID);
        // The owner is told directly here, so OnClose is barred from telling it again.
        m_CanFinish = false;
        if (data->OnClose()) data->OnClose()();
    }
    if (data->OnDialogueStart()) data->OnDialogueStart()();
}

bool TutorialDialogueCanvas::HasNextDialogueToShow(Ref<DialogueData>& line) {
    // The index moves on even past the end: with three lines the calls read 0, 1 and 2, and the
    // fourth reaches 3 and yields null. A null entry inside the collection ends the conversation
    // in the same way.
    ++m_CurrentDialogueDataIndex;
    const Ref<DialogueDataCollection>& collection = m_TutorialDialogueData->DialogueDataCollection();
    line = m_CurrentDialogueDataIndex < collection->Count() ? (*collection)[m_CurrentDialogueDataIndex] : nullptr;
    return static_cast<bool>(line);
}

void TutorialDialogueCanvas::RunDialogue() {
    if (!m_TutorialDialogueData) return;
    // The callbacks may close the canvas, which forgets the record.
    const Ref<TutorialDialogueData> data = m_TutorialDialogueData;
    Ref<DialogueData> next;
    if (HasNextDialogueToShow(next)) {
        // A line without a key leaves the text of the line before on screen.
        if (!next->DialogueText().empty()) m_DialogueText->SetText(LocUtil::Localize(next->DialogueText()));
        // This also stops the EnableClick of the line before. With a delay of 2 seconds and a tap
        // after 1.5, that timer would otherwise allow the finish 0.5 seconds into the new line.
        StopRizevAndCoroutines();
        for (const Ref<WidgetDialoguePosition>& widget : m_PositionsWidgets) widget->RunDialogueSentence(next);
        if (data->OnDialogueInstanceStart()) data->OnDialogueInstanceStart()(next);
        StartRoutine(EnableClick(m_ClickTime));
    } else {
        // The tap-delay timer is left running here. If the vanish ends before it has run out,
        // OnClose ignores the request, and another tap plays the vanish and asks again.
        for (const Ref<WidgetDialoguePosition>& widget : m_PositionsWidgets)
            widget->CloseDialogueCharacter(Bind(this, &TutorialDialogueCanvas::OnClose));
    }
    // A line's end is reported after the next line's start. The first line has none before it to
    // report, and once the last has been reported, further taps find null here.
    if (const Ref<DialogueData> shown = std::exchange(m_CurrentDialogueShowed, next)) OnDialogueInstanceEnd(shown);
    StopAndPlayOnNewText();
}

// Taps do not look at m_ClickEnabled, only OnClose does, so the delay holds back the finish and
// not the step to the next line.
Routine TutorialDialogueCanvas::EnableClick(float seconds) {
    m_ClickEnabled = false;
    co_await WaitRealSeconds(seconds);
    m_ClickEnabled = true;
}

void TutorialDialogueCanvas::OnDialogueInstanceEnd(const Ref<DialogueData>& line) const {
    if (m_TutorialDialogueData && m_TutorialDialogueData->OnDialogueInstanceEnd())
        m_TutorialDialogueData->OnDialogueInstanceEnd()(line);
}

void TutorialDialogueCanvas::OnClose() {
    // Each widget calls this when its closing vanish ends, so m_CanFinish lets just the first
    // accepted call through to the owner.
    if (!m_ClickEnabled || !m_CanFinish || !m_TutorialDialogueData) return;
    m_CanFinish = false;
    if (const auto& onClose = m_TutorialDialogueData->OnClose()) onClose();
}

void TutorialDialogueCanvas::StopRizevAndCoroutines() {
    StopAllRoutines();
    StopOnNewText();
    for (const Ref<WidgetDialoguePosition>& widget : m_PositionsWidgets) widget->StopAnimations();
}

void TutorialDialogueCanvas::StopAndPlayOnNewText() {
    m_OnNewText->Stop();
    m_OnNewText->Play();
}

void TutorialDialogueCanvas::StopOnNewText() {
    m_OnNewText->Stop();
}

void TutorialDialogueCanvas::DisableAllCharacterObjects() {
    for (const Ref<WidgetDialoguePosition>& widget : m_PositionsWidgets) widget->DisableCharacterObjects();
}

void TutorialDialogueCanvas::OnClosed() {
    m_DialogueText->SetText({});
    DisableAllCharacterObjects();
    StopRizevAndCoroutines();
    // With the record gone, a late tap or finish request returns without doing anything.
    m_TutorialDialogueData = nullptr;
    m_CurrentDialogueShowed = nullptr;
}

void TutorialDialogueCanvas::AddControllers(std::vector<Ref<RizevController>>& controllers) {
    TutorialCanvas::AddControllers(controllers);
    for (const Ref<WidgetDialoguePosition>& widget : m_PositionsWidgets) widget->AddRizevsToControllers(controllers);
    controllers.push_back(m_OnNewText);
}

} // namespace Tutorial
