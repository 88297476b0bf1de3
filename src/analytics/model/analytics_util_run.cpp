// The values of a run that the analytics events report: chapters, rooms, abilities, NPC encounters and the context of
// a change made in a room.

#include <cmath>
#include <limits>

#include "account/account_inventory.h"
#include "account/account_progress.h"
#include "account/account_tokens.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_npc_interaction.h"
#include "analytics/model/analytics_util.h"
#include "analytics/model/zone_wave_analytics.h"
#include "combat/abilities/ability_manager.h"
#include "combat/enemies/promotion/promotion_pack_analytics.h"
#include "core/game_util.h"
#include "core/services/director.h"
#include "engine/base/exception.h"
#include "engine/base/numeric.h"
#include "engine/reflect/enum.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "items/keys/material_data.h"
#include "liveops/milestones/milestone_controller.h"
#include "liveops/milestones/milestone_reward_data.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_upgrade_data.h"
#include "meta/talents/talent_data.h"
#include "rooms/encounters/room_data.h"
#include "rooms/encounters/room_properties.h"
#include "rooms/encounters/wave_controller.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/puzzles/room_item_puzzle_loot.h"
#include "rooms/puzzles/room_item_symbol_director.h"
#include "rooms/puzzles/trap_effect_loot_chest.h"
#include "rooms/room_controller.h"
#include "rooms/traps/room_item_trap.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_room_list.h"
#include "run/chapters/dungeon_data.h"
#include "run/chapters/dungeon_utils.h"

namespace AnalyticsUtil {
namespace {

// Gives null without a registered `AccountBattle`, so the callers below test one pointer instead
// of testing battle and result apart.
Ref<BattleResult> RunResult() {
    const auto battle = Director::Get<AccountBattle>();
    return battle ? battle->Result() : nullptr;
}

/// {"data":[...]} of the entries; `DATA_DEFAULT_EMPTY` when there are none.
std::string DataOf(engine::Json entries) {
    // The test comes before the move below, which leaves `entries` unusable. An empty list never
    // reaches `Dump()`, so the text reported for it is exactly the shared constant.
    if (entries.Items().empty()) return DATA_DEFAULT_EMPTY;
    return engine::Json::Object({{"data", std::move(entries)}}).Dump();
}

// Passes true for `replaceProperty`: a list that is too long gives way to the marker as a whole. A
// cut in the middle would leave text that no longer parses as JSON.
void SetCapped(const std::string& text, const std::string& key, AnalyticAttributes& attributes) {
    AddCharCappedProperty(text, key, attributes, true);
}

/// The floor rows of every dungeon that list the chapter, with their dungeon, in table order.
template <class Visit>
bool VisitDungeonFloors(std::string_view chapterID, Visit visit) {
    // The visitor steers the walk: true stops it at once, false goes on to the next matching
    // floor. The return value tells whether a visitor stopped it, so false means that no floor
    // matched or that each match was declined.
    for (const Ref<DungeonData>& dungeon : DungeonDB::GetValues()) {
        Ref<DungeonChapterDataCollection> floors;
        if (!DungeonChapterDataDB::TryGetCollection(dungeon->ID(), floors)) continue;
        // The index is zero-based and starts again for each dungeon, so the third floor row is 2
        // whichever dungeon it belongs to.
        int32_t index = 0;
        for (const Ref<DungeonChapterData>& floor : *floors) {
            const Ref<ChapterData> chapter = floor->Chapter();
            // The order of the tests matters: a row whose chapter does not resolve is passed over
            // before its ID is read, and the visitor is called only for a match.
            if (chapter && chapter->ID() == chapterID && visit(dungeon, index)) return true;
            // Counts the rows that do not match as well. The index is therefore the floor's
            // position in the dungeon, on which `IsNewMilestoneForDungeon` relies, and not a count
            // of matches.
            ++index;
        }
    }
    return false;
}

/// Two digits at least, as the gear texts write levels.
std::string TwoDigits(int32_t level) {
    // 7 becomes "07" and 12 stays "12". A negative level gets no zero, so -1 is written "-1" and
    // not "0-1".
    return level < 10 && level >= 0 ? Concat("0", level) : Concat(level);
}

// Wraps the single outcome in an array, because `DataOf` expects a list. Takes a reference, so
// both wheel methods check their pointer for null before they call it.
engine::Json WheelEntry(const AnalyticsNpcInteraction& outcome) {
    return engine::Json::Array(
        {engine::Json::Object({{"npcid", outcome.NpcName}, {"id", outcome.ID}, {"am", outcome.Amount}})});
}

// A source counts as a trap when its name contains "trap" in any letter case, so "SpikeTrap" and
// "trap_fire" both do. The damage total and the hazard list share this test and so agree on what a
// trap is; a new trap source needs the word in its name to be counted.
bool IsTrapSource(std::string_view source) {
    return engine::Contains(engine::ToLower(source), "trap");
}

} // namespace

GameMode GetGameMode(std::string_view chapterID) {
    // Rests on the empty text that stands for "no owner", so a chapter that no table knows is
    // reported as `Normal` too.
    return GetOwnerDungeonID(chapterID).empty() ? GameMode::Normal : GameMode::Dungeon;
}

std::string GetGameModeLiteral(GameMode mode) {
    switch (mode) {
        case GameMode::Normal: return "normal";
        case GameMode::Dungeon: return "dungeon";
    }
    // Reached only by a number cast to the enum that matches neither case. With no `default` in
    // the switch, compilers that check enum switches can point out a newly added mode.
    throw engine::NotImplementedException(Concat(static_cast<int>(mode), " is not supported yet!"));
}

std::string GetOwnerDungeonID(std::string_view chapterID) {
    std::string owner;
    VisitDungeonFloors(chapterID, [&](const Ref<DungeonData>& dungeon, int32_t) {
        owner = dungeon->ID();
        // Stops at the first match: a chapter listed by two dungeons belongs to the one that comes
        // first in the table.
        return true;
    });
    return owner;
}

Ref<CampaignData> GetCampagin(std::string_view chapterID) {
    for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) {
        // The first campaign row of the chapter wins, in table order.
        if (campaign->ChapterID() == chapterID) return campaign;
    }
    return nullptr;
}

