/*
 * Expands the one current chapter named for each campaign into room indices for it and the
 * chapters before it, relying on the order in which the campaign lists them.
 */
#include "account/account_progress_convertor.h"

#include "account/server/login_response.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"

namespace AccountProgressConvertor {
namespace {

std::vector<Ref<IChapterData>> ChaptersOf(std::string_view campaignID) {
    std::vector<Ref<IChapterData>> chapters;
    if (campaignID == MAIN_CAMPAIGN) {
        for (const Ref<CampaignData>& campaign : CampaignDB::GetValues()) chapters.push_back(campaign->Chapter());
    } else if (const Ref<CampaignBaseData> campaign = CampaignCatalog::GetFromCatalog(campaignID)) {
        chapters = campaign->Chapters();
    }
    // The caller dereferences each entry, so null chapters must go first.
    std::erase(chapters, nullptr);
    return chapters;
}

} // namespace

ChapterRoomIndices ConvertToOldFormat(const OrderedMap<std::string, ChapterProgress>& newFormatData) {
    ChapterRoomIndices progress;
    for (const auto& [campaignID, current] : newFormatData) {
        RaiseRoomIndex(progress, current.chapter_id, current.room_index);
        for (const Ref<IChapterData>& chapter : ChaptersOf(campaignID)) {
            // For chapters A, B, C with B current at room 4, A gets its last index, B gets 4 and C
            // no entry.
            if (chapter->ID() == current.chapter_id) break;
            RaiseRoomIndex(progress, chapter->ID(), chapter->LastRoomIndex());
        }
    }
    return progress;
}

} // namespace AccountProgressConvertor
