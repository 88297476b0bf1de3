/*
 * Starts conversations during a battle and sees each through to its end. A room or NPC message is
 * matched against the sequences of its trigger type, then a chance draw decides, and the chosen
 * conversation opens on the dialogue canvas. The canvas reports back through callbacks, which
 * pause and resume the game, hold and release queued menus, send analytics and finally claim a
 * token. The m_Current fields carry the running play between these callbacks, so they must be set
 * before the canvas opens and stay set until the end callback has finished.
 */
#include "tutorial/battle/dialogue_director.h"

#include <cmath>

#include "account/account_inventory.h"
#include "account/account_message.h"
#include "account/quor_account.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_message.h"
#include "app/states/game_state_manager.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/register.h"
#include "run/seed_director.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "tutorial/canvas/tutorial_dialogue.h"
#include "ui/menus/menu_manager.h"

QUOR_REGISTER(DialogueDirector) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

namespace {

constexpr std::string_view TAG = "[DialogueDirector] ";

void Log(std::string_view text) {
    Core::DebugUtil::Log(Concat(TAG, text));
}

// For log text only. A draw of 0.304 and a chance of 0.30 both print as 0.30, though the
// comparison uses the full values.
std::string TwoDecimals(float value) {
    return Format("{0:F2}", value);
}

int32_t TokenQuantity(const std::string& token) {
    return QuorAccount::Inventory()->GetKeyQuantity(token);
}

} // namespace

void DialogueDirector::OnCreate() {
    // Each trigger type that a handler passes on needs an entry here; without one,
    // TryToTriggerDialogue logs the gap and gives up.
    m_ConditionsToCheck[TriggerType::Room] = New<DialogueRoomStateCondition>();
    m_ConditionsToCheck[TriggerType::NpcEncounter] = New<DialogueNearNpcCondition>();
    using Self = DialogueDirector;
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged, Bind(this, &Self::OnRoomStateChanged));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::OnNpcReached, Bind(this, &Self::OnNpcReached));
}

void DialogueDirector::OnDestroy() {
    // The handlers are bound to this object, so its subscriptions end with it.
    m_Subscriptions.Clear();
}

void DialogueDirector::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    // The wrapper only refers to the message's record and lives until this call returns, so
    // nothing further down may keep it.
    TriggerFromMessage(TriggerType::Room, DialogueConditionData(data));
}

void DialogueDirector::OnNpcReached(const BattleMessage::NpcReachedData& data) {
    TriggerFromMessage(TriggerType::NpcEncounter, DialogueConditionData(data));
}

void DialogueDirector::TriggerFromMessage(TriggerType triggerType, const IDialogueConditionData& conditionData) {
    // Bad dialogue data is logged where it was found, and the other listeners of the room or NPC still hear of it.
    try {
        TryToTriggerDialogue(triggerType, conditionData);
    } catch (const std::exception& exception) {
        Core::DebugUtil::Error(Concat(TAG, Core::DebugUtil::ExceptionToString(exception)));
    }
}

void DialogueDirector::TryToTriggerDialogue(TriggerType triggerType, const IDialogueConditionData& conditionData) {
    // The director is also marked for the sandbox state, but conversations start only in battle.
    if (!GameStateManager::IsGameState(GameState::Battle)) return;
    // A second conversation would take over the first one's pause and queue hold, and neither would end.
    if (IsPlaying()) {
        Log("Refusing a trigger while [" + m_CurrentCollection->CollectionID() + "] plays");
        return;
    }
    const Ref<DialogueCondition>* condition = FindValue(m_ConditionsToCheck, triggerType);
    if (!condition) {
        Log("No Condition to check for this type of trigger [" + EnumName(triggerType) + "]");
        return;
    }
    Log(Format("Checking condition {0}", (*condition)->GetType().Name()));
    Ref<DialogueSequenceCollection> sequences;
    // The trigger type's name is the collection ID, for example "Room". A type without sequences
    // ends here quietly.
    if (!DialogueSequenceDB::TryGetCollection(EnumName(triggerType), sequences)) return;
    DialogueSelectionMode mode = DialogueSelectionMode::EnoughTokens;
    const Ref<DialogueSequenceData> sequence = GetConditionResult(*condition, *sequences, conditionData, mode);
    if (!sequence || mode == DialogueSelectionMode::EnoughTokens) return;
    // The chance applies to the one sequence found. If its draw fails, no later sequence is tried
    // for this message.
    if (!ShouldTriggerThisDialogueSentence(*sequence)) {
        Log("Trigger Chance Result: Chosen NOT to trigger " + sequence->ID());
        return;
    }
    Log("Trigger Chance Result: Chosen to trigger " + sequence->ID());
    ChooseDialogAndOpen(mode, sequence);
}