Ref<DungeonData> GetDungeon(std::string_view chapterID) {
    Ref<DungeonData> owner;
    // Takes the first match just as `GetOwnerDungeonID` does, so the ID and the row always name
    // the same dungeon. Change the two together.
    VisitDungeonFloors(chapterID, [&](const Ref<DungeonData>& dungeon, int32_t) {
        owner = dungeon;
        return true;
    });
    return owner;
}

std::string GetDungeonProgress() {
    const auto progress = Director::Get<AccountProgress>();
    engine::Json dungeons = engine::Json::Object();
    // Without the account's progress each dungeon is still listed, with 0, so the set of keys does
    // not depend on the account.
    for (const Ref<DungeonData>& dungeon : DungeonDB::GetValues())
        dungeons.Set(dungeon->ID(), progress ? progress->GetCampaignCompletedChapters(*dungeon) : 0);
    return dungeons.Dump();
}

int32_t GetRunsPerChapter(std::string_view chapterID) {
    const auto inventory = Director::Get<AccountInventory>();
    // The chapter is checked before its token ID is asked for, so an unknown chapter ends here
    // with 0.
    if (!inventory || !ChapterDataDB::Contains(chapterID)) return 0;
    // The token holds the runs counted so far and the 1 stands for the present one: with 4 held,
    // this is run 5. The number is right only while the token does not yet include this run.
    return inventory->GetKeyQuantity(AccountTokenDataDB::GetRunsPerChapterID(chapterID)) + 1;
}

int32_t GetTotalRuns() {
    const auto inventory = Director::Get<AccountInventory>();
    // The same rule as for a chapter: the held total plus the present run, and 0 only when there
    // is no inventory.
    return inventory ? inventory->GetKeyQuantity(AccountTokenData::TOTAL_RUNS_ID) + 1 : 0;
}

bool IsNewBestRoomLevel(const BattleResult& result) {
    return CountOf(result.RoomsComplete()) > result.PreviousBestRoomIndex;
}

