#pragma once

#include <string>
#include <string_view>

#include "analytics/model/analytic_property.h"
#include "engine/base/strings.h"
#include "run/ui/ability_selection_records.h"

class EventComponentStoreOfferController;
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

/// Works out the values of attributes from the state of the game. A value that is not available is `NA`,
/// `INTEGER_NA` or `DATA_DEFAULT_EMPTY`, never absent.
namespace AnalyticsUtil {

// TODO(run): the values of chapters, rooms, abilities and NPC encounters, and the battle context.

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

/// These write only while the option `LogsAnalytics` is on.
void Log(std::string_view text);
void LogWarning(std::string_view text);

} // namespace AnalyticsUtil
