/*
 * Decides whether a dialogue sequence fits the moment that a battle message reports.
 * CheckCondition runs the shared steps and leaves the specific test to IsConditionMet, which
 * combines two sources: the message's own record and the live state of the chapter director or NPC
 * manager. Both must agree with the sequence's wanted values.
 */
#include "tutorial/battle/dialogue_conditions.h"

#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_data.h"
#include "run/npc/npc_manager.h"

QUOR_ENUM(DialogueSelectionMode, EnoughTokens, Specific, Random);
QUOR_REGISTER(DialogueRoomStateCondition) {}
QUOR_REGISTER(DialogueNearNpcCondition) {}

using Core::DebugUtil::Log;

bool BattleMessage::RoomStateChangedData::CheckCondition(const DialogueSequenceData& sequence) const {
    Log(Format("[DialogueCondition] - Current State[{0}] / Expected State[{1}]", EnumName(State),
               EnumName(sequence.WantedRoomState())));
    return sequence.WantedRoomState() == State;
}

bool BattleMessage::NpcReachedData::CheckCondition(const DialogueSequenceData& sequence) const {
    Log("Checking near npc condition [" + sequence.WantedNpcID() + "] with [" + NpcReached + "]");
    return sequence.WantedNpcID() == NpcReached;
}

// The mode starts as EnoughTokens, so each failing path leaves that value behind. A met condition
// derives it from the repeat count: 1 gives Specific, as the sequence names one conversation,
// while 3 gives Random, as it names a set to draw from.
bool DialogueCondition::CheckCondition(const DialogueSequenceData& sequence, const IDialogueConditionData& data,
                                       DialogueSelectionMode& mode) {
    mode = DialogueSelectionMode::EnoughTokens;
    const std::string& name = GetType().Name();
    if (sequence.Repeat() < 1) {
        Core::DebugUtil::DevException(
            Format("[DialogueCondition][{0}] - Repeat value [{1}] is lower than 1", name, sequence.Repeat()));
        return false;
    }
    const bool met = IsConditionMet(sequence, data);
    if (met) mode = sequence.Repeat() == 1 ? DialogueSelectionMode::Specific : DialogueSelectionMode::Random;
    Log(Format("[DialogueCondition][{0}] - Condition Result [{1}]", name, met));
    return met;
}

bool DialogueCondition::IsInChapterAndRoom(const std::string& chapterID, int32_t roomIndex) {
    const auto director = Director::Get<ChapterDirector>();
    const Ref<ChapterData> chapter = director ? director->GetChapterData() : nullptr;
    // Leaving here keeps the log and the comparison below from using a null chapter or director.
    if (!chapter) return false;
    Log(Format("[DialogueRoomStateCondition] - ChapterID[{0}/{1}]   WantedRoomIndex[{2}/{3}]", chapterID, chapter->ID(),
               roomIndex, director->CurrentRoomIndex()));
    return chapterID == chapter->ID() && roomIndex == director->CurrentRoomIndex();
}

bool DialogueRoomStateCondition::IsConditionMet(const DialogueSequenceData& sequence,
                                                const IDialogueConditionData& data) {
    // The record compares only the room state; chapter and room index come from the director. The
    // director is asked only if the state already matches.
    return data.CheckCondition(sequence) && IsInChapterAndRoom(sequence.WantedChapterID(), sequence.WantedRoomIndex());
}

bool DialogueNearNpcCondition::IsConditionMet(const DialogueSequenceData& sequence,
                                              const IDialogueConditionData& data) {
    if (!m_NpcManager) m_NpcManager = Director::GetOrCreate<NpcManager>();
    if (!m_NpcManager) return false;
    // The message must name the wanted NPC and the manager must still count it as reached, so the
    // message alone is not enough.
    return data.CheckCondition(sequence) && m_NpcManager->IsNpcReachedByPlayer(sequence.WantedNpcID());
}