bool IsNewMilestoneForCampaign(const IMilestoneRewardData& reward, const BattleResult& result) {
    const int32_t required = reward.RequiredPoints();
    // Takes the requirements above the previous best and up to the last completed room's index.
    // With a previous best of 4 and 10 rooms complete, 5 to 9 are new, while 4 was reached before
    // and 10 is not reached yet. With no room complete the upper bound is -1.
    return result.PreviousBestRoomIndex < required && required <= CountOf(result.RoomsComplete()) - 1;
}

bool IsNewMilestoneForDungeon(const IMilestoneRewardData& reward, const BattleResult& result) {
    const auto progress = Director::Get<AccountProgress>();
    Ref<ChapterData> chapter;
    if (!progress || !ChapterDataDB::TryGet(result.Chapter, chapter)) return false;
    const Ref<DungeonData> dungeon = GetDungeon(result.Chapter);
    if (!dungeon) return false;
    // Holds the chapter's zero-based floor index, which equals the number of floors that come
    // before it.
    int32_t floorsBefore = -1;
    VisitDungeonFloors(result.Chapter, [&](const Ref<DungeonData>& owner, int32_t index) {
        // Declines floors of other dungeons, so the index is certain to belong to the dungeon
        // whose progress is read below.
        if (owner != dungeon) return false;
        floorsBefore = index;
        return true;
    });
    const int32_t dungeonProgress = progress->GetCampaignProgress(*dungeon);
    // A floor that lies below the dungeon's progress counts as done earlier and brings no new
    // milestone. For the third floor, index 2, a progress of 2 passes and a progress of 3 ends
    // here.
    if (floorsBefore < dungeonProgress) return false;
    // Only the milestone of exactly this floor qualifies, not those of lower ones: index 2 matches
    // a requirement of 3 points. The chapter must also be complete in the account.
    return progress->IsChapterComplete(*chapter) && reward.RequiredPoints() == floorsBefore + 1;
}

std::string GetMilestonesReached(const BattleResult& result, const IMilestoneController* controller,
                                 NewMilestoneCheck check) {
    // No controller and no reached row look the same to the reader of the event: both give `NA`.
    if (!controller) return NA;
    std::vector<std::string> reached;
    for (const Ref<IMilestoneRewardData>& reward : controller->GetMilestoneRewardData()) {
        // The caller chooses the rule by passing the campaign or the dungeon check; the IDs keep
        // the controller's order.
        if (check(*reward, result)) reached.push_back(reward->ID());
    }
    return reached.empty() ? std::string(NA) : engine::Join(",", reached);
}

Ref<IResourceAnalyticsSpecialContext> GetBattleContext() {
    const auto battle = Director::Get<AccountBattle>();
    const auto chapter = Director::Get<ChapterDirector>();
    // The battle's own context is tested here as well, since it is dereferenced below.
    if (!battle || !battle->Context() || !chapter) return nullptr;
    const int32_t index = chapter->CurrentRoomIndex();
    std::string roomID;
    // `CurrentRoom()` is asked only while the index lies within the picked rooms. Outside that
    // range the context is still made, with the index as it is and an empty room ID.
    if (index >= 0 && index < CountOf(chapter->PickedRooms())) roomID = chapter->CurrentRoom().RoomID();
    const BattleContext& context = *battle->Context();
    return CreateBattleContext(context.AnalyticsUUID, context.Chapter(), index, roomID);
}

Ref<TransactionContextBattle> CreateBattleContext(const std::string& uuid, std::string_view chapterID,
                                                  int32_t roomIndex, std::string_view roomID) {
    // A floor of a dungeon gets the derived context, which takes the dungeon's ID in addition.
    // Callers receive either kind through the base type and need not tell them apart.
    if (const std::string dungeonID = GetOwnerDungeonID(chapterID); !dungeonID.empty())
        return New<DungeonTransactionContextBattle>(dungeonID, uuid, chapterID, roomIndex, roomID);
    return New<TransactionContextBattle>(uuid, chapterID, roomIndex, roomID);
}

std::string GetEncounterID(const ChapterDirector::PickedRoom& pickedRoom) {
    // An empty encounter ID counts as none, so a legacy room without one still falls through to
    // the mob set of its room-list row.
    if (const auto legacy = Cast<RoomLegacyData>(pickedRoom.m_RoomData); legacy && !legacy->EncounterID().empty())
        return legacy->EncounterID();
    if (pickedRoom.m_RoomListData && !pickedRoom.m_RoomListData->MobSetID().empty())
        return pickedRoom.m_RoomListData->MobSetID();
    return NA;
}

