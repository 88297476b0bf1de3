#pragma once

#include <string>
#include <string_view>

#include "analytics/model/analytic_property.h"
#include "engine/base/strings.h"
#include "run/chapter_director.h"
#include "run/ui/ability_selection_records.h"

class AnalyticsNpcInteraction;
class BattleResult;
class CampaignData;
class DungeonData;
class EventComponentStoreOfferController;
class IResourceAnalyticsSpecialContext;
class IMilestoneRewardData;
class RoomProperties;
class TransactionContextBattle;
class IAnalyticsGameMenu;
class ICarouselInfo;
class IMilestoneController;
class Inventory;
class Loadout;
enum class CarouselAction;
enum class EventPhase : int32_t;
enum class GearSlot;
enum class StorePurchaseFailureReason;
struct ConsumablesInventoryRecord;
namespace UnitPromotion {
struct PromotionPackAnalytics;
}

/// Works out the values of attributes from the state of the game. A value that is not available is `NA`,
/// `INTEGER_NA` or `DATA_DEFAULT_EMPTY`, never absent.
namespace AnalyticsUtil {

inline constexpr const char* NA = "na";
inline constexpr const char* NO_MILESTONE_REACHED = NA;
inline constexpr int32_t INTEGER_NA = -1;
inline constexpr const char* DATA_DEFAULT_EMPTY = R"({"data":[]})";
inline constexpr size_t MAX_CHAR_COUNT = Analytics::Core::StringCapPolicy::MAX_CHAR_COUNT;
inline constexpr std::string_view DATA_LENGTH_EXCEEDED = Analytics::Core::ReplaceString::DATA_LENGTH_EXCEEDED;

inline constexpr const char* CHAPTER_UUID_PREFS_KEY = "CHAPTER_UUID";
inline constexpr const char* LAST_PLAYED_DATE_PREFS_KEY = "LAST_PLAYED_DATE";
inline constexpr const char* TODAYS_FIRST_SESSION_COUNT_PREFS_KEY = "TODAYS_FIRST_SESSION_COUNT";

std::string NewUUID();
std::string OrNA(std::string_view text);
/// Neither converts between zones.
std::string TimeToStringUTC(DateTime time);
std::string TimeToStringLocal(DateTime time);
/// Sets a text under a key that has its prefix. One that is too long is replaced by the marker, or else cut.
void AddCharCappedProperty(std::string_view text, const std::string& key, AnalyticAttributes& attributes,
                           bool replaceProperty);
std::string ConvertObjectToJson(const engine::Json& object, bool nicify);
template <class Range>
std::string ConvertListToString(const Range& items, std::string_view delimiter = ",") {
    return engine::Join(delimiter, items);
}
/// Removes single and double quotes.
std::string SanitizeString(std::string_view text);
/// SHA-256 in lower-case digits, and in upper-case ones.
std::string ComputeHash(std::string_view text);
std::string MorveksHash(std::string_view text);

/// Two independent identifiers, each made on first use and kept in the preferences.
const std::string& GetInstallUID();
const std::string& GetInstallUUID();
std::string GetBuildVersion();
std::string GetAdID();
inline bool IsTesterAccount() {
    return false;
}

/// The ID of a linked sign-in: `NA` when there is no such link, "unavailable" while the links are not known.
std::string GetFirstPartyID();

/// The run's record of that kind of ability offer in the current room, as JSON text; `DATA_DEFAULT_EMPTY` without one.
std::string GetAbilityDecisionByRoll(ResultAbilitySelectionDictionary::RollType type);
std::string GetSocialNetworkID();
std::string GetIOSSignInID();
std::string GetAndroidSignInID();
/// The code of the selected sign-in, or "Local".
std::string GetLoginMethod();
/// "false" only while music and effects are both muted.
std::string GetSoundActive();

/// What a menu's events name as their cause.
std::string GetMenuContextUUID(const IAnalyticsGameMenu& menu);
std::string GetMenuOpenedKey(const IAnalyticsGameMenu& menu);
void IncrementMenuOpenedCount(const IAnalyticsGameMenu& menu);
int32_t GetMenuOpenedCount(const IAnalyticsGameMenu& menu);

int32_t GetIAPSuccessfulTransactions();
int32_t GetIAPFailedTransactions();
int32_t GetSessionCount();
/// The sessions of this UTC day before the current one.
int32_t GetDaySessionCount();

/// "Success", "Failure", "Canceled", or "Error" for every other reason.
std::string GetIAPRequestState(StorePurchaseFailureReason reason);

// The lists that follow are JSON texts {"data":[...]}, `DATA_DEFAULT_EMPTY` without entries.

/// Every owned outfit with its level, in the account's order.
std::string GetInventoryStringForOutfit();
/// The owned gear of one slot by gear ID, in first-seen order, each with its levels from the highest down and the
/// number of pieces at each.
std::string GetInventoryStringForSlot(GearSlot slot);
std::string GetInventoryStringFromInventory(const Inventory& inventory);
/// The worn gear of a loadout, slot by slot, with each piece's base gear ID and level.
std::string GetEquippedGearString(const Loadout& loadout);
/// A carousel card's store offer: its dispenser, its price, its sale and whether it was bought; none for another card.
std::string GetCarouselInfoString(const ICarouselInfo& info, CarouselAction action);
/// An event's store offer in its popup: its dispenser, its price and its discount. Throws `InvalidOperationException`
/// without the platform's purchase service.
std::string GetStoreOfferPopupInfoString(const EventComponentStoreOfferController& offer);
/// Every consumable with the count held now.
std::string GetInventoryStringForConsumablesDisplayed();
std::string GetInventoryStringForConsumablesClosed(const ConsumablesInventoryRecord& data);
/// The IDs of the events in that phase (`None`: of all), in the account's order; none while events are locked.
std::string GetEventsInPhase(EventPhase phase);
/// The reported keys that the events in their Main or Post phase depend on, each listed once, with the count held.
std::string GetEventCurrencies();
/// The milestones that the last `runPoints` of the controller's points reached, as "{ID}, {ID}"; `NA` when none.
std::string GetEventMilestonesReached(const IMilestoneController* milestoneController, int32_t runPoints);
/// The held talents of level 1 or more, in table order, as a list that is cut at 512 characters.
std::string GetTalents();

// The values of a run: its chapter, its rooms and what the hero did in them. They read the stored run and the
// directors of the battle where they exist, and stand in with `NA`, `INTEGER_NA`, 0 or `DATA_DEFAULT_EMPTY` where not.

enum class GameMode { Normal = 0, Dungeon = 1 };
/// Whether a milestone row was reached by that run for the first time.
using NewMilestoneCheck = bool (*)(const IMilestoneRewardData& reward, const BattleResult& result);

/// `Dungeon` when a dungeon lists the chapter as one of its floors.
GameMode GetGameMode(std::string_view chapterID);
/// Throws `NotImplementedException` for a mode of neither kind.
std::string GetGameModeLiteral(GameMode mode);
/// The dungeon of the first floor row of that chapter; empty without one.
std::string GetOwnerDungeonID(std::string_view chapterID);
Ref<CampaignData> GetCampagin(std::string_view chapterID);
Ref<DungeonData> GetDungeon(std::string_view chapterID);
/// {"DungeonID": completed floors, ...} of every dungeon, in table order.
std::string GetDungeonProgress();
/// The number of this run among those of its chapter and among all; 0 without the chapter or the account.
int32_t GetRunsPerChapter(std::string_view chapterID);
int32_t GetTotalRuns();
bool IsNewBestRoomLevel(const BattleResult& result);
bool IsNewMilestoneForCampaign(const IMilestoneRewardData& reward, const BattleResult& result);
bool IsNewMilestoneForDungeon(const IMilestoneRewardData& reward, const BattleResult& result);
/// The IDs of the rows that the check takes, joined by ","; `NA` when there are none.
std::string GetMilestonesReached(const BattleResult& result, const IMilestoneController* controller,
                                 NewMilestoneCheck check);

/// The context of a change in the current room of the run under way; none without a run or a chapter director.
Ref<IResourceAnalyticsSpecialContext> GetBattleContext();
/// "chapter/room index/room ID", under the dungeon's ID for a floor of a dungeon.
Ref<TransactionContextBattle> CreateBattleContext(const std::string& uuid, std::string_view chapterID,
                                                  int32_t roomIndex, std::string_view roomID);
/// The legacy room's encounter, or else the room-list row's mob set; `NA` without either.
std::string GetEncounterID(const ChapterDirector::PickedRoom& pickedRoom);

// The current room, at its end.
std::string GetRoomStatus();
std::string GetRoomType(const RoomProperties* properties);
/// `INTEGER_NA` for a room of fewer than two waves.
int32_t GetCompletedWaveCount();
/// "na" and -1 without a puzzle chest in the room.
void GetPuzzleStatus(bool puzzleAttemptedBeforeExpiry, std::string& puzzleStatus, int32_t& timeRemaining);
/// The share of the room's time that the hero spent moving, 0 to 1.
float GetPercentageTimeMoved(int64_t roomStartTime);
/// The damage that the hero took from traps, or from everything else, as a positive number.
float GetPlayerDamageTaken(bool traps);
int32_t GetRoomTrapCount(std::string_view id);
/// "GearID/01" or "UpgradeID/LL" of the loadout's slot; `NA` for an empty or unknown slot.
std::string GetGearString(const Loadout& loadout, std::string_view slotID);
int32_t GetPromotionUnitCount(const std::vector<UnitPromotion::PromotionPackAnalytics>& packs);
/// Sets the six drop counts of the room's banked loot under their keys.
void GetRoomRewards(std::string_view roomID, AnalyticAttributes& attributes);

// Lists of the run, each set under its key with the replacing cap, or returned.
void GetPlayerAbilities(const std::string& key, AnalyticAttributes& attributes);
std::string GetPlayerAbilities();
void GetNpcOutcome(const OrderedMap<std::string, std::vector<Ref<AnalyticsNpcInteraction>>>& npcChoices,
                   const std::string& key, AnalyticAttributes& attributes);
std::string GetNpcOutcome(const OrderedMap<std::string, std::vector<Ref<AnalyticsNpcInteraction>>>& npcChoices);
void GetLuckyWheelOutcome(const AnalyticsNpcInteraction* outcome, const std::string& key,
                          AnalyticAttributes& attributes);
void GetAdLuckyWheelOutcome(const AnalyticsNpcInteraction* outcome, const std::string& key,
                            AnalyticAttributes& attributes);
void GetPromotionPacks(const std::string& key, AnalyticAttributes& attributes,
                       const std::vector<UnitPromotion::PromotionPackAnalytics>& packs);
std::string GetPlayerHazardDamage();
std::string GetEnemyDamageTaken();
/// The zone statistics of the run's result, under "data"; `DATA_DEFAULT_EMPTY` when no zone was visited.
std::string GetZoneInfo();

/// These write only while the option `LogsAnalytics` is on.
void Log(std::string_view text);
void LogWarning(std::string_view text);

} // namespace AnalyticsUtil
