/*
 * Builds the chapter_started and room_ended analytics events by reading the live run, account and
 * hero at the moment of construction and writing named attributes into the event itself. The
 * constructors add what belongs to one event, while the AnalyticCommon helpers write shared groups
 * into an event passed by reference, either through its typed adders or by handing its property
 * set to a utility. Nothing is kept here between events, so the time of construction decides the
 * values. Missing data is treated differently: chapter_started throws without a main player,
 * whereas room_ended returns early or falls back to placeholders and zeros.
 */
#include "analytics/model/battle_event_records.h"

#include "account/account_progress.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_npc_interaction.h"
#include "analytics/model/analytics_util.h"
#include "analytics/telemetry/technical_performance.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/numeric.h"
#include "game/game_util.h"
#include "liveops/events/event_timing.h"
#include "rooms/encounters/room_data.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"
#include "run/ui/battle_experience_manager.h"

namespace {

using Analytics::Core::AnalyticEvent;
using Analytics::Core::StringCapPolicy;

/// The low 32 bits, as the service's integer attributes keep them.
int32_t Low32(int64_t value) {
    // Going through uint32_t makes a large value wrap modulo 2^32 instead of being clamped:
    // 3,000,000,000 bytes come out as -1,294,967,296.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace

namespace AnalyticCommon {

void AddPlayerStats(AnalyticEvent& event) {
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player))
        throw engine::InvalidOperationException(
            "[Analytics Manager] Tried to send chapter_started event but the player doesn't exist");
    // Pairs the attribute name sent with the stat it is read from; the loop below has no other
    // source, so a further stat needs just a row here.
    constexpr std::pair<const char*, CoreUnitStat> stats[] = {
        {"core_damage", CoreUnitStat::Damage},
        {"core_attack_speed", CoreUnitStat::AttackSpeed},
        {"core_max_hp", CoreUnitStat::HP},
        {"core_critical_damage", CoreUnitStat::CritDamage},
        {"core_critical_chance", CoreUnitStat::CritChance},
        {"core_dodge", CoreUnitStat::Dodge},
        {"core_resist_all", CoreUnitStat::ResistAll},
        {"core_resist_ranged", CoreUnitStat::ResistRanged},
        {"core_resist_melee", CoreUnitStat::ResistMelee},
        {"core_knockback_power", CoreUnitStat::KnockbackPower},
        {"core_knockback_distance", CoreUnitStat::KnockbackDistance},
        {"orb_heal_perc", CoreUnitStat::HealthOrbWeightMax},
    };
    const Ref<AppliedStats> applied = player->Stats();
    // A player without applied stats still yields all the keys, each with 0, so a 0 can also mean
    // that the stats were missing.
    for (const auto& [name, stat] : stats) event.AddFloat(name, applied ? applied->GetFloat(stat) : 0);
}

void AddInventoryProperties(AnalyticEvent& event) {
    AnalyticsManager::AddInventoryProperties(event.GetProperties());
}

void AddPuzzle(bool puzzleAttemptedBeforeExpiry, AnalyticEvent& analytic) {
    std::string status;
    // These defaults are what gets sent if the call below leaves them untouched: an empty status
    // and no time left.
    int32_t timeLeft = 0;
    AnalyticsUtil::GetPuzzleStatus(puzzleAttemptedBeforeExpiry, status, timeLeft);
    analytic.AddString("puzzle_status", status);
    analytic.AddInt("puzzle_time_left", timeLeft);
}

void AddRoomRewards(std::string_view roomID, AnalyticEvent& event) {
    AnalyticsUtil::GetRoomRewards(roomID, event.GetProperties());
}

} // namespace AnalyticCommon