std::string GetRoomStatus() {
    const Ref<BattleResult> result = RunResult();
    if (!result) return NA;
    // Quitting outranks the counts: a room that was quit is "quit" whatever deaths and revives it
    // saw.
    if (result->Quit) return "quit";
    const int32_t deaths = result->RoomDeathCount;
    const int32_t revives = result->RoomReviveCount;
    // Without a revive the deaths alone decide: none means cleared, one or more means died.
    if (revives == 0) return deaths == 0 ? "cleared_no_revive" : "died_no_revive";
    // Reached with at least one revive. One death and one revive is a clear; two deaths and one
    // revive leave a death unanswered and count as died. Exactly two deaths count as died whatever
    // the number of revives.
    return revives < deaths || deaths == 2 ? "died_with_revive" : "cleared_with_revive";
}

std::string GetRoomType(const RoomProperties* properties) {
    using RoomData::RoomTypeEnum;
    // Missing properties are treated as `Normal`, the one type that settles nothing by itself and
    // is worked out from the room's contents below.
    switch (properties ? properties->RoomType() : RoomTypeEnum::Normal) {
        case RoomTypeEnum::Wave: return "combat";
        case RoomTypeEnum::MiniBoss: return "miniboss";
        case RoomTypeEnum::Boss: return "boss";
        case RoomTypeEnum::Hazard: return "hazard";
        case RoomTypeEnum::Normal: break;
    }
    const auto rooms = Director::Get<Rooms::RoomController>();
    // `loot` serves only to tell `TryGet` which type to look for. The puzzle test comes before the
    // fight test, so a puzzle room that also has mobs is still a "puzzle".
    if (Ref<Rooms::RoomItemPuzzleLoot> loot; rooms && rooms->RoomItems() && rooms->RoomItems()->TryGet(loot))
        return "puzzle";
    // A room's properties count only legacy spawners as mobs; a room that the role spawners fill in waves of its
    // encounter is a fight all the same. The chapter's encounter is named for every room, the gate and the NPC rooms
    // too, so its waves count only where the room has spawners to fill.
    const auto waves = Director::Get<Rooms::WaveController>();
    const bool fought =
        (properties && properties->HasMobs()) || (waves && waves->TotalWaves() > 0 && !waves->EnemySpawners().empty());
    return fought ? "combat" : "noncombat";
}

int32_t GetCompletedWaveCount() {
    const auto waves = Director::Get<Rooms::WaveController>();
    const Ref<BattleResult> result = RunResult();
    if (!waves || waves->TotalWaves() < 2) return INTEGER_NA;
    // The wave under way counts as completed unless one of the two tests below shows that the hero
    // left or fell in it.
    const int32_t current = waves->CurrentWave();
    if (result && result->Quit) return current - 1;
    // More deaths than revives means that the last death was not undone, so the current wave was
    // not finished: falling in wave 3 gives 2. The floor of 0 keeps a fall before the first wave
    // from reading as `INTEGER_NA`.
    if (result && result->ReviveCount < result->DeathCount) return std::max(0, current - 1);
    return current;
}

void GetPuzzleStatus(bool puzzleAttemptedBeforeExpiry, std::string& puzzleStatus, int32_t& timeRemaining) {
    // Both outputs are set before anything can return, so the caller never sees what the variables
    // held earlier.
    puzzleStatus = NA;
    timeRemaining = INTEGER_NA;
    const Ref<TrapEffectLootChest> chest = RoomItemSymbolDirector::CurrentPuzzle();
    if (!chest) return;
    // Set before the state is looked at, so a chest in state `None` or `Invalid` reports its time
    // beside a status of "na".
    timeRemaining = engine::ToInt(chest->TimeRemaining());
    using State = TrapEffectLootChestState;
    switch (chest->CurrentState()) {
        case State::Closed:
        case State::Expired:
            // A chest that is still closed and one that has expired are reported alike. Only the
            // caller knows whether the hero tried, hence the flag.
            puzzleStatus = puzzleAttemptedBeforeExpiry ? "incomplete_attempt" : "incomplete_no_attempt";
            break;
        case State::Open: puzzleStatus = chest->LootGiven() ? "completed_with_loot" : "completed_no_loot"; break;
        case State::None:
        case State::Invalid: break;
    }
}

