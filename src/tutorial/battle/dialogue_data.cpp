/*
 * Holds the tables that say when a conversation plays and which one, and checks their rows. A
 * sequence is grouped under its trigger type's name and points either to a conversation or to a
 * set, whose weighted rows point to conversations in turn. The links are plain string IDs,
 * resolved at lookup.
 */
#include "tutorial/battle/dialogue_data.h"

#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "tutorial/canvas/tutorial_dialogue.h"

// These names double as collection IDs of the sequence table, so renaming a value also changes the
// ID under which its sequences are found.
QUOR_ENUM(DialogueSequenceData::TriggerType, Undefined, Room, NpcEncounter);
QUOR_REGISTER(DialogueSequenceData) {
    // m_CollectionID is left out because it is derived from m_TriggerType on first use.
    QUOR_FIELDS(m_TokenID, m_DialogueDataCollectionID, m_TriggerType, m_WantedChapterID, m_WantedRoomIndex,
                m_WantedRoomState, m_WantedNpcID, m_Repeat, m_TriggerChance);
}
QUOR_REGISTER(DialogueSequenceCollection) {}
QUOR_REGISTER(DialogueSequenceDB) {}
QUOR_REGISTER(DialogueSetData) {
    QUOR_FIELDS(m_SetID, m_Weight, m_DialogueDataCollectionID);
}
QUOR_REGISTER(DialogueSetDB) {}
QUOR_REGISTER(DialogueTokenData) {}
QUOR_REGISTER(DialogueTokenDB) {}

const std::string& DialogueSequenceData::CollectionID() const {
    if (m_CollectionID.empty()) m_CollectionID = EnumName(m_TriggerType);
    return m_CollectionID;
}

// Gathers all problems of a row instead of stopping at the first: a Room row with no chapter and
// index -1 reports both. Chapter, room and NPC fields are checked only for the trigger type that
// uses them, the repeat count for every type.
std::string DialogueSequenceData::OnDataValidate() {
    std::string errors;
    const auto line = [&errors](const std::string& text) { errors += text + "\n"; };
    if (m_TriggerType == TriggerType::NpcEncounter && m_WantedNpcID.empty())
        line("Npc ID on " + ID() + " is null or empty");
    if (m_TriggerType == TriggerType::Room) {
        if (m_WantedChapterID.empty()) line("Wanted chapter on " + ID() + " is null or empty");
        if (m_WantedRoomIndex < 0) line("Room index on " + ID() + " is less than zero");
        if (m_WantedRoomState == RoomStates::Inactive)
            line("Wanted Room state in " + ID() + " is Inactive, set other state");
    }
    if (m_Repeat < 1) errors += ID() + " has a invalid Repeat number value";
    return errors;
}

const std::vector<Ref<DialogueSequenceData>>& DialogueSequenceCollection::GetDialogueSequenceByTokenId(
    const std::string& wantedToken) const {
    if (m_ByToken.empty()) {
        for (const Ref<DialogueSequenceData>& sequence : List()) m_ByToken[sequence->TokenId()].push_back(sequence);
    }
    // The lookup uses at, so an unknown token throws instead of adding an empty entry to the
    // index.
    return m_ByToken.at(wantedToken);
}

void DialogueSequenceDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<DialogueTokenDB>());
}

Ref<DialogueDataCollection> DialogueSetData::GetDialogueData() const {
    Ref<DialogueDataCollection> conversation;
    DialogueDataDB::TryGetCollection(m_DialogueDataCollectionID, conversation);
    return conversation;
}

std::string DialogueSetData::OnDataValidate() {
    if (m_DialogueDataCollectionID.empty())
        return "DialogueDataCollectionID is null or empty inside [" + m_SetID + "] data. Check your DialogueData sheet";
    // This looks into another table, which is why DialogueSetDB names DialogueDataDB as a
    // validation dependency.
    if (!DialogueDataDB::ContainsCollection(m_DialogueDataCollectionID))
        return "The DialogueDataCollectionID used in [" + m_SetID + "] was not found in DialogueDataDB Collections";
    return {};
}

void DialogueSetDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<DialogueDataDB>());
}
