/*
 * Turns the rows of six small live-event components into controllers and supplies their look-ups
 * and checks. Each row's TryCreateEventController hands itself, the event and the server's
 * component state to the TryCreate of its controller. Each DB lists the tables that its rows' IDs
 * point into, and OnDataValidate answers with an error text, or an empty string for a good row.
 * Three controllers add behaviour here: chapter play starts a battle, mob promotion answers a
 * battle message, and secondary looks picks a look with a fallback.
 */
#include "liveops/events/components/event_small_components.h"

#include "combat/enemies/mobs/mob_replacement.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/unit_promotion_director.h"
#include "core/logging/debug_util.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/keys/key_catalog.h"
#include "liveops/events/event_state.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/chapters/chapter_data.h"
#include "run/loot/mob_loot_bonus_modifier.h"

QUOR_REGISTER(EventComponentChapterPlayData) {
    QUOR_FIELDS(m_AttemptsKey);
}
QUOR_REGISTER(EventComponentChapterPlayDB) {}
QUOR_REGISTER(EventComponentLootBonusData) {
    QUOR_FIELDS(m_MobLootBonusGroupID);
}
QUOR_REGISTER(EventComponentLootBonusDB) {}
QUOR_REGISTER(EventComponentMobPromotionData) {
    QUOR_FIELDS(m_ChapterUnitPromotionDataID, m_ChapterSetDataSetID);
}
QUOR_REGISTER(EventComponentMobPromotionDB) {}
QUOR_REGISTER(EventComponentMobReplaceData) {
    QUOR_FIELDS(m_MobReplacementGroupID);
}
QUOR_REGISTER(EventComponentMobReplaceDB) {}
// The three import methods feed the single registered list.
QUOR_REGISTER(EventComponentRequiredKeysData) {
    QUOR_FIELDS(m_RequiredKeyIDs);
    QUOR_METHOD(ImportEventKey01);
    QUOR_METHOD(ImportEventKey02);
    QUOR_METHOD(ImportEventKey03);
}
QUOR_REGISTER(EventComponentRequiredKeysDB) {}
QUOR_REGISTER(EventComponentSecondaryVisData) {
    QUOR_FIELDS(m_SecondaryVisDataID, m_TertiaryVisDataID);
}
QUOR_REGISTER(EventComponentSecondaryVisDB) {}

// Chapter play.

Ref<EventControllerBase> EventComponentChapterPlayData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentChapterPlayController::TryCreate(this, eventState, serverComponent);
}

std::string EventComponentChapterPlayData::OnDataValidate() {
    if (m_AttemptsKey.empty() || !KeyCatalog::CatalogContains(m_AttemptsKey)) {
        return "Can not find item with id: " + m_AttemptsKey;
    }
    return {};
}

// Two sources are needed: the catalog for the attempts key that OnDataValidate checks, and the
// chapter table for the chapter that the row takes from its base.
void EventComponentChapterPlayDB::AddValidationDependencies(TypeList& dependencies) {
    KeyCatalog::AddValidationDependenciesAndSelf(dependencies);
    dependencies.push_back(&TypeOf<ChapterDataDB>());
}

void StartEventChapterBattle(const EventComponentChapterData& row, const std::string& eventID,
                             const std::string& consumablesMenuContextUUID, std::string& eventIntroMenuContextUUID) {
    const Ref<BattleContext> context = BattleContext::CreateEvent(
        Loadout::CreateForBattle(), row.ChapterID(), eventID, consumablesMenuContextUUID, eventIntroMenuContextUUID);
    AccountBattle::StartNewBattle(context);
    // Empties the caller's string through the reference, and only after CreateEvent has received
    // it; clearing it earlier would start the battle without the intro context. A second battle
    // without a new call to action therefore passes an empty ID.
    eventIntroMenuContextUUID.clear();
}

// Without a row nothing starts, and the intro context stays stored for a later call.
void EventComponentChapterPlayController::Play(const std::string& consumablesMenuContextUUID) {
    if (const Ref<EventComponentChapterData> row = Data()) {
        StartEventChapterBattle(*row, EventID(), consumablesMenuContextUUID, m_EventIntroMenuContextUUID);
    }
}

// Loot bonus and mob replacement: markers that the loot and spawn code read.

Ref<EventControllerBase> EventComponentLootBonusData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentLootBonusController::TryCreate(this, eventState, serverComponent);
}

void EventComponentLootBonusDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<MobLootBonusDB>());
}

Ref<EventControllerBase> EventComponentMobReplaceData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentMobReplacementController::TryCreate(this, eventState, serverComponent);
}

void EventComponentMobReplaceDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<MobReplacementDB>());
}

// Mob promotion.

Ref<ChapterUnitPromotionData> EventComponentMobPromotionData::PromotionData() const {
    return ChapterUnitPromotionDataDB::GetOrDefault(m_ChapterUnitPromotionDataID);
}

// Builds a new list on each call. An unknown set ID gives an empty list, so the promotion then
// matches no chapter.
std::vector<Ref<ChapterData>> EventComponentMobPromotionData::Chapters() const {
    std::vector<Ref<ChapterData>> chapters;
    Ref<ChapterSetDB::Collection> set;
    if (!ChapterSetDB::TryGetCollection(m_ChapterSetDataSetID, set)) return chapters;
    for (const Ref<ChapterSetData>& entry : *set) {
        // Entries that give no chapter are dropped, so the list can be shorter than the set: three
        // entries with one unresolved give two chapters.
        if (Ref<ChapterData> chapter = entry->GetChapterData()) chapters.push_back(std::move(chapter));
    }
    return chapters;
}

