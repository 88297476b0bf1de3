/*
 * Gives resource and ad events the context they belong to, as a UUID paired with a text that names
 * the place. Most constructors here only pass that pair to their base class, joining several IDs
 * into one path where a single ID is not enough. AnalyticsContextUUID instead keeps a UUID for
 * each kind of menu or event.
 */
#include "analytics/model/analytics_contexts.h"

#include "analytics/model/analytics_util.h"
#include "engine/reflect/register.h"
#include "items/keys/item_source_data.h"

using AnalyticsUtil::NA;

QUOR_ENUM(AnalyticsContextUUID::UUIDType, GameplayEvent, EventIntroMenu, ConsumablesMenu);

QUOR_REGISTER(AnalyticsContextUUID) {
    QUOR_FIELDS(UUIDs);
}

QUOR_REGISTER(OutfitExchangeAnalyticsContextProvider) {}

namespace {

// Concat turns each piece into a string first, so numbers and IDs can be mixed in one vector. The
// pieces "c1", 3 and "r2" give "c1/3/r2". The order of the arguments is the order in the reported
// text, so swapping them changes what is sent.
template <class... Pieces>
std::string Path(const Pieces&... pieces) {
    return engine::Join("/", std::vector{Concat(pieces)...});
}

} // namespace

// A chapter is named by its ID alone, and its UUID is left empty.
ChapterContext::ChapterContext(const IDataDictItem& chapter) : ResourceAnalyticsSpecialContext({}, chapter.ID()) {}

// The workshop is the reverse: it has a UUID, but no ID to name it by.
WorkshopContext::WorkshopContext(std::string menuUUID) : ResourceAnalyticsSpecialContext(std::move(menuUUID), NA) {}

AdBattleAnalyticsSpecialContext::AdBattleAnalyticsSpecialContext(std::string chapterUUID, std::string_view chapterID,
                                                                 int32_t roomIndex, std::string_view roomID)
    : AdAnalyticsSpecialContext(std::move(chapterUUID), Path(chapterID, roomIndex, roomID)) {}

AdCalendarAnalyticsSpecialContext::AdCalendarAnalyticsSpecialContext(std::string dispenserID,
                                                                     std::string_view calendarID,
                                                                     std::string_view monthYearID, int32_t rewardDay)
    : AdAnalyticsSpecialContext(std::move(dispenserID), Path(calendarID, monthYearID, rewardDay)) {}

AchievementChallengeAnalyticsContext::AchievementChallengeAnalyticsContext(std::string_view setID,
                                                                           std::string_view challengeID,
                                                                           std::string uuid)
    : ResourceAnalyticsSpecialContext(std::move(uuid), Path(setID, challengeID)) {}

TaskChallengeAnalyticsContext::TaskChallengeAnalyticsContext(std::string_view taskID, std::string_view challengeID,
                                                             std::string uuid)
    : ResourceAnalyticsSpecialContext(std::move(uuid), Path(taskID, challengeID)) {}

EventChallengeAnalyticsContext::EventChallengeAnalyticsContext(std::string_view eventID, int32_t scheduleIndex,
                                                               std::string_view challengeID, std::string uuid)
    : ResourceAnalyticsSpecialContext(std::move(uuid), Path(eventID, scheduleIndex, challengeID)) {}

EventExchangeAnalyticsContext::EventExchangeAnalyticsContext(std::string uuid)
    : ResourceAnalyticsSpecialContext(std::move(uuid), NA) {}

Ref<IResourceAnalyticsContext> OutfitExchangeAnalyticsContextProvider::Context() const {
    return ItemSourceData::OutfitExchange();
}

// GameplayEvent is not set here, so Get answers NA for it until Set is called.
AnalyticsContextUUID::AnalyticsContextUUID(std::string_view consumablesMenuUUID, std::string_view eventIntroMenuUUID) {
    Set(UUIDType::ConsumablesMenu, consumablesMenuUUID);
    Set(UUIDType::EventIntroMenu, eventIntroMenuUUID);
}

void AnalyticsContextUUID::Set(UUIDType type, std::string_view uuid) {
    // A later call for the same type replaces the earlier UUID.
    UUIDs[type] = AnalyticsUtil::OrNA(uuid);
}

std::string AnalyticsContextUUID::Get(UUIDType type) const {
    // Looks the type up without adding an entry, so asking for an unset one leaves the map as it
    // was.
    const std::string* uuid = FindValue(UUIDs, type);
    return uuid ? *uuid : NA;
}