namespace Analytics::Events {

ChapterStartedEvent::ChapterStartedEvent(const BattleContext& battleContext) : AnalyticEvent("chapter_started") {
    const std::string& chapterID = battleContext.Chapter();
    const auto progress = Director::Get<AccountProgress>();
    // Without account progress the chapter is reported as not cleared.
    const bool cleared = progress && progress->IsChapterComplete(chapterID);
    const AnalyticsUtil::GameMode mode = AnalyticsUtil::GetGameMode(chapterID);
    // A dungeon sends both flags, the normal one fixed at false, while a normal chapter sends its
    // own flag and leaves dungeon_chapter_cleared out. There is no default case, so another mode
    // adds neither flag and goes on to the literal lookup.
    switch (mode) {
        case AnalyticsUtil::GameMode::Dungeon:
            AddBool("normal_chapter_cleared", false);
            AddBool("dungeon_chapter_cleared", cleared);
            break;
        case AnalyticsUtil::GameMode::Normal: AddBool("normal_chapter_cleared", cleared); break;
    }
    // A mode of neither kind throws here.
    AddString("game_mode", AnalyticsUtil::GetGameModeLiteral(mode));
    AddString("liveops_id", AnalyticsUtil::GetEventsInPhase(EventPhase::Main));
    AddString("cons_uuid", battleContext.GetAnalyticsContextUUID(BattleContext::UUIDType::ConsumablesMenu));
    // room_ended sends the same field under the same key, which lets a run's rooms be matched to
    // its chapter start.
    AddString("chapter_uuid", battleContext.AnalyticsUUID);
    AddString("chapter_id", chapterID);
    AddString("chapter_number", battleContext.ChapterNumber());
    AddInt("run_num", AnalyticsUtil::GetTotalRuns());
    AddInt("run_per_chapter_num", AnalyticsUtil::GetRunsPerChapter(chapterID));
    const Ref<::Loadout>& loadout = battleContext.GetLoadout();
    AddString("equipment",
              loadout ? AnalyticsUtil::GetEquippedGearString(*loadout) : std::string(AnalyticsUtil::DATA_DEFAULT_EMPTY),
              StringCapPolicy::Replace());
    AddString("inv_talents", AnalyticsUtil::GetTalents());
    // If this throws, the constructor fails and the attributes added above are lost with the
    // event, so the main player has to exist before the event is made.
    AnalyticCommon::AddPlayerStats(*this);
    AnalyticCommon::AddInventoryProperties(*this);
    AddString("inv_event_currencies", AnalyticsUtil::GetEventCurrencies());
}

RoomEndedEvent::RoomEndedEvent(const RoomEndedEventArg& arg) : AnalyticEvent("room_ended") {
    const auto battle = Director::Get<AccountBattle>();
    // A context handed over in the argument wins over the account's current one. Even then the
    // account battle and its result must exist, because the counters below are read from them; if
    // one of the three is missing, the constructor returns with just the event's name set.
    const Ref<BattleContext> run = arg.Context ? arg.Context : battle ? battle->Context() : nullptr;
    if (!battle || !run || !battle->Result()) return;
    const BattleContext& context = *run;
    const BattleResult& result = *battle->Result();
    const auto chapter = Director::Get<ChapterDirector>();
    const ChapterDirector::PickedRoom* picked = nullptr;
    // The index is checked at both ends before the current room is read: with 10 picked rooms, 0
    // to 9 pass, while -1 and 10 leave the pointer null. Later uses test it and send a placeholder
    // or 0 instead.
    if (chapter && chapter->CurrentRoomIndex() >= 0 && chapter->CurrentRoomIndex() < CountOf(chapter->PickedRooms()))
        picked = &chapter->CurrentRoom();

    // Where the room stands in the run.
    AddString("roomset_id",
              picked && picked->m_RoomListData ? picked->m_RoomListData->RoomID() : std::string(AnalyticsUtil::NA));
    AddString("encounter_id", picked ? AnalyticsUtil::GetEncounterID(*picked) : std::string(AnalyticsUtil::NA));
    AddString("liveops_id", AnalyticsUtil::GetEventsInPhase(EventPhase::Main));
    AddString("chapter_uuid", context.AnalyticsUUID);
    AddString("chapter_id", context.Chapter());
    AddInt("room_number", arg.RoomState.Index);
    Ref<IRoomData> room;
    // The lookup fills the room before the conditional reads its layout, so the layout is touched
    // only when the ID was found.
    AddString("room_id", RoomDB::TryGet(arg.RoomState.ID, room) ? room->RoomLayoutID() : AnalyticsUtil::NA);
    // Both times are elapsed battle milliseconds, so a start of 12,000 and a present 47,500 give
    // 35,500. The subtraction is done in 64 bits and narrowed afterwards.
    AddInt("room_duration", Low32(AccountBattle::GetElapsedBattleMilliseconds() - arg.RoomStartTime));
    AddFloat("perc_time_moved", AnalyticsUtil::GetPercentageTimeMoved(arg.RoomStartTime));

    // The hero's health and stats.
    AddInt("death_count", result.RoomDeathCount);
    AddFloat("hp_gained_orbs", battle->GetTotalHealedByType(HealingSource::Orb));
    AddInt("health_orbs_dropped", battle->GetHealingOrbCount());
    AddFloat("hp_gained_leech", battle->GetTotalHealedByType(HealingSource::Leech));
    AddFloat("hp_gained_heal", battle->GetTotalHealedByType(HealingSource::Heal));
    AddFloat("hp_gained_hpboost", battle->GetTotalHealedByType(HealingSource::Boost));
    AddInt("run_level_reached", BattleExperienceManager::Instance()->CurrentLevel());
    // Unlike chapter_started, a missing hero is tolerated here: the attributes in this block are
    // left out and the rest of the event is still filled. A hero without stats or health sends
    // them as 0 instead.
    if (Ref<CombatUnit> player; GameUtil::TryGetMainPlayer(player)) {
        const Ref<AppliedStats> stats = player->Stats();
        const auto stat = [&](CoreUnitStat which) { return stats ? stats->GetFloat(which) : 0.0f; };
        AddFloat("run_health", player->GetHealth() ? player->GetHealth()->GetCurrentHealth() : 0);
        AddFloat("run_max_hp", stat(CoreUnitStat::HP));
        AddFloat("run_damage", stat(CoreUnitStat::Damage));
        AddFloat("run_attack_speed", stat(CoreUnitStat::AttackSpeed));
        AddFloat("run_critical_damage", stat(CoreUnitStat::CritDamage));
        AddFloat("run_critical_chance", stat(CoreUnitStat::CritChance));
        AddFloat("run_resist_melee", stat(CoreUnitStat::ResistMelee));
        AddFloat("run_knockback_power", stat(CoreUnitStat::KnockbackPower));
        AddFloat("run_knockback_distance", stat(CoreUnitStat::KnockbackDistance));
        AddFloat("run_dodge", stat(CoreUnitStat::Dodge));
        AddFloat("run_resist_all", stat(CoreUnitStat::ResistAll));
        AddFloat("run_resist_ranged", stat(CoreUnitStat::ResistRanged));
    }
    AddString("run_abilities", AnalyticsUtil::GetPlayerAbilities(), StringCapPolicy::Replace());
    AddString("room_status", AnalyticsUtil::GetRoomStatus());
    AddInt("memory_usage_room_start", Low32(arg.RoomStartMemory));
    AddInt("memory_usage_room_end", Low32(arg.TotalAllocatedMemory));
    const auto performance = Director::Get<TechnicalPerformanceDirector>();
    if (performance) performance->AddAnalytics(*this);

    // What the room held and offered.
    AddInt("waves_completed", AnalyticsUtil::GetCompletedWaveCount());
    AnalyticCommon::AddPuzzle(arg.PuzzleAttemptedBeforeExpiry, *this);
    // Both wheels are reported, each under a key of its own, so that neither outcome hides the other.
    AnalyticsUtil::GetLuckyWheelOutcome(result.LuckyWheelOutcome.Get(), "s__luckywheel_outcome", GetProperties());
    AnalyticsUtil::GetAdLuckyWheelOutcome(result.AdWheelOutcome.Get(), "s__ad_luckywheel_outcome", GetProperties());
    AddString("ad_luckywheel_action", result.AdWheelAction);
    AnalyticsUtil::GetNpcOutcome(result.NpcChoices, "s__npc_decision", GetProperties());
    // A 0 in either modifier can also mean that no picked room was found.
    AddFloat("room_dmg_modifier", picked ? picked->DmgMod() : 0);
    AddFloat("room_hp_modifier", picked ? picked->HpMod() : 0);
    AddInt("run_ultimate_pts", engine::ToInt(result.UltimatePointsAdded));
    AddInt("ultimate_used", battle->GetUltimateUsedCount());
    // The properties that came with the room state take precedence, and the chapter's are asked
    // for only when there are none. If neither has them, the room type is worked out from a null
    // pointer.
    Ref<RoomProperties> properties = arg.RoomState.RoomProperties;
    if (!properties && chapter) chapter->TryGetRoomProperties(properties);
    AddString("room_type", AnalyticsUtil::GetRoomType(properties.Get()));
    AddInt("enemies_killed", battle->GetKillCount());

    // Damage both ways.
    AddFloat("damage_from_mob", AnalyticsUtil::GetPlayerDamageTaken(false));
    AddFloat("damage_from_traps", AnalyticsUtil::GetPlayerDamageTaken(true));
    AddString("damage_taken_hazard", AnalyticsUtil::GetPlayerHazardDamage(), StringCapPolicy::Replace());
    // The result sums the enemies' damage as a positive amount; the service reads it as the change of their health.
    AddFloat("total_mob_hp", result.TotalEnemyHealth);
    // Subtracting from zero turns 350 into -350 but keeps an untouched total at plain 0, where a
    // unary minus would give -0.
    AddFloat("mob_damage_from_player", 0.0f - result.TotalEnemyDamageFromPlayer);
    AddFloat("mob_damage_from_traps", 0.0f - result.TotalEnemyDamageFromHazards);
    using Roll = ResultAbilitySelectionDictionary::RollType;
    // The roll type separates choices made on levelling up from those of the ad refresh, so the
    // two keys don't mix.
    AddString("abilities_decision", AnalyticsUtil::GetAbilityDecisionByRoll(Roll::LevelUp));
    AddString("refresh_abilities_decision", AnalyticsUtil::GetAbilityDecisionByRoll(Roll::Ads));
    AddFloat("ave_hits_per_mob", battle->GetAvgHitsPerMob());
    AddFloat("accuracy", battle->GetRoomAccuracy());
    // Without the performance service this key is absent rather than empty.
    if (performance) AddString("fps_count", AnalyticsUtil::ConvertListToString(performance->Record()));
    AnalyticCommon::AddRoomRewards(arg.RoomState.ID, *this);
    AnalyticsUtil::GetPromotionPacks("s__room_elite_mobs", GetProperties(), battle->GetRoomPromotionPackAnalytics());
}

} // namespace Analytics::Events
