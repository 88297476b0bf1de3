/*
 * Seeds and scales the points of an event's chapter battles. Once initialised, the controller
 * listens to two battle messages: at battle start it routes the row's starting points as a loot
 * transaction, and when rewards are post-processed it multiplies the points among them by the wave
 * bonus. Both handlers compare the battle's event ID with the controller's own, so a battle of
 * another event passes untouched. Play hands on the context UUID that HandleCallToAction stored
 * earlier.
 */
#include "liveops/events/components/event_component_zone_control.h"

#include <algorithm>
#include <cmath>

#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "items/keys/points_data.h"
#include "liveops/events/event_definition_data.h"
#include "rooms/encounters/wave_controller.h"
#include "rooms/traps/trap_model.h"
#include "rooms/zones/zone_data.h"
#include "run/battle_context.h"
#include "run/chapters/chapter_data.h"

QUOR_REGISTER(EventComponentZoneControlData) {
    QUOR_FIELDS(m_EventPointsID, m_Model, m_ZoneWaveBonusMultiplierGroupID, m_EventMobModifiersGroupID,
                m_DefaultStartingPoints);
}
QUOR_REGISTER(EventComponentZoneControlDB) {}

Ref<ItemData> EventComponentZoneControlData::EventPoints() const {
    Ref<KeyData> key;
    // Null comes back in two cases: the catalogue has no such key, or the key it has is not an
    // ItemData and the cast fails.
    if (!KeyCatalog::TryGetFromCatalog(m_EventPointsID, key)) return nullptr;
    return Cast<ItemData>(key);
}

Ref<EventControllerBase> EventComponentZoneControlData::TryCreateEventController(
    const Ref<EventState>& eventState, const EventComponentStateServer& serverComponent) {
    return EventComponentZoneControlController::TryCreate(this, eventState, serverComponent);
}

void EventComponentZoneControlDB::AddValidationDependencies(TypeList& dependencies) {
    dependencies.push_back(&TypeOf<EventPointsDB>());
    dependencies.push_back(&TypeOf<ZoneWaveBonusMultiplierDB>());
    dependencies.push_back(&TypeOf<EventMobModifierDB>());
    dependencies.push_back(&TypeOf<ChapterDataDB>());
}

bool EventComponentZoneControlDB::IsChapterEvent(const std::string& chapterID) {
    // Looks at table rows, not at live events, so a chapter counts even while its event is not
    // running.
    for (const Ref<EventComponentZoneControlData>& row : GetValues()) {
        if (row->ChapterID() == chapterID) return true;
    }
    return false;
}

void EventComponentZoneControlController::Play(const std::string& consumablesMenuContextUUID) {
    // Without a row nothing starts and nothing is logged here. The intro UUID is still empty if
    // HandleCallToAction has not run before.
    if (const Ref<EventComponentZoneControlData> row = Data()) {
        StartEventChapterBattle(*row, EventID(), consumablesMenuContextUUID, m_EventIntroMenuContextUUID);
    }
}

Ref<ItemData> EventComponentZoneControlController::EventPoints() const {
    const Ref<EventComponentZoneControlData> row = Data();
    return row ? row->EventPoints() : nullptr;
}

std::string EventComponentZoneControlController::ZoneWaveBonusMultiplierGroupID() const {
    const Ref<EventComponentZoneControlData> row = Data();
    return row ? row->ZoneWaveBonusMultiplierGroupID() : std::string();
}

float EventComponentZoneControlController::CurrentWaveMultiplier() const {
    const Ref<Rooms::WaveController> waves = Director::Get<Rooms::WaveController>();
    float multiplier = 1;
    // The flag only says whether a later row lies ahead; the chosen multiplier holds either way.
    ZoneWaveBonusMultiplierDB::TryGetWaveMultiplier(ZoneWaveBonusMultiplierGroupID(), waves ? waves->CurrentWave() : 0,
                                                    multiplier);
    return multiplier;
}

int32_t EventComponentZoneControlController::MultiplyPoints(float multiplier, int64_t points) {
    // A 32-bit float holds every whole number only up to 16,777,216, so larger counts may be
    // rounded before they are multiplied: 16,777,217 becomes 16,777,216.
    const float product = multiplier * static_cast<float>(points);
    // The bounds lie inside the int32_t range, since casting a float beyond it is undefined. 1.5 ×
    // 5 is 7.5 and returns 7; 3 × 1,000,000,000 is held to 2,000,000,000.
    return static_cast<int32_t>(std::clamp(std::trunc(product), -2.0e9f, 2.0e9f));
}

void EventComponentZoneControlController::OnInitialize(const Ref<EventComponentEmptyServerState>&) {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::PostProccessBattleRewards,
                                       Bind(this, &EventComponentZoneControlController::OnPostProcessBattleRewards),
                                       BattleMessage::CompletePriority::First);
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::BattleStart,
                                       Bind(this, &EventComponentZoneControlController::OnBattleStart),
                                       BattleMessage::CompletePriority::Default);
}

void EventComponentZoneControlController::OnDestroy() {
    // Destroy() comes here after setting its flag. The handlers do not check that flag, so
    // clearing the subscriptions is what ends their work.
    m_Subscriptions.Clear();
}

void EventComponentZoneControlController::OnBattleStart(const BattleContext& context) {
    const Ref<EventComponentZoneControlData> row = Data();
    if (!row || context.GetEventID() != EventID()) return;
    const auto transaction =
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceData::ZonePoints(),
                                  row->EventPointsID(), row->DefaultStartingPoints());
    BattleMessage::Route(BattleMessage::Type::LootTransaction, BattleMessage::LootTransactionData{{}, transaction});
}

void EventComponentZoneControlController::OnPostProcessBattleRewards(BattleMessage::PostProcessBattleRewardData& data) {
    if (!data.Context || data.Context->GetEventID() != EventID()) return;
    // Read once, so the points rewards of this battle share the bonus of the wave that is current
    // now.
    const float multiplier = CurrentWaveMultiplier();
    // Over a copy, so that the rewards may change under the walk.
    const Inventory rewards = data.Rewards;
    for (const auto& [id, count] : rewards) {
        Ref<PointsData> points;
        // Keys that do not resolve to PointsData keep their count. Other points than the row's own
        // are multiplied too. The product replaces the entry: with a bonus of 1.5, 7 becomes 10.
        if (KeyCatalog::TryGetFromCatalog(id, points)) data.Rewards[id] = MultiplyPoints(multiplier, count);
    }
}