float GetPercentageTimeMoved(int64_t roomStartTime) {
    const auto battle = Director::Get<AccountBattle>();
    if (!battle) return 0;
    // Brings milliseconds to seconds, the unit of `GetSecondsMoved()`. `roomStartTime` has to be a
    // reading of the same battle clock, or the difference means nothing.
    const double elapsed = static_cast<double>(AccountBattle::GetElapsedBattleMilliseconds() - roomStartTime) * 0.001;
    // Keeps the division below from a zero or negative time, as when the value is asked for in the
    // very instant the room starts.
    if (elapsed <= std::numeric_limits<float>::epsilon()) return 0;
    // 12 seconds moved in 48 give 0.25. The clamp holds the result to the promised range when the
    // two measurements differ slightly.
    return std::clamp(static_cast<float>(battle->GetSecondsMoved() / elapsed), 0.0f, 1.0f);
}

float GetPlayerDamageTaken(bool traps) {
    const auto battle = Director::Get<AccountBattle>();
    if (!battle) return 0;
    float sum = 0;
    for (const auto& [source, damage] : battle->PlayerDamageTaken()) {
        // Comparing with the flag lets one loop serve both questions: true sums the trap sources,
        // false the remaining ones. The two calls together cover each source once.
        if (IsTrapSource(source) == traps) sum += damage;
    }
    // The sign is dropped from the sum, not from each entry: -30 and -12 give 42.
    return std::abs(sum);
}

// Counts every `RoomItemTrap` in the current room whatever ID is passed, which is why
// `GetPlayerHazardDamage` can call it with an empty one.
int32_t GetRoomTrapCount(std::string_view) {
    const auto rooms = Director::Get<Rooms::RoomController>();
    if (!rooms || !rooms->RoomItems()) return 0;
    std::vector<Ref<Rooms::RoomItemTrap>> traps;
    rooms->RoomItems()->GetItemsOfType(traps);
    return CountOf(traps);
}

std::string GetGearString(const Loadout& loadout, std::string_view slotID) {
    const std::string* worn = FindValue(loadout.Gear(), slotID);
    Ref<KeyData> row;
    // The slot is tested before its content is dereferenced. An item that the catalogue does not
    // know ends as `NA`, like an empty slot.
    if (!worn || !KeyCatalog::TryGetFromCatalog(*worn, row)) return NA;
    // An upgrade row carries its own level, so level 7 ends in "/07".
    if (const auto upgrade = Cast<GearUpgradeData>(row)) return Concat(upgrade->ID(), "/", TwoDigits(upgrade->Level()));
    // A plain gear row is the piece without upgrades and is written as level 1. A row of any other
    // type is not gear and gives `NA`.
    return Cast<GearData>(row) ? Concat(row->ID(), "/01") : std::string(NA);
}

int32_t GetPromotionUnitCount(const std::vector<UnitPromotion::PromotionPackAnalytics>& packs) {
    int32_t count = 0;
    // Adds units, not packs: sizes 3 and 4 give 7.
    for (const UnitPromotion::PromotionPackAnalytics& pack : packs) count += pack.Size;
    return count;
}

