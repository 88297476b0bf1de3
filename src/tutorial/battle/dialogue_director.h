#pragma once

#include <string>
#include <vector>

#include "analytics/model/analytics_message.h"
#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/services/director_marks.h"
#include "core/time/time_scale_manager.h"
#include "tutorial/battle/dialogue_conditions.h"

/// Plays the conversations of a run: at each room state and NPC met, the first sequence of that trigger whose token
/// the account holds too few of and whose condition holds may play, if its chance allows. While one plays the game is
/// paused and the menu queue held; its close claims a unit of the token. A trigger that comes while a conversation
/// plays is refused. Lives in the battle and sandbox states, and triggers only in battle.
class DialogueDirector : public IDirector, public ILoadingDirector {
    QUOR_TYPE(DialogueDirector);

public:
    using TriggerType = DialogueSequenceData::TriggerType;

    void TryToTriggerDialogue(TriggerType triggerType, const IDialogueConditionData& conditionData);
    bool IsPlaying() const { return static_cast<bool>(m_CurrentCollection); }
    const Ref<DialogueDataCollection>& CurrentCollection() const { return m_CurrentCollection; }

    /// A draw passes when it is below the chance; a chance of 1 or more needs no draw.
    static bool PassesChance(float chance, float draw) { return chance >= 1 || draw < chance; }
    /// The sum of the weights above 0.
    static float TotalWeight(const std::vector<Ref<DialogueSetData>>& rows);
    /// The first row, among those of weight above 0, where the running sum reaches `draw`; none past the total.
    static Ref<DialogueSetData> PickWeighted(const std::vector<Ref<DialogueSetData>>& rows, float draw);

    void StartLoading(GameState, const Ref<Object>&) override {}
    bool IsLoadingDone() override { return true; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnNpcReached(const BattleMessage::NpcReachedData& data);
    void TriggerFromMessage(TriggerType triggerType, const IDialogueConditionData& conditionData);

    Ref<DialogueSequenceData> GetConditionResult(const Ref<DialogueCondition>& condition,
                                                 const DialogueSequenceCollection& sequences,
                                                 const IDialogueConditionData& data, DialogueSelectionMode& mode);
    bool ShouldTriggerThisDialogueSentence(const DialogueSequenceData& sequence);
    void ChooseDialogAndOpen(DialogueSelectionMode mode, const Ref<DialogueSequenceData>& sequence);
    Ref<DialogueDataCollection> GetRandomSetDataDialogueCollection(const std::string& setID);
    void OpenDialogueCanvas(const Ref<DialogueDataCollection>& conversation);

    void OnDialogueStart();
    void OnDialogueInstanceStart(const Ref<DialogueData>& line);
    void OnDialogueInstanceEnd(const Ref<DialogueData>& line);
    void OnDialogueEnds();
    AnalyticsMessage::DialogueMessage GetAnalyticsData(const DialogueData& line) const;

    static float Draw(float max);

    float m_tapDelay = 0;
    OrderedMap<TriggerType, Ref<DialogueCondition>> m_ConditionsToCheck;
    Ref<DialogueSequenceData> m_CurrentSequenceData;
    DialogueSelectionMode m_CurrentSelectionMode = DialogueSelectionMode::EnoughTokens;
    Ref<DialogueDataCollection> m_CurrentCollection;
    int32_t m_TimeScaleManagerHandle = Core::TimeScaleManager::INVALID_HANDLE;
    MessageSubscriptions m_Subscriptions;
};
