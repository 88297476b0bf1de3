/*
 * Builds tags and IDs by joining fixed text with IDs, takes event and task tags apart again, and
 * lists the known tag and state names. The two inverse functions cut off a fixed length without
 * comparing the prefix, so they suit only tags from the matching builder.
 */
#include "liveops/breadcrumbs/breadcrumb_utility.h"

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "liveops/breadcrumbs/breadcrumb.h"
#include "meta/gear/account_gear.h"
#include "meta/outfits/account_outfits.h"

namespace BreadcrumbUtility {

namespace {

// The trailing "_" belongs to the prefix, so the builder and its inverse agree on 12 characters.
constexpr std::string_view EventTagPrefix = "Menu_Events_";

// Keep the size equal to the number of names: a larger size compiles and leaves empty names at the
// end.
constexpr std::array<std::string_view, 6> KnownStateNames{Breadcrumb::NewStateName,
                                                          Breadcrumb::AvailableStateName,
                                                          AccountGear::AvailableFusionState,
                                                          AccountOutfits::AvailableOutfitUnlockStateName,
                                                          AccountOutfits::AvailableOutfitUpgradeStateName,
                                                          AccountOutfits::AvailableOutfitRankUpStateName};

} // namespace

template <>
std::span<const std::string_view> KnownNames<BreadcrumbTagAttribute>() {
    return KnownTags;
}

template <>
std::span<const std::string_view> KnownNames<BreadcrumbStateNameAttribute>() {
    return KnownStateNames;
}

std::string GetGearSlotTag(std::string_view gearSlotID) {
    return Concat("Menu_Gear_", gearSlotID);
}

std::string GetFusionMenuSlotTag(std::string_view gearSlotKindName) {
    return Format("Craft_{0}", gearSlotKindName);
}

std::string GetEventTag(std::string_view eventID) {
    return Concat(EventTagPrefix, eventID);
}

// Starts with the bare event ID, not the event's tag: "e1" and "c2" give "e1_c2".
std::string GetEventChallengeTag(std::string_view eventID, std::string_view challengeID) {
    return Concat(eventID, "_", challengeID);
}

std::string InverseGetEventTag(std::string_view tag) {
    // `substr` throws when it starts past the end, so the start is capped: "Menu_Events_e5" gives
    // "e5", and the shorter "Menu" gives an empty string.
    return std::string(tag.substr(std::min(tag.size(), EventTagPrefix.size())));
}

std::string GetTaskTag(std::string_view taskID, int64_t startTime) {
    return Format("{0}_{1}_{2}", TaskMenuTag, taskID, startTime);
}

std::string GetTaskChallengeTag(std::string_view taskID, std::string_view challengeID) {
    return Concat(taskID, "_", challengeID);
}

std::vector<std::string> InverseGetTaskTag(std::string_view tag) {
    // One more than the 10 characters of "Menu_Tasks", for the "_" after it: "Menu_Tasks_t1_1700"
    // is cut to "t1_1700" and gives "t1" and "1700".
    const size_t prefix = std::string_view(TaskMenuTag).size() + 1;
    return engine::Split(tag.substr(std::min(tag.size(), prefix)), '_');
}

} // namespace BreadcrumbUtility
