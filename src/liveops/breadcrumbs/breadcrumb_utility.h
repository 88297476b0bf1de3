#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Marks a text constant that names a breadcrumb tag. It has no members: a constant carries it by being listed in
/// `BreadcrumbUtility::KnownNames<BreadcrumbTagAttribute>`, so that the known tags can be listed. Nothing in the game
/// reads it.
struct BreadcrumbTagAttribute {};
/// Marks a text constant that names a breadcrumb state, in the same way.
struct BreadcrumbStateNameAttribute {};

/// The tags under which features file their breadcrumbs, and the builders of tags and IDs. A tag names the way
/// through the menus to a thing: fixed ones begin "Menu_", those of one object add its ID.
namespace BreadcrumbUtility {

inline constexpr const char* GearMenuTag = "Menu_Gear";
inline constexpr const char* GearFusionMenuTag = "Menu_Gear_Craft";
inline constexpr const char* GearOutfitMenuTag = "Menu_Gear_Outfits";
inline constexpr const char* TalentMenuTag = "Menu_Talents";
inline constexpr const char* EventMenuTag = "Menu_Events";
inline constexpr const char* TaskMenuTag = "Menu_Tasks";
inline constexpr const char* AchievementMenuTag = "Menu_Achievements";
inline constexpr const char* StoreMenuTag = "Menu_Store";
inline constexpr const char* MainMenuTag = "Menu_Main";
inline constexpr const char* MainMenuMailTag = "Menu_Main_Mail";
inline constexpr const char* MainMenuMilestoneTag = "Menu_Main_Milestone";
inline constexpr const char* MainMenuWorkshopTag = "Menu_Main_Workshop";
inline constexpr const char* DailyDashTag = "Menu_DailyDash";
inline constexpr const char* MainMenuDailyLoginTag = "Menu_Main_DailyLogin";
inline constexpr const char* PiggyBankFilledTag = "Filled";

/// Every fixed tag: those that carry `BreadcrumbTagAttribute`.
inline constexpr std::array<std::string_view, 15> KnownTags{
    GearMenuTag,          GearFusionMenuTag,   GearOutfitMenuTag, TalentMenuTag,         EventMenuTag,
    TaskMenuTag,          AchievementMenuTag,  StoreMenuTag,      MainMenuTag,           MainMenuMailTag,
    MainMenuMilestoneTag, MainMenuWorkshopTag, DailyDashTag,      MainMenuDailyLoginTag, PiggyBankFilledTag};

/// The constants that carry the marker `Attribute`, for whoever lists them; nothing in the game reads these.
template <class Attribute>
std::span<const std::string_view> KnownNames();
template <>
std::span<const std::string_view> KnownNames<BreadcrumbTagAttribute>();
/// The states "New" and "Available" of every breadcrumb, and those that features add.
template <>
std::span<const std::string_view> KnownNames<BreadcrumbStateNameAttribute>();

/// "Menu_Gear_" and the gear slot row's ID.
std::string GetGearSlotTag(std::string_view gearSlotID);
/// "Craft_" and the name of the kind of gear slot.
std::string GetFusionMenuSlotTag(std::string_view gearSlotKindName);
/// "Menu_Events_" and the event's ID.
std::string GetEventTag(std::string_view eventID);
std::string GetEventChallengeTag(std::string_view eventID, std::string_view challengeID);
/// The event's ID of a tag that `GetEventTag` built.
std::string InverseGetEventTag(std::string_view tag);
/// "Menu_Tasks", the task's ID and its start time in whole seconds, joined by "_". It is also the task's breadcrumb ID.
std::string GetTaskTag(std::string_view taskID, int64_t startTime);
inline std::string GetTaskBreadcrumbID(std::string_view taskID, int64_t startTime) {
    return GetTaskTag(taskID, startTime);
}
std::string GetTaskChallengeTag(std::string_view taskID, std::string_view challengeID);
/// The pieces after "Menu_Tasks_", split at every "_": a task ID that holds "_" gives more than two.
std::vector<std::string> InverseGetTaskTag(std::string_view tag);

} // namespace BreadcrumbUtility