// Returns the first sequence in collection order that has plays left and whose condition is met,
// so row order sets the priority. With a repeat of 3, a token quantity of 2 still allows a play
// and 3 does not. Used-up sequences are skipped before their condition is checked.
Ref<DialogueSequenceData> DialogueDirector::GetConditionResult(const Ref<DialogueCondition>& condition,
                                                               const DialogueSequenceCollection& sequences,
                                                               const IDialogueConditionData& data,
                                                               DialogueSelectionMode& mode) {
    for (const Ref<DialogueSequenceData>& sequence : sequences) {
        const int32_t quantity = TokenQuantity(sequence->TokenId());
        Log(Format("Token [{0}] with Quantity: [{1}] - Repeat Value [{2}]", sequence->TokenId(), quantity,
                   sequence->Repeat()));
        if (quantity < sequence->Repeat() && condition->CheckCondition(*sequence, data, mode)) return sequence;
    }
    // Nothing matched, so the mode is put back to the value that the caller reads as no play.
    mode = DialogueSelectionMode::EnoughTokens;
    return nullptr;
}

bool DialogueDirector::ShouldTriggerThisDialogueSentence(const DialogueSequenceData& sequence) {
    const float chance = sequence.TriggerChance();
    // A certain play returns before the draw, so it takes no number from the DialogueSelect
    // source.
    if (chance >= 1) {
        Log("Trigger Chance not needed [" + TwoDecimals(chance) + "]");
        return true;
    }
    const float draw = Draw(1);
    Log("Trigger Chance Calculation [" + sequence.ID() + "]: Random Value[" + TwoDecimals(draw) + "] / [" +
        TwoDecimals(chance) + "]");
    return PassesChance(chance, draw);
}

// Turns the sequence's ID into a conversation. In Random mode the ID names a set and a row is
// drawn from it; otherwise it names the conversation itself. A draw that yields nothing leaves the
// ID empty and is reported below, before any play state is set.
void DialogueDirector::ChooseDialogAndOpen(DialogueSelectionMode mode, const Ref<DialogueSequenceData>& sequence) {
    const std::string& sequenceCollection = sequence->DialogueDataCollectionID();
    Log("Choosing Dialogue with selection Mode [" + EnumName(mode) + "] and Sequence Collection Id [" +
        sequenceCollection + "]");
    Ref<DialogueDataCollection> drawn;
    std::string id;
    if (mode == DialogueSelectionMode::Random) {
        drawn = GetRandomSetDataDialogueCollection(sequenceCollection);
        if (drawn) id = drawn->CollectionID();
        Log("Setting random dialogue collection Id [" + id + "]");
    } else {
        id = sequenceCollection;
        Log("Setting specific dialogue collection Id [" + id + "]");
    }
    if (id.empty()) {
        Core::DebugUtil::DevException("Data Collection ID is null or empty");
        return;
    }
    // An ID that names no conversation throws here, naming table and ID, and nothing opens.
    const Ref<DialogueDataCollection> conversation = drawn ? drawn : DialogueDataDB::GetCollection(id);
    if (!conversation) return;
    // The canvas callbacks read these three fields, so they are filled before the canvas is
    // opened.
    m_CurrentCollection = conversation;
    m_CurrentSequenceData = sequence;
    m_CurrentSelectionMode = mode;
    OpenDialogueCanvas(conversation);
}

// Sums only positive weights, the same rows that PickWeighted considers. The two must keep the
// same rule, or the draw's range would no longer match the rows.
float DialogueDirector::TotalWeight(const std::vector<Ref<DialogueSetData>>& rows) {
    float total = 0;
    for (const Ref<DialogueSetData>& row : rows) {
        if (row->Weight() > 0) total += row->Weight();
    }
    return total;
}

// Walks the running sum until it reaches the draw. Weights 1, 0 and 3 total 4: a draw of 1 takes
// the first row and 2.5 takes the third. Skipping rows without weight keeps a draw of exactly 0
// from landing on one. A draw above the total, or no weighted row, gives null.
Ref<DialogueSetData> DialogueDirector::PickWeighted(const std::vector<Ref<DialogueSetData>>& rows, float draw) {
    float sum = 0;
    for (const Ref<DialogueSetData>& row : rows) {
        if (row->Weight() <= 0) continue;
        sum += row->Weight();
        if (draw <= sum) return row;
    }
    return nullptr;
}

Ref<DialogueDataCollection> DialogueDirector::GetRandomSetDataDialogueCollection(const std::string& setID) {
    Ref<DialogueSetCollection> set;
    if (!DialogueSetDB::TryGetCollection(setID, set)) {
        Core::DebugUtil::DevException("No random collection [DialogueSetData] found with [" + setID + "]");
        return nullptr;
    }
    const float total = TotalWeight(set->List());
    // An empty set, or one whose rows carry no positive weight, has nothing to draw from. The
    // tolerance treats a tiny total as zero.
    if (std::abs(total) <= 0.00001f) return nullptr;
    const Ref<DialogueSetData> row = PickWeighted(set->List(), Draw(total));
    if (!row) {
        Core::DebugUtil::DevException("No DialogueCollection was chosen during random roll");
        return nullptr;
    }
    // This is null too when the row names no known conversation, and the caller handles it like a
    // failed draw.
    return row->GetDialogueData();
}

