#pragma once

#include <string>
#include <vector>

#include "account/account_tokens.h"
#include "data/tables/collection_table.h"
#include "engine/base/containers.h"
#include "run/battle_message.h"

class DialogueData;
using DialogueDataCollection = DataCollection<DialogueData>;

/// When a conversation plays in a run: a room of a chapter reaching a state, or the player reaching an NPC. Each play
/// that ends adds a unit of its token, and the sequence plays while the account holds fewer than `Repeat` of them.
class DialogueSequenceData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(DialogueSequenceData);

public:
    enum class TriggerType { Undefined = 0, Room = 1, NpcEncounter = 2 };

    /// The name of its trigger type, so that the table holds one collection per type.
    const std::string& CollectionID() const override;
    const std::string& TokenId() const { return m_TokenID; }
    /// With a repeat of 1 a conversation, above that a set of conversations to draw from.
    const std::string& DialogueDataCollectionID() const { return m_DialogueDataCollectionID; }
    TriggerType Trigger() const { return m_TriggerType; }
    const std::string& WantedChapterID() const { return m_WantedChapterID; }
    int32_t WantedRoomIndex() const { return m_WantedRoomIndex; }
    RoomStates WantedRoomState() const { return m_WantedRoomState; }
    const std::string& WantedNpcID() const { return m_WantedNpcID; }
    int32_t Repeat() const { return m_Repeat; }
    /// 1 or more always plays; below, a draw decides.
    float TriggerChance() const { return m_TriggerChance; }

    std::string OnDataValidate() override;

private:
    std::string m_TokenID;
    std::string m_DialogueDataCollectionID;
    TriggerType m_TriggerType = TriggerType::Undefined;
    std::string m_WantedChapterID;
    int32_t m_WantedRoomIndex = 0;
    RoomStates m_WantedRoomState = RoomStates::Inactive;
    std::string m_WantedNpcID;
    int32_t m_Repeat = 1;
    float m_TriggerChance = 0;
    mutable std::string m_CollectionID;
};

/// The sequences of one trigger type, in table order.
class DialogueSequenceCollection : public DataCollection<DialogueSequenceData> {
    QUOR_TYPE(DialogueSequenceCollection);

public:
    /// The sequences that count this token, in collection order. Throws for a token that none counts.
    const std::vector<Ref<DialogueSequenceData>>& GetDialogueSequenceByTokenId(const std::string& wantedToken) const;

private:
    /// Built on first use; a reload of the tables makes new collections.
    mutable OrderedMap<std::string, std::vector<Ref<DialogueSequenceData>>> m_ByToken;
};

class DialogueSequenceDB
    : public DataBaseWithCollectionBin<DialogueSequenceDB, DialogueSequenceData, DialogueSequenceCollection> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// One conversation of a set, with its weight in the draw.
class DialogueSetData : public DataBin, public virtual IDataCollectionItem, public virtual IDataValidate {
    QUOR_TYPE(DialogueSetData);

public:
    const std::string& CollectionID() const override { return m_SetID; }
    float Weight() const { return m_Weight; }
    const std::string& DialogueDataCollectionID() const { return m_DialogueDataCollectionID; }
    /// Empty when no conversation has that ID.
    Ref<DialogueDataCollection> GetDialogueData() const;

    std::string OnDataValidate() override;

private:
    std::string m_SetID;
    float m_Weight = 0;
    std::string m_DialogueDataCollectionID;
};

using DialogueSetCollection = DataCollection<DialogueSetData>;

class DialogueSetDB : public DataBaseWithCollectionBin<DialogueSetDB, DialogueSetData> {
public:
    void AddValidationDependencies(TypeList& dependencies) override;
};

/// The key that counts how often the account has heard a sequence.
class DialogueTokenData : public AccountTokenData {};

class DialogueTokenDB : public KeyDBBase<DialogueTokenDB, DialogueTokenData> {};
