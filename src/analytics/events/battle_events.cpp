/*
 * Reports chapter runs, event runs, rooms and player deaths. A battle's start and completion are
 * split by battle type: Event runs go to the zone event handlers, other types to the chapter
 * handlers. The start handlers store the elapsed battle time in members and the end handlers
 * subtract it, so a duration depends on the start having been handled first. A chapter run also
 * keeps its UUID in PlayerPrefs from start to end. Room states meet in ReportRoomState, which the
 * end of a chapter calls as well for a room left open. Both end handlers send their event first
 * and the run's transactions after it.
 */
#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "analytics/model/battle_event_records.h"
#include "analytics/telemetry/technical_performance.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/units/combat_unit.h"
#include "core/player_prefs.h"
#include "engine/base/exception.h"
#include "engine/base/numeric.h"
#include "engine/device/system_info.h"
#include "engine/reflect/enum.h"
#include "game/game_util.h"
#include "items/keys/item_data.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/event_timing.h"
#include "liveops/milestones/campaign_milestone_controller.h"
#include "meta/outfits/perk_director.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/zones/zone_data.h"
#include "rooms/zones/zone_wave_director.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_utils.h"

namespace {

using AnalyticsUtil::GameMode;

int64_t ElapsedMs() {
    return AccountBattle::GetElapsedBattleMilliseconds();
}

int64_t MemoryNow() {
    return engine::SystemInfo::HeapBytes();
}

/// The account's count of a key; 0 without the inventory or the key.
int32_t Quantity(const std::string& key) {
    const auto inventory = Director::Get<AccountInventory>();
    return inventory ? inventory->GetKeyQuantity(key) : 0;
}

/// The run's event, when the run belongs to one.
void AddEventID(const BattleContext& context, AnalyticAttributes& attributes) {
    if (!context.GetEventID().empty()) attributes["s__liveops_id"] = context.GetEventID();
}

} // namespace

void AnalyticsManager::SubscribeBattleEvents() {
    using Battle = BattleMessage::Type;
    // Passed for completion, room states and room events; the battle start and the two puzzle
    // messages are subscribed with the default priority.
    const int32_t late = BattleMessage::CompletePriority::Analytics;
    m_Subscriptions.Add<BattleMessage>(Battle::BattleStart, Bind(this, &AnalyticsManager::OnBattleStart));
    m_Subscriptions.Add<BattleMessage>(Battle::BattleComplete, Bind(this, &AnalyticsManager::OnBattleComplete), late);
    m_Subscriptions.Add<BattleMessage>(Battle::RoomStateChanged, Bind(this, &AnalyticsManager::OnRoomStateChanged),
                                       late);
    m_Subscriptions.Add<BattleMessage>(Battle::RoomEvent, Bind(this, &AnalyticsManager::OnRoomEvent), late);
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::PuzzleAttempted,
                                          Bind(this, &AnalyticsManager::OnPuzzleAttempted));
    m_Subscriptions.Add<AnalyticsMessage>(AnalyticsMessage::Type::PuzzleExpired,
                                          Bind(this, &AnalyticsManager::OnPuzzleExpired));
}

void AnalyticsManager::OnBattleStart(BattleContext& context) {
    if (context.GetBattleType() == BattleContext::BattleType::Event) return OnEventStarted(context);
    OnChapterStarted(context);
}

void AnalyticsManager::OnChapterStarted(BattleContext& context) {
    // Taken before the early return below, so that a resumed run has a start time too. Its
    // reported duration then counts from this call and not from the first start.
    m_ChapterStartTime = ElapsedMs();
    // One ID for the whole chapter run, kept through a relaunch and a resumed run, which tells of no second start. A
    // new run takes a new one, also when an earlier run was left without an end and its ID is still stored. A run
    // killed between its Play and its start has no ID stored yet: resumed, it tells of its start then, or its end
    // would be the only word of it.
    if (AccountPrefs::Resumed() && PlayerPrefs::HasKey(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY)) {
        context.AnalyticsUUID = PlayerPrefs::GetString(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY);
        return;
    }
    context.AnalyticsUUID = AnalyticsUtil::NewUUID();
    // Stored and saved before the start is reported, so a run killed right afterwards still finds,
    // when resumed, the ID that its start was sent under. The context gets the ID first because
    // the event is built from the context.
    PlayerPrefs::SetString(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY, context.AnalyticsUUID);
    PlayerPrefs::Save();
    Analytics::Events::ChapterStartedEvent event(context);
    SendEvent(event);
}