void DialogueDirector::OpenDialogueCanvas(const Ref<DialogueDataCollection>& conversation) {
    Log("Opening dialogue [" + conversation->CollectionID() + "]");
    using Self = DialogueDirector;
    // The canvas gets the conversation and four callbacks, for the end and start of the whole
    // dialogue and of each line. From here on, the play advances only through them.
    Tutorial::TutorialCanvasManager::Instance()->OpenTutorialCanvas<Tutorial::TutorialDialogueCanvas>(
        New<Tutorial::TutorialDialogueData>(
            conversation, m_tapDelay, Bind(this, &Self::OnDialogueEnds), Bind(this, &Self::OnDialogueStart),
            Bind(this, &Self::OnDialogueInstanceStart), Bind(this, &Self::OnDialogueInstanceEnd)));
}

void DialogueDirector::OnDialogueStart() {
    const std::string& id = m_CurrentCollection->CollectionID();
    Log("OnDialogueStart [" + id + "]");
    // The hold is placed under the conversation's ID, and OnDialogueEnds releases it under the
    // same ID.
    MenuManager::Instance()->StopQueuedMenus(id);
    // The handle must be kept, since ending this time event is what lifts the pause.
    m_TimeScaleManagerHandle = Core::TimeScaleManager::StartTimeEvent(0, false);
}

void DialogueDirector::OnDialogueInstanceStart(const Ref<DialogueData>& line) {
    Log("Starting Timed Event [" + line->ID() + "]");
    // The timer is keyed by the line's ID; GetAnalyticsData stops it with the same key to get the
    // duration.
    AnalyticsManager::Instance()->BeginTimedEvent(line->ID());
}

void DialogueDirector::OnDialogueInstanceEnd(const Ref<DialogueData>& line) {
    Log("DialogueData showed [" + line->ID() + "][" + line->CollectionID() + "]");
    AnalyticsMessage::Route(AnalyticsMessage::Type::DialogueInstanceCompleted, GetAnalyticsData(*line));
}

// Not a plain getter: building the record also ends the line's timed event, so it should run once
// per line, after OnDialogueInstanceStart.
AnalyticsMessage::DialogueMessage DialogueDirector::GetAnalyticsData(const DialogueData& line) const {
    AnalyticsMessage::DialogueMessage record;
    record.DialogueDataCollectionId = m_CurrentCollection->CollectionID();
    // The unit of this play is claimed only at the close.
    record.TokenQuantity = TokenQuantity(m_CurrentSequenceData->TokenId());
    record.DialogueDataCollectionSize = m_CurrentCollection->Count();
    record.DialogueDataId = line.ID();
    record.DialogueDataDuration = static_cast<float>(AnalyticsManager::Instance()->EndTimedEvent(line.ID()));
    record.IsRandom = m_CurrentSelectionMode == DialogueSelectionMode::Random;
    // In Random mode this is the set's ID, while DialogueDataCollectionId above names the
    // conversation drawn from it.
    record.DialogueSetDataSetId = m_CurrentSequenceData->DialogueDataCollectionID();
    return record;
}

// Undoes what OnDialogueStart set up, then counts the play. With a repeat of 2 and one unit held,
// the claim brings the quantity to 2 and the sequence no longer qualifies. The current fields are
// cleared last because the menu release still needs the conversation's ID.
void DialogueDirector::OnDialogueEnds() {
    const std::string token = m_CurrentSequenceData->TokenId();
    Log("Closing dialogue with Token Id [" + token + "]");
    Tutorial::TutorialCanvasManager::Instance()->CloseCanvas<Tutorial::TutorialDialogueCanvas>();
    Core::TimeScaleManager::EndTimeEvent(m_TimeScaleManagerHandle);
    MenuManager::Instance()->PlayQueuedMenus(m_CurrentCollection->CollectionID());
    AccountMessage::Route(AccountMessage::Type::AccountTokenClaimed, AccountMessage::ClaimData(token, 1));
    m_CurrentSequenceData = nullptr;
    m_CurrentSelectionMode = DialogueSelectionMode::EnoughTokens;
    m_CurrentCollection = nullptr;
}

// Both the chance roll and the weighted pick draw here, from the same DialogueSelect source, so
// adding or removing a draw affects the numbers that later ones get.
float DialogueDirector::Draw(float max) {
    return Director::GetOrCreate<SeedDirector>()->Range(0.0f, max, SeedDirector::SeedSources::DialogueSelect);
}
