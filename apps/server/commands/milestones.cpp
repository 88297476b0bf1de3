// The guard of the milestone dispensers that the content build makes (tasks, dungeons, campaigns, live events). Claims
// are positional: row k of a track (from 1) is paid only while the track's used key holds k - 1 and the track's points
// reach the row; the dispenser itself adds the one used key, so a repeated or reordered request cannot pay a row twice
// or skip one.

#include "apps/server/commands/events.h"
#include "apps/server/dispenser_guards.h"
#include "engine/base/format.h"

namespace server {

namespace {

/// A kind of track: how its dispensers and used keys are named, where its rows are, and what its points are.
struct MilestoneFamily {
    std::string_view DispenserPrefix;
    std::string_view UsedKeyPrefix;
    std::string_view Sheet;
    std::string_view TrackColumn;
    std::string_view PointsColumn;
    int64_t (*Points)(const Account& account, const std::string& track);
};

/// A task's points are its points currency.
int64_t TaskPoints(const Account& account, const std::string& track) {
    for (const Json& task : account.GetTables().Rows("TaskControllerData")) {
        if (task.At("MilestoneSetID").AsString() == track) return account.Count(task.At("PointsID").AsString());
    }
    return 0;
}

/// The best room index that the runs of the account reported for a chapter; -1 for one never played.
int64_t BestRoomIndex(const Account& account, const std::string& chapterID) {
    const Json* chapters = account.FindState("chapters");
    const Json* best = chapters ? chapters->Find(chapterID) : nullptr;
    return best ? best->AsInt64() : -1;
}

/// A campaign's points are the best room index of its chapter.
int64_t CampaignPoints(const Account& account, const std::string& track) {
    const Json* campaign = account.GetTables().Find("CampaignData", track);
    return campaign ? BestRoomIndex(account, campaign->At("ChapterID").AsString()) : -1;
}

/// A chapter is complete once a run reached its last room.
bool IsChapterComplete(const Account& account, const std::string& chapterID) {
    const Json* chapter = account.GetTables().Find("ChapterData", chapterID);
    return chapter && BestRoomIndex(account, chapterID) >= chapter->At("RoomCount").AsInt64() - 1;
}

/// A dungeon's points are its completed floors.
int64_t DungeonPoints(const Account& account, const std::string& track) {
    int64_t floors = 0;
    for (const Json& floor : account.GetTables().Rows("DungeonChapterData")) {
        if (floor.At("DungeonID").AsString() == track && IsChapterComplete(account, floor.At("ChapterID").AsString()))
            ++floors;
    }
    return floors;
}

/// An event milestone's points are the points item of the milestone component whose ladder it is.
int64_t EventPoints(const Account& account, const std::string& track) {
    for (const Json& component : account.GetTables().Rows("EventComponentMilestoneData")) {
        if (component.At("MilestoneRewardID").AsString() == track)
            return account.Count(component.At("PointsID").AsString());
    }
    return 0;
}

constexpr MilestoneFamily Families[] = {
    {"TaskMilestoneDsp_", "TaskMilestoneDspUsed_", "TaskMilestoneRewardData", "SetID", "RequiredPoints", &TaskPoints},
    {"DungeonMilestoneDsp_", "DungeonMilestoneDspUsed_", "DungeonMilestoneData", "DungeonID", "ChapterIndex",
     &DungeonPoints},
    {"MilestoneDsp_", "MilestoneDspUsed_", "CampaignMilestoneData", "CampaignID", "StageIndex", &CampaignPoints},
    {"EventMilestoneDsp_", "EventMilestoneDspUsed_", "EventMilestoneRewardData", "GroupID", "RequiredPoints",
     &EventPoints},
};

void CheckPosition(const Call& call, const MilestoneFamily& family, const std::string& rowID) {
    const Account& account = call.GetAccount();
    const Json* row = call.GetTables().Find(family.Sheet, rowID);
    if (!row) throw Refusal(Concat("There is no milestone '", rowID, "' in ", family.Sheet));
    const std::string& track = row->At(family.TrackColumn).AsString();
    int64_t position = 0;
    for (const Json& other : call.GetTables().Rows(family.Sheet)) {
        if (other.At(family.TrackColumn).AsString() != track) continue;
        ++position;
        if (other.At("ID").AsString() == rowID) break;
    }
    const int64_t used = account.Count(Concat(family.UsedKeyPrefix, track));
    if (used != position - 1)
        throw Refusal(
            Concat("Milestone ", rowID, " is number ", position, " of ", track, ", which has ", used, " claimed"));
    if (family.Points(account, track) < row->At(family.PointsColumn).AsInt64())
        throw Refusal(Concat("Milestone ", rowID, " needs more points"));
}

/// A live event's ladder pays only while an event that holds its milestone component runs.
void CheckEventRuns(const Call& call, const std::string& rowID) {
    const Json& row = call.GetTables().Get("EventMilestoneRewardData", rowID);
    for (const Json& component : call.GetTables().Rows("EventComponentMilestoneData")) {
        if (component.At("MilestoneRewardID").AsString() == row.At("GroupID").AsString() &&
            !RunningEventsWithComponent(call.GetAccount(), call.Now(), component.At("ID").AsString()).empty())
            return;
    }
    throw Refusal(Concat("Milestone ", rowID, " belongs to no event that runs now"));
}

} // namespace

QUOR_DISPENSER_GUARD("milestones") {
    for (const MilestoneFamily& family : Families) {
        if (!id.starts_with(family.DispenserPrefix)) continue;
        const std::string rowID = id.substr(family.DispenserPrefix.size());
        if (family.Sheet == "EventMilestoneRewardData") CheckEventRuns(call, rowID);
        CheckPosition(call, family, rowID);
        return;
    }
}

} // namespace server