void AnalyticsManager::OnEventStarted(BattleContext& context) {
    // Set before the player is looked up: when the start can't be reported, the end event still
    // measures its duration from here.
    m_EventStartTime = ElapsedMs();
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player)) {
        engine::Log::Error("[Analytics Manager] Tried to send zone_event_started event but the player doesn't exist");
        return;
    }
    using Kind = BattleContext::UUIDType;
    AnalyticAttributes attributes;
    AddEventID(context, attributes);
    // The end event and the transactions that follow it ask the context for this same kind of ID,
    // which is what joins the start of an event run to its end.
    attributes["s__ze_uuid"] = context.GetAnalyticsContextUUID(Kind::GameplayEvent);
    attributes["s__context_uuid"] = context.GetAnalyticsContextUUID(Kind::EventIntroMenu);
    attributes["s__cons_uuid"] = context.GetAnalyticsContextUUID(Kind::ConsumablesMenu);
    // Without a milestone component the run number is left out altogether; it is not sent as 0.
    if (Ref<EventComponentMilestoneController> milestone; context.TryGetEventComponentController(milestone))
        attributes["i32__ze_num"] = Quantity(milestone->Data()->EvTkNumberRunsName());
    attributes["s__ze_room_id"] = context.CurrentRoomID();
    // The layout of an event run is the context's chapter, here and in the end event alike.
    attributes["s__ze_layout_id"] = context.Chapter();
    const Ref<AppliedStats> stats = player->Stats();
    // A player without stats is still reported, with 0 for both figures.
    attributes["f__core_damage"] = stats ? stats->GetFloat(CoreUnitStat::Damage) : 0.0f;
    attributes["f__core_max_hp"] = stats ? stats->GetFloat(CoreUnitStat::HP) : 0.0f;
    // The loadout may be missing, and GetEquippedGearString takes a reference, so the default text
    // is used in place of dereferencing an empty one.
    AnalyticsUtil::AddCharCappedProperty(context.GetLoadout()
                                             ? AnalyticsUtil::GetEquippedGearString(*context.GetLoadout())
                                             : std::string(AnalyticsUtil::DATA_DEFAULT_EMPTY),
                                         "s__equipment", attributes, true);
    AddTalents(attributes);
    AddInventoryProperties(attributes);
    SendEvent("zone_event_started", std::move(attributes));
}

void AnalyticsManager::OnBattleComplete(const AccountBattleState& state) {
    // Both end handlers dereference the context and the result without a test of their own, so
    // this check has to come before either is called.
    if (!state.m_Context || !state.m_Result) return;
    if (state.m_Context->GetBattleType() == BattleContext::BattleType::Event) return OnEventEnded(state);
    OnChapterEnded(state);
}