void GetRoomRewards(std::string_view roomID, AnalyticAttributes& attributes) {
    // All six start at 0 and are written at the end in any case, so the event carries every key
    // even when there is no result or the room has no transactions.
    int32_t coins = 0, shards = 0, runes = 0, materials = 0, gears = 0, relics = 0;
    const Ref<BattleResult> result = RunResult();
    Ref<RoomInventoryTransaction> bucket;
    // Only loot counts: what the room's play gave, in the category under which the run files its own loot.
    Ref<ItemSourceData> battleSource;
    const std::string gameplay =
        ItemSourceDB::Exists() && ItemSourceDB::TryGet(ItemSourceData::BattleName, battleSource)
            ? battleSource->Category()
            : std::string();
    if (result && result->TryGetRoomTransaction(roomID, bucket)) {
        for (const Ref<InventoryTransaction>& transaction : bucket->Transactions()) {
            if (transaction->GetAnalyticsContext()->Category() != gameplay) continue;
            for (const auto& [itemID, amount] : transaction->Delta) {
                Ref<KeyData> row;
                // An item without a catalogue row has no type to sort it by and is left out.
                if (!KeyCatalog::TryGetFromCatalog(itemID, row)) continue;
                // The type of the row chooses the counter. A currency that is neither of the two
                // named here ends in this branch and is not counted.
                if (Cast<CurrencyData>(row)) {
                    if (itemID == "Cur_Soft") coins = amount;
                    if (itemID == "Cur_Talent") shards = amount;
                } else if (Cast<MaterialData>(row)) {
                    if (itemID == "Material_Toon") {
                        runes = amount;
                    } else {
                        // The materials without a counter of their own share this one, summed over
                        // the room's transactions.
                        materials += amount;
                    }
                } else if (Cast<GearData>(row)) {
                    gears += amount;
                } else if (Cast<TalentData>(row)) {
                    relics += amount;
                }
            }
        }
    }
    attributes["i32__coins_dropped"] = coins;
    attributes["i32__shards_dropped"] = shards;
    attributes["i32__runes_dropped"] = runes;
    attributes["i32__materials_dropped"] = materials;
    attributes["i32__gears_dropped"] = gears;
    attributes["i32__relics_dropped"] = relics;
}

std::string GetPlayerAbilities() {
    const auto abilities = Director::Get<AbilityManager>();
    if (!abilities) return DATA_DEFAULT_EMPTY;
    engine::Json entries = engine::Json::Array();
    for (const auto& [id, count] : abilities->AbilityCounts()) {
        // The places at which the ability was selected, so one ability can have several. A count
        // of 2 with places 1 and 4 gives "co":2 and "or":[1,4].
        engine::Json order = engine::Json::Array();
        for (const int place : abilities->GetSelectionOrderForAbility(id)) order.Append(place);
        entries.Append(engine::Json::Object({{"id", id}, {"co", count}, {"or", std::move(order)}}));
    }
    return DataOf(std::move(entries));
}

void GetPlayerAbilities(const std::string& key, AnalyticAttributes& attributes) {
    // Only this overload applies the length cap; the one that returns the text gives it in full.
    SetCapped(GetPlayerAbilities(), key, attributes);
}

std::string GetNpcOutcome(const OrderedMap<std::string, std::vector<Ref<AnalyticsNpcInteraction>>>& npcChoices) {
    engine::Json entries = engine::Json::Array();
    for (const auto& [encounter, interactions] : npcChoices) {
        // An encounter is stored with its first offer, so one without offers has nothing to tell.
        if (interactions.empty()) continue;
        // What describes the encounter as a whole is read from its first offer alone. Offers
        // stored later add to "meta" only, so a differing hit-point or gem value in them would not
        // show.
        const AnalyticsNpcInteraction& first = *interactions.front();
        engine::Json meta = engine::Json::Array();
        for (const Ref<AnalyticsNpcInteraction>& each : interactions) {
            // One element per offer, taken or not; "se" marks the selected ones with 1. Three
            // offers therefore make one entry with three elements in "meta".
            meta.Append(engine::Json::Object({{"id", each->ID},
                                              {"am", each->Amount},
                                              {"cr", each->Currency},
                                              {"ca", each->CurrencyAmount},
                                              {"se", each->IsSelected ? 1 : 0}}));
        }
        entries.Append(engine::Json::Object({{"npcid", first.NpcName},
                                             {"ci", first.Condition},
                                             {"hp", first.HpBeforeChoice},
                                             {"max", first.MaxHP},
                                             {"gem", first.Gem},
                                             {"meta", std::move(meta)}}));
    }
    return DataOf(std::move(entries));
}

void GetNpcOutcome(const OrderedMap<std::string, std::vector<Ref<AnalyticsNpcInteraction>>>& npcChoices,
                   const std::string& key, AnalyticAttributes& attributes) {
    SetCapped(GetNpcOutcome(npcChoices), key, attributes);
}

