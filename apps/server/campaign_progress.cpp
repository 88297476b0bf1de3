/*
 * Works out which chapters are complete and which campaign comes next, from the best room index
 * that runs have left in the account's state.
 */
#include "apps/server/campaign_progress.h"

#include "apps/server/account.h"
#include "apps/server/tables.h"
#include "engine/base/containers.h"

namespace server {

using engine::Json;

namespace {

/// The feature of the account that holds the best room of each chapter, which the login also reports.
constexpr std::string_view Chapters = "chapters";

} // namespace

// `m_Rooms` points into the account and is null before the first recorded run, so this object must
// not outlive the account.
CampaignProgress::CampaignProgress(const Account& account)
    : m_Tables(account.GetTables()), m_Rooms(account.FindState(Chapters)) {}

void CampaignProgress::RecordRun(Account& account, const std::string& chapterID, int64_t roomIndex) {
    Json& rooms = account.State(Chapters);
    const Json* best = rooms.Find(chapterID);
    if (!best || best->AsInt64() < roomIndex) rooms.Set(chapterID, roomIndex);
}

int64_t CampaignProgress::RoomIndex(std::string_view chapterID) const {
    const Json* index = m_Rooms ? m_Rooms->Find(chapterID) : nullptr;
    return index ? index->AsInt64() : -1;
}

bool CampaignProgress::IsChapterComplete(std::string_view chapterID) const {
    const Json& chapter = m_Tables.Get("ChapterData", chapterID);
    // Room indices start at 0: with 10 rooms, index 9 completes the chapter, and the -1 of an
    // unplayed one does not.
    return RoomIndex(chapterID) >= chapter.At("RoomCount").AsInt64() - 1;
}

int CampaignProgress::CurrentCampaignIndex() const {
    const std::vector<Json>& campaigns = m_Tables.Rows("CampaignData");
    int highestComplete = CountOf(campaigns) - 1;
    // The search runs backwards, so gaps before the last complete chapter do not count. Of four
    // campaigns with 0 and 2 complete, the result is 3; with none complete it is 0.
    for (; highestComplete >= 0; --highestComplete) {
        const std::string& chapterID = campaigns[highestComplete].At("ChapterID").AsString();
        if (IsChapterComplete(chapterID)) break;
    }
    return std::min(highestComplete + 1, CountOf(campaigns) - 1);
}

const Json* CampaignProgress::CurrentCampaign() const {
    const int index = CurrentCampaignIndex();
    return index < 0 ? nullptr : &m_Tables.Rows("CampaignData")[index];
}

} // namespace server