void AnalyticsManager::OnChapterEnded(const AccountBattleState& state) {
    BattleContext& context = *state.m_Context;
    BattleResult& result = *state.m_Result;
    Ref<ChapterData> chapter;
    // A run that stopped early still has a room open, and that room is reported before the
    // chapter's end. With a last room index of 10, a completed index of 6 sends the room event,
    // while 10 doesn't. A chapter missing from the database sends none.
    if (ChapterDataDB::TryGet(context.Chapter(), chapter) && context.CompletedRoomIndex() < chapter->LastRoomIndex())
        SendRoomEndedEvent(state.m_Context);
    // Puts the ID stored at the start back into the context, which has to happen before the
    // attributes and the transactions below read it. Deleting the key keeps a later resumed run
    // from taking up the ID of a finished one. With no key stored, the context keeps the ID it
    // has.
    if (PlayerPrefs::HasKey(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY)) {
        context.AnalyticsUUID = PlayerPrefs::GetString(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY);
        PlayerPrefs::DeleteKey(AnalyticsUtil::CHAPTER_UUID_PREFS_KEY);
        PlayerPrefs::Save();
    }

    const GameMode mode = AnalyticsUtil::GetGameMode(context.Chapter());
    // Stays empty when the dungeon, the account progress or the campaign can't be found. The
    // milestone text is still requested then, with a null controller, while `isNew` is set in
    // either mode.
    Ref<IMilestoneController> controller;
    AnalyticsUtil::NewMilestoneCheck isNew = nullptr;
    AnalyticAttributes attributes;
    // The controller and the check must be of the same kind, so both are chosen by the game mode
    // here. Only a dungeon run adds its progress text.
    if (mode == GameMode::Dungeon) {
        const Ref<DungeonData> dungeon = AnalyticsUtil::GetDungeon(context.Chapter());
        if (dungeon && Director::Exists<AccountProgress>()) {
            controller = New<DungeonMilestoneController>(
                dungeon, New<DungeonAccountProgressReporter>(Director::Get<AccountProgress>()));
        }
        isNew = &AnalyticsUtil::IsNewMilestoneForDungeon;
        attributes["s__dungeon_progress"] = AnalyticsUtil::GetDungeonProgress();
    } else {
        if (const Ref<CampaignData> campaign = AnalyticsUtil::GetCampagin(context.Chapter()))
            controller = New<CampaignMilestoneController>(campaign);
        isNew = &AnalyticsUtil::IsNewMilestoneForCampaign;
    }
    attributes["s__new_milestone_reached"] = AnalyticsUtil::GetMilestonesReached(result, controller.Get(), isNew);
    attributes["s__game_mode"] = AnalyticsUtil::GetGameModeLiteral(mode);
    attributes["s__liveops_id"] = AnalyticsUtil::GetEventsInPhase(EventPhase::Main);
    attributes["s__chapter_uuid"] = context.AnalyticsUUID;
    attributes["s__chapter_id"] = context.Chapter();
    attributes["s__chapter_number"] = context.ChapterNumber();
    // Milliseconds since OnChapterStarted: a start at 12000 and an end at 95000 give 83000.
    attributes["i32__chapter_duration"] = ElapsedMs() - m_ChapterStartTime;
    attributes["i32__death_count"] = result.DeathCount;
    attributes["i32__max_room_level_cleared"] = result.RoomIndex;
    const auto battle = Director::Get<AccountBattle>();
    attributes["i32__total_player_xp"] = battle ? battle->GetRunAXP() : 0;
    attributes["i32__run_level_reached"] = result.BattleLevel;
    AnalyticsUtil::GetPlayerAbilities("s__run_abilities", attributes);
    attributes["i32__elite_room_count"] = result.PromotedRoomsCount;
    attributes["i32__elite_mobs_count"] = AnalyticsUtil::GetPromotionUnitCount(result.ChapterPromotionPacks());
    AnalyticsUtil::GetPromotionPacks("s__chapter_elite_mobs", attributes, result.ChapterPromotionPacks());
    attributes["s__chapter_status"] = result.GetAnalyticsStatusString();
    attributes["b__new_best"] = AnalyticsUtil::IsNewBestRoomLevel(result);
    AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetEventCurrencies(), "s__inv_event_currencies", attributes,
                                         true);
    // Sent only when at least one perk was unlocked; otherwise the attribute is absent, not empty.
    if (const auto perks = Director::Get<PerkDirector>(); perks && perks->UnlockedPerkCount() > 0)
        attributes["s__new_perk_unlocked"] = perks->UnlockedPerkString();
    AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetInventoryStringForConsumablesDisplayed(),
                                         "s__inv_consumables", attributes, true);
    AddInventoryCappedProperties(attributes);
    AddInventoryProperties(attributes);
    // The map is moved away here, so any further attribute has to be added above this line.
    SendEvent("chapter_ended", std::move(attributes));
    CreateBattleTransaction(result, context.AnalyticsUUID, context.Chapter());
}