Ref<EventControllerBase> EventComponentMobPromotionData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentMobPromotionController::TryCreate(this, eventState, serverComponent);
}

void EventComponentMobPromotionDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<ChapterUnitPromotionDataDB>());
    dependencies.push_back(&TypeOf<ChapterSetDB>());
}

// Covers an event that is already in Main at this point; OnUpdateFromServer covers one that gets
// there later.
void EventComponentMobPromotionController::OnInitialize(const Ref<EventComponentEmptyServerState>&) {
    TryInitialize();
}

void EventComponentMobPromotionController::OnUpdateFromServer(const Ref<EventComponentEmptyServerState>&) {
    TryInitialize();
}

void EventComponentMobPromotionController::TryInitialize() {
    // Registers at most once, and only in Main. For example, an update in Pre returns on the phase
    // test, the first one in Main registers, and later ones return on the flag, so the handler is
    // not added twice.
    if (m_Initialized || Timing().CurrentPhase() != EventPhase::Main) return;
    BattleMessage::RegisterAction(BattleMessage::Type::PromotionStarted,
                                  Bind(this, &EventComponentMobPromotionController::OnPromotionStarted));
    m_Initialized = true;
}

void EventComponentMobPromotionController::OnDestroy() {
    // Only a controller that registered has a handler to remove. The same object and method are
    // bound again to name that handler, so this call must stay in step with the one in
    // TryInitialize.
    if (!m_Initialized) return;
    BattleMessage::DeregisterAction(BattleMessage::Type::PromotionStarted,
                                    Bind(this, &EventComponentMobPromotionController::OnPromotionStarted));
}

// Answers by writing into the message itself: ReplacementData is set when the promotion's chapter
// is one of the row's, and left as it was otherwise. The phase is read at registration, not here.
void EventComponentMobPromotionController::OnPromotionStarted(const Ref<UnitPromotionStartedEventArg>& promotion) {
    const Ref<EventComponentMobPromotionData> row = Data();
    if (!row || !promotion->Chapter) return;
    for (const Ref<ChapterData>& chapter : row->Chapters()) {
        if (chapter == promotion->Chapter) {
            promotion->ReplacementData = row->PromotionData();
            // One match settles it, so a chapter listed twice in the set has no further effect.
            return;
        }
    }
}

// Required keys.

void EventComponentRequiredKeysData::AddKeyDependencies(std::vector<std::string>& keyIDs) const {
    keyIDs.insert(keyIDs.end(), m_RequiredKeyIDs.begin(), m_RequiredKeyIDs.end());
}

Ref<EventControllerBase> EventComponentRequiredKeysData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentRequiredKeysController::TryCreate(this, eventState, serverComponent);
}

// Stops at the first bad key and reports only that one. A row without keys passes.
std::string EventComponentRequiredKeysData::OnDataValidate() {
    for (const std::string& key : m_RequiredKeyIDs) {
        if (key.empty()) return "EventKey01 cannot be null or empty";
        if (!EventKeyCatalog::CatalogContains(key)) return key + " is not a valid Event Key";
    }
    return {};
}

void EventComponentRequiredKeysDB::AddValidationDependencies(TypeList& dependencies) {
    EventKeyCatalog::AddValidationDependenciesAndSelf(dependencies);
}

// Secondary looks.

Ref<EventVisData> EventComponentSecondaryVisData::SecondaryVisData() const {
    return EventVisDB::GetOrDefault(m_SecondaryVisDataID);
}

Ref<EventVisData> EventComponentSecondaryVisData::TertiaryVisData() const {
    return EventVisDB::GetOrDefault(m_TertiaryVisDataID);
}

// Primary gives null because this row holds only the second and third looks; the controller takes
// the primary one from the event before it asks here.
Ref<EventVisData> EventComponentSecondaryVisData::GetVisData(EventVisType visType) const {
    switch (visType) {
        case EventVisType::Tertiary: return TertiaryVisData();
        case EventVisType::Secondary: return SecondaryVisData();
        case EventVisType::Primary: return nullptr;
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return nullptr;
}

Ref<EventControllerBase> EventComponentSecondaryVisData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentSecondaryVisController::TryCreate(this, eventState, serverComponent);
}

void EventComponentSecondaryVisDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventVisDB>());
}

// Works in three steps: the event's own look for Primary, the row's look for the other types, and
// the primary look again when the row has none to give.
Ref<EventVisData> EventComponentSecondaryVisController::GetEventVisData(EventVisType visType) const {
    const Ref<EventState> event = Event();
    const Ref<EventVisData> primary = event ? event->PrimaryVisData() : nullptr;
    if (visType == EventVisType::Primary) return primary;
    const Ref<EventComponentSecondaryVisData> row = Data();
    // A missing row and a row whose look is not found take the same path to the report below.
    if (Ref<EventVisData> visData = row ? row->GetVisData(visType) : nullptr) return visData;
    Core::DebugUtil::DevException(
        Concat("EventComponentSecondaryVisController.GetEventVisData() Event ", EventID(), " ",
               Format("with SecondaryVisComponent {0} has null Vis Data of type {1}.", row ? row->ID() : "",
                      engine::EnumName(visType)),
               "This shouldn't be possible, seems like we need to write more validation code to prevent this from "
               "being allowed?"));
    return primary;
}
