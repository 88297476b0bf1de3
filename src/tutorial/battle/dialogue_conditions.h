#pragma once

#include "run/battle_message.h"
#include "tutorial/battle/dialogue_data.h"

class NpcManager;

/// A battle message's record, asked whether it is the moment that a sequence waits for.
class IDialogueConditionData {
public:
    virtual bool CheckCondition(const DialogueSequenceData& sequence) const = 0;

protected:
    ~IDialogueConditionData() = default;
};

/// Lends a battle message's record the interface; the record stays a plain aggregate.
template <class Record>
class DialogueConditionData final : public IDialogueConditionData {
public:
    explicit DialogueConditionData(const Record& record) : m_Record(record) {}
    bool CheckCondition(const DialogueSequenceData& sequence) const override {
        return m_Record.CheckCondition(sequence);
    }

private:
    const Record& m_Record;
};

enum class DialogueSelectionMode { EnoughTokens = 0, Specific = 1, Random = 2 };

/// Whether a sequence may play at the moment that a message tells of.
class DialogueCondition : public virtual Object {
public:
    /// Also says how its conversation is to be chosen; `EnoughTokens` when it may not play.
    bool CheckCondition(const DialogueSequenceData& sequence, const IDialogueConditionData& data,
                        DialogueSelectionMode& mode);
    /// In that room of that chapter now; false without a chapter director or chapter.
    static bool IsInChapterAndRoom(const std::string& chapterID, int32_t roomIndex);

protected:
    virtual bool IsConditionMet(const DialogueSequenceData& sequence, const IDialogueConditionData& data) = 0;
};

/// The room state of the message, in the sequence's room of its chapter.
class DialogueRoomStateCondition : public DialogueCondition {
    QUOR_TYPE(DialogueRoomStateCondition);

protected:
    bool IsConditionMet(const DialogueSequenceData& sequence, const IDialogueConditionData& data) override;
};

/// The NPC of the message, once the NPC manager has the player near it.
class DialogueNearNpcCondition : public DialogueCondition {
    QUOR_TYPE(DialogueNearNpcCondition);

protected:
    bool IsConditionMet(const DialogueSequenceData& sequence, const IDialogueConditionData& data) override;

private:
    Ref<NpcManager> m_NpcManager;
};