void AnalyticsManager::OnEventEnded(const AccountBattleState& state) {
    const BattleContext& context = *state.m_Context;
    BattleResult& result = *state.m_Result;
    const auto battle = Director::Get<AccountBattle>();
    // Kept as a float in milliseconds because the points per second further down divide by it; the
    // reported duration is converted separately.
    const float duration = static_cast<float>(ElapsedMs() - m_EventStartTime);
    const int32_t waves = AnalyticsUtil::GetCompletedWaveCount();
    Ref<EventComponentZoneControlController> zoneControl;
    // The results of this lookup and the next are ignored on purpose: a component that the event
    // lacks leaves its reference empty, and the blocks below test for that and leave their
    // attributes out.
    context.TryGetEventComponentController(zoneControl);
    Ref<EventComponentMilestoneController> milestone;
    context.TryGetEventComponentController(milestone);

    AnalyticAttributes attributes;
    AddEventID(context, attributes);
    attributes["s__ze_uuid"] = context.GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent);
    attributes["s__ze_room_id"] = context.CurrentRoomID();
    attributes["s__ze_layout_id"] = context.Chapter();
    const auto zoneWaves = Director::Get<Rooms::ZoneWaveDirector>();
    attributes["s__ze_encounter_id"] = AnalyticsUtil::OrNA(zoneWaves ? zoneWaves->ZoneWaveGroupID() : std::string());
    // Integer keys carry whole numbers: the milliseconds and points are truncated here, as the service reads them.
    attributes["i32__ze_duration"] = engine::ToInt(duration);
    attributes["i32__ze_waves_cleared"] = waves;
    attributes["i32__ze_mob_killed"] = battle ? battle->GetKillCount() : 0;
    // Declared outside the zone block because the milestone block reads it afterwards, so the two
    // can't change places. Without zone control the milestones are worked out from 0 points.
    int32_t runPoints = 0;
    if (zoneControl) {
        // No multiplier group, no multiplier.
        float multiplier = 0;
        if (const std::string group = zoneControl->ZoneWaveBonusMultiplierGroupID();
            ZoneWaveBonusMultiplierDB::Exists() && ZoneWaveBonusMultiplierDB::ContainsCollection(group))
            ZoneWaveBonusMultiplierDB::TryGetWaveMultiplier(group, waves, multiplier);
        const Ref<ItemData> pointsItem = zoneControl->EventPoints();
        const float points =
            static_cast<float>(pointsItem ? result.GetItemDelta(pointsItem->ID(), std::string_view()) : 0);
        // Only the milestone check uses the multiplied points; `i32__zone_points_earned` below
        // carries them without the multiplier. With 45 points and a multiplier of 1.5, this holds
        // 67, from 67.5, and the attribute says 45. If no multiplier is found, it is 0 whatever
        // the points.
        runPoints = engine::ToInt(multiplier * points);
        attributes["f__ze_waves_multiplier"] = multiplier;
        // Both zone figures come from the finished run's own record, which the director's current run may no
        // longer be.
        attributes["i32__max_zone_time"] = engine::ToInt(result.GetMaxZoneTime());
        attributes["i32__total_zone_time"] = engine::ToInt(result.GetTotalZoneTime());
        attributes["i32__zone_points_earned"] = engine::ToInt(points);
        // The duration is turned into seconds first: 300 points in 60000 ms are 300 / 60, or 5 per
        // second. A duration of 0 gives 0 and avoids the division.
        attributes["f__zone_points_per_sec"] = duration > 0 ? points / (duration * 0.001f) : 0.0f;
        AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetZoneInfo(), "s__zone_info", attributes, true);
    }
    attributes["s__ze_abilities_decision"] =
        AnalyticsUtil::GetAbilityDecisionByRoll(ResultAbilitySelectionDictionary::RollType::Events);
    attributes["s__ze_status"] = result.GetEventAnalyticsStatusString();
    if (milestone) {
        attributes["s__ze_milestone_reached"] = AnalyticsUtil::GetEventMilestonesReached(milestone.Get(), runPoints);
        attributes["i32__ze_num"] = Quantity(milestone->Data()->EvTkNumberRunsName());
        attributes["b__ze_new_best"] = milestone->IsNewHighScore();
        attributes["i32__ze_personal_best"] = Quantity(milestone->Data()->EvTkHighscore());
    }
    AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetInventoryStringForConsumablesDisplayed(),
                                         "s__inv_consumables", attributes, true);
    AnalyticsUtil::AddCharCappedProperty(AnalyticsUtil::GetEventCurrencies(), "s__inv_event_currencies", attributes,
                                         true);
    AddInventoryCappedProperties(attributes);
    if (const auto performance = Director::Get<TechnicalPerformanceDirector>()) performance->AddAnalytics(attributes);
    AddInventoryProperties(attributes);
    SendEvent("zone_event_ended", std::move(attributes));
    // An event run has its gameplay event ID where a chapter run passes its chapter UUID.
    CreateBattleTransaction(result, context.GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent),
                            context.Chapter());
}

void AnalyticsManager::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    // A live state change passes no context; only SendRoomEndedEvent hands over the one of the run
    // that is ending.
    ReportRoomState(data, nullptr);
}