void GetLuckyWheelOutcome(const AnalyticsNpcInteraction* outcome, const std::string& key,
                          AnalyticAttributes& attributes) {
    // The empty list is stored first, so each early return below leaves a valid value under the
    // key.
    attributes[key] = DATA_DEFAULT_EMPTY;
    if (!outcome) return Log("[AnalyticsTest] No lucky wheel outcome");
    // Wheel outcomes share their type with those of other encounters, so the source text is what
    // tells them apart. An outcome from elsewhere is logged and not reported.
    if (outcome->Source != "LuckyWheel") return Log("[AnalyticsTest] Wrong lucky wheel source: " + outcome->Source);
    SetCapped(DataOf(WheelEntry(*outcome)), key, attributes);
}

void GetAdLuckyWheelOutcome(const AnalyticsNpcInteraction* outcome, const std::string& key,
                            AnalyticAttributes& attributes) {
    // Works like the method above, with a different source: an outcome of one wheel is never
    // reported under the other's key.
    attributes[key] = DATA_DEFAULT_EMPTY;
    if (!outcome) return Log("No ad lucky wheel outcome");
    if (outcome->Source != "AdWheel") return Log("Wrong ad lucky wheel source: " + outcome->Source);
    SetCapped(DataOf(WheelEntry(*outcome)), key, attributes);
}

void GetPromotionPacks(const std::string& key, AnalyticAttributes& attributes,
                       const std::vector<UnitPromotion::PromotionPackAnalytics>& packs) {
    engine::Json entries = engine::Json::Array();
    for (const UnitPromotion::PromotionPackAnalytics& pack : packs) {
        entries.Append(engine::Json::Object({{"mobtype", pack.MobTypeID},
                                             {"affix", pack.Affixes},
                                             {"wave", pack.Wave},
                                             {"size", pack.Size},
                                             {"room", pack.Room}}));
    }
    // Without packs `DataOf` yields the empty list, so the key is set in that case too.
    SetCapped(DataOf(std::move(entries)), key, attributes);
}

std::string GetPlayerHazardDamage() {
    const auto battle = Director::Get<AccountBattle>();
    if (!battle) return DATA_DEFAULT_EMPTY;
    engine::Json entries = engine::Json::Array();
    // Counted once for the room and repeated in each entry as "co". It is the number of all traps
    // there, not of those belonging to the entry's source.
    const int32_t traps = GetRoomTrapCount({});
    for (const auto& [source, damage] : battle->PlayerDamageTaken()) {
        // Lists only trap sources that did damage, so a source recorded with 0 makes no entry.
        if (!IsTrapSource(source) || damage == 0) continue;
        // Hits are kept in a map apart from the damage, so a source may be missing there and is
        // then reported with 0 hits.
        const int32_t* hits = FindValue(battle->PlayerHitsTaken(), source);
        entries.Append(engine::Json::Object(
            {{"id", source}, {"co", traps}, {"hpt", hits ? *hits : 0}, {"dpt", std::abs(damage)}}));
    }
    return DataOf(std::move(entries));
}

std::string GetEnemyDamageTaken() {
    const Ref<BattleResult> result = RunResult();
    // The result sums the damage as a positive amount.
    if (!result || (result->TotalEnemyDamageFromPlayer <= 0 && result->TotalEnemyDamageFromHazards <= 0))
        return DATA_DEFAULT_EMPTY;
    // A single entry holds the totals. One positive damage amount is enough to report it, so the
    // other may stand there as 0.
    return DataOf(engine::Json::Array({engine::Json::Object({
        {"hp", engine::ToInt(result->TotalEnemyHealth)},
        {"dep", engine::ToInt(result->TotalEnemyDamageFromPlayer)},
        {"det", engine::ToInt(result->TotalEnemyDamageFromHazards)},
    })}));
}

std::string GetZoneInfo() {
    const Ref<BattleResult> result = RunResult();
    // A missing result becomes missing zones, which leaves one test for both below.
    const Ref<ZoneWaveAnalytics> zones = result ? result->ZonesWaveAnalyticsData() : nullptr;
    if (!zones || zones->IsEmpty()) return DATA_DEFAULT_EMPTY;
    // Built without `DataOf`, since the zones deliver their finished JSON and `IsEmpty()` has
    // already dealt with the empty case.
    return engine::Json::Object({{"data", zones->ToJsonFormat()}}).Dump();
}

} // namespace AnalyticsUtil