void AnalyticsManager::ReportRoomState(const BattleMessage::RoomStateChangedData& data,
                                       const Ref<BattleContext>& context) {
    // A state without a room ID is dropped whole: it neither sends an event nor resets the start
    // figures or the puzzle flags. SendRoomEndedEvent relies on this when it finds no current
    // room.
    if (data.ID.empty()) return;
    switch (data.State) {
        // Reads what the earlier states left in the members, so a room's states must arrive in
        // order: another state clears the puzzle flags, Active stores the start figures, and this
        // one reports them. Nothing is reset here; the flags keep their values until the next
        // state handled by the default branch.
        case RoomStates::Teardown: {
            Analytics::Events::RoomEndedEvent event({.RoomState = data,
                                                     .RoomStartTime = m_RoomStartTime,
                                                     .RoomStartMemory = m_RoomStartMemory,
                                                     .TotalAllocatedMemory = MemoryNow(),
                                                     .PuzzleAttemptedBeforeExpiry = m_PuzzleAttemptedBeforeExpiry,
                                                     .Context = context});
            SendEvent(event);
            break;
        }
        // Leaves the puzzle flags alone, so an attempt noted just before the room turned active
        // still counts.
        case RoomStates::Active:
            m_RoomStartTime = ElapsedMs();
            m_RoomStartMemory = MemoryNow();
            break;
        default:
            m_PuzzleAttemptedBeforeExpiry = false;
            m_PuzzleExpired = false;
            break;
    }
}

// Builds a Teardown state for the current room and passes it straight to ReportRoomState. It isn't
// published as a message, so no other subscriber takes it for a real change of state.
void AnalyticsManager::SendRoomEndedEvent(const Ref<BattleContext>& context) {
    const auto chapter = Director::Get<ChapterDirector>();
    if (!chapter) return;
    BattleMessage::RoomStateChangedData data;
    data.State = RoomStates::Teardown;
    data.Index = chapter->CurrentRoomIndex();
    // CurrentRoom is asked for only when the index lies within the picked rooms. With 8 rooms, an
    // index of -1 or 8 leaves the ID empty, and ReportRoomState then sends nothing.
    if (data.Index >= 0 && data.Index < CountOf(chapter->PickedRooms())) data.ID = chapter->CurrentRoom().RoomID();
    if (Ref<RoomProperties> properties; chapter->TryGetRoomProperties(properties)) data.RoomProperties = properties;
    ReportRoomState(data, context);
}

void AnalyticsManager::OnPuzzleAttempted(const NullMessageData&) {
    // The order of the two messages decides. An attempt followed by the expiry leaves the flag
    // true, since the expiry doesn't clear it; an attempt that comes after the expiry leaves it
    // false.
    if (!m_PuzzleExpired) m_PuzzleAttemptedBeforeExpiry = true;
}

void AnalyticsManager::OnPuzzleExpired(const NullMessageData&) {
    m_PuzzleExpired = true;
}

void AnalyticsManager::OnRoomEvent(const BattleMessage::RoomEventData& data) {
    // The subscription brings other room events here too; only a player's death is reported.
    if (data.Event != RoomEvent::PlayerDeath) return;
    const auto battle = Director::Get<AccountBattle>();
    const auto chapter = Director::Get<ChapterDirector>();
    AnalyticAttributes attributes;
    const Ref<BattleContext> context = battle ? battle->Context() : nullptr;
    attributes["s__chapter_uuid"] = context ? context->AnalyticsUUID : std::string(AnalyticsUtil::NA);
    attributes["s__chapter_id"] = context ? context->Chapter() : std::string(AnalyticsUtil::NA);
    // Reported as it is, even when it matches no picked room; INTEGER_NA stands only for a missing
    // chapter director.
    const int32_t index = chapter ? chapter->CurrentRoomIndex() : AnalyticsUtil::INTEGER_NA;
    attributes["i32__room_number"] = index;
    // Guards both uses of CurrentRoom below. If it fails, the room and the encounter are sent as
    // NA and the death is still reported.
    const bool hasRoom = chapter && index >= 0 && index < CountOf(chapter->PickedRooms());
    attributes["s__room_id"] = hasRoom ? chapter->CurrentRoom().RoomID() : std::string(AnalyticsUtil::NA);
    attributes["s__encounter_id"] =
        hasRoom ? AnalyticsUtil::GetEncounterID(chapter->CurrentRoom()) : std::string(AnalyticsUtil::NA);
    // Counts the deaths in this room, whereas `chapter_ended` sends the whole run's count under
    // the same attribute name.
    attributes["i32__death_count"] = battle && battle->Result() ? battle->Result()->RoomDeathCount : 0;
    SendEvent("player_died", std::move(attributes));
}
